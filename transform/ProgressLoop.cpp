#include "transform/ProgressLoop.h"

#include "transform/uProgressBar.h"

TProgressLoop::TProgressLoop(int itemCount, bool letMessagesRun)
    : FStep(StepOf(itemCount)), FLetMessagesRun(letMessagesRun)
{
    fProgressBar->Show();
    fProgressBar->progbar->Min = 0;
    fProgressBar->progbar->Max = itemCount;
}

TProgressLoop::~TProgressLoop()
{
    fProgressBar->Hide();
}

void TProgressLoop::ItemDone(int item)
{
    if (item % FStep != 0)
        return;
    fProgressBar->progbar->Position = item;
    if (FLetMessagesRun)
        Application->ProcessMessages();
}

void TProgressLoop::ResetBar()
{
    fProgressBar->progbar->Position = 0;
}
