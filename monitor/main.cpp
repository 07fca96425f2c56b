// Brisko, the serial port monitor.
#include "monitor/LogPaths.h"
#include "monitor/MonitorIni.h"
#include "monitor/uAbout.h"
#include "monitor/uAverage.h"
#include "monitor/uiomonitor.h"
#include "platform/vcl/Application.h"

int main()
{
    // One log file name per run, fixed before any window exists.
    InitLogPaths();
    Application->Initialize();
    Application->Title = "Brisko";
    try {
        ApplyThemeStyle();
        Application->CreateForm(fIOMonitor);
        Application->CreateForm(fAbout);
        Application->CreateForm(fAverage);
        Application->Run();
    } catch (...) {
        Application->HandleException(Application);
    }
    return 0;
}
