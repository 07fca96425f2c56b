#include "transform/ZentovaIni.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/IniPath.h"

String ZentovaIniFileName()
{
    return ProgramIniFileName(Application->ExeName);
}
