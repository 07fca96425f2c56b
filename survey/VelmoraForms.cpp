/*
 * Reads the stored visual style, applies it, and creates the program's auto-created windows at
 * start-up. StoredThemeStyle opens the settings file on each call. ApplyVelmoraTheme leaves the
 * program's own look alone and stores the style the style manager really applied.
 * CreateVelmoraForms first keeps an unwritable settings file in use and installs the geodetic
 * engine settings, so both are in place before the first window is created.
 */
#include "survey/VelmoraForms.h"

#include "geodesy/EngineSettings.h"
#include "gnss/uNTRIPSettings.h"
#include "gnss/uRTCMParsing.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "survey/Bathymetry.h"
#include "survey/Latency.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/UMsg.h"
#include "survey/URunlines.h"
#include "survey/UShape.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"
#include "survey/uAbout.h"
#include "survey/uCanvas.h"
#include "survey/uJoystick.h"
#include "survey/uSVPGraph.h"
#include "survey/uTheme.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace {

// The name that keeps the program's own look.
const char* const NoStyle = "Velmora - Default";

} // namespace

String StoredThemeStyle()
{
    return TIniFile(VelmoraIniFileName()).ReadString("APPLICATION", "ThemeStyle", "Light");
}

void ApplyVelmoraTheme()
{
    const String style = StoredThemeStyle();
    if (style == NoStyle)
        return;
    // When the applied name differs from the stored one, as for a name the manager does not know,
    // the applied name replaces it in the settings, so the next start asks for that one.
    const String applied = ApplyStoredStyle(style);
    if (applied != style)
        TIniFile(VelmoraIniFileName()).WriteString("APPLICATION", "ThemeStyle", applied);
}

void CreateVelmoraForms()
{
    // Runs before any window exists, so a settings write that fails while a window is being
    // created is kept for the run and said later instead of raised.
    KeepVelmoraSettingsForRun();
    // The geodetic engine in this program's form: fixed decimals, projection on the local ellipsoid.
    InstallEngineSettings(VelmoraEngineSettings());
    // The first form created becomes the application's main form, so the main window must stay
    // first in this order.
    Application->CreateForm(FNav);
    Application->CreateForm(Navset);
    // The navigation settings window is shown at once, before the remaining windows are created.
    Navset->Show();
    Application->CreateForm(FShape);
    Application->CreateForm(FGPS);
    Application->CreateForm(fRealtime);
    Application->CreateForm(FMsg);
    Application->CreateForm(Offsets);
    Application->CreateForm(formAbout);
    Application->CreateForm(fSVP);
    Application->CreateForm(fRunline1);
    Application->CreateForm(fLatency);
    Application->CreateForm(fCanvas);
    Application->CreateForm(fTheme);
    Application->CreateForm(fJoystick);
    Application->CreateForm(fSVPGraph);
    Application->CreateForm(frmNTRIPSettings);
    Application->CreateForm(fRTCMParsing);
}
