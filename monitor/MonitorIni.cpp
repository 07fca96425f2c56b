#include "monitor/MonitorIni.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/IniPath.h"
#include "platform/vcl/Themes.h"

String MonitorIniFileName()
{
    return ProgramIniFileName(Application->ExeName);
}

void ApplyThemeStyle()
{
    const TIniFile ini(MonitorIniFileName());
    TStyleManager::TrySetStyle(ini.ReadString("APPLICATION", "ThemeStyle", "Windows"), true);
}
