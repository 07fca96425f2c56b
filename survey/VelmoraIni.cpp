#include "survey/VelmoraIni.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/IniPath.h"

String VelmoraIniFileName()
{
    return ProgramIniFileName(Application->ExeName);
}
