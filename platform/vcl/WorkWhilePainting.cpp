#include "platform/vcl/WorkWhilePainting.h"

#include "platform/vcl/Application.h"

void LetMessagesRun()
{
    Application->ProcessMessages();
}
