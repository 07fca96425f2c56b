// Zentova, the office companion: coordinate conversions, fits, file exchange and the sounding merge.
#include "platform/vcl/Application.h"
#include "transform/ZentovaStart.h"
#include "transform/uGeoForm.h"

int main()
{
    Application->Initialize();
    Application->Title = "Zentova";
    try {
        ApplyThemeFromSettings();
        // The program's help system answers every request with the help document.
        Application->OnHelp = [](int, int, bool&) {
            GeoForm->Contents1Click(GeoForm);
            return true;
        };
        CreateZentovaForms();
        Application->Run();
    } catch (...) {
        Application->HandleException(Application);
    }
    return 0;
}
