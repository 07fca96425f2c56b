// Velmora, the survey program on board.
#include "daylogs/DataPaths.h"
#include "platform/vcl/Application.h"
#include "survey/DayFolders.h"
#include "survey/VelmoraForms.h"
#include "survey/VelmoraIni.h"

int main()
{
    // The day folders of this run, fixed before any window exists.
    InitDataPaths();
    RemoveTemporariesOfEndedSaves();
    try {
        Application->Initialize();
        KeepVelmoraSettingsForRun();
        ApplyVelmoraTheme();
        Application->Title = "Velmora";
        CreateVelmoraForms();
        Application->Run();
    } catch (...) {
        Application->HandleException(Application);
    }
    return 0;
}
