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
    TIniFile ini(MonitorIniFileName());
    const String style = ini.ReadString("APPLICATION", "ThemeStyle", "Windows");
    const String applied = ApplyStoredStyle(style);
    if (applied != style)
        ini.WriteString("APPLICATION", "ThemeStyle", applied);
}
