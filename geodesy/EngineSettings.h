#pragma once
// What the geodetic engine reads from its host program at every call.
//
// The engine has two forms built from one code base:
// - `Zentova`'s: the output decimals come from the edits UDist, UDeg, UMin and USec of the precision window
//   `TFormUnits`; the window installs providers that return the edits' current texts. Each engine function that
//   writes a fixed number calls the provider when it writes and converts the text with StrToInt, so a text that
//   is not an integer raises EConvertError out of that engine function.
// - `Velmora`'s: no windows; geographic results from ECEF are written with 8 decimals, heights with 2, and
//   `GeodeticToTm` projects on the second ellipsoid of its EllipsoidPairText (the first is WGS-84 there).
//
// The host installs its form once at start-up (main thread only, like every engine function):
//   InstallEngineSettings(VelmoraEngineSettings());
// or, in `Zentova`, a ZentovaEngineSettings() whose providers read FormUnits:
//   EngineSettings s = ZentovaEngineSettings();
//   s.UDist = [] { return FormUnits->UDist->Text; };  ...
//   InstallEngineSettings(s);
// Until something is installed the engine runs in `Zentova`'s form with the precision window's defaults
// ("3", "8", "6", "4").
#include <functional>

#include "platform/vcl/Types.h"

// Which ellipsoid of an EllipsoidPairText (a1 f1 a2 f2) `GeodeticToTm` projects on.
enum class TmEllipsoid { First, Second };

struct EngineSettings {
    // Decimals of fixed metre values (heights, grid values written by the 2-D appliers), as an integer text.
    std::function<String()> UDist;
    // Decimals of decimal-degree values.
    std::function<String()> UDeg;
    // Decimals of the minutes of DM texts.
    std::function<String()> UMin;
    // Decimals of the seconds of DMS texts.
    std::function<String()> USec;
    // Ellipsoid of the forward Transverse Mercator projection.
    TmEllipsoid TmProjectionEllipsoid = TmEllipsoid::First;
};

// `Zentova`'s form with the precision window's design values 3, 8, 6 and 4.
EngineSettings ZentovaEngineSettings();
// `Velmora`'s form: degrees 8, metres 2 decimals, projection on the second ellipsoid.
EngineSettings VelmoraEngineSettings();

// Replaces the settings the engine reads from now on.
void InstallEngineSettings(EngineSettings settings);
const EngineSettings& CurrentEngineSettings();

// The installed settings with each decimals text read now: what a job on another thread installs for its run,
// since the providers read windows. A text that is not an integer still raises where it is used.
EngineSettings SettingsReadNow();

// Installs `settings` for the lifetime of the object and puts the previous ones back when it ends.
class TScopedEngineSettings {
public:
    explicit TScopedEngineSettings(EngineSettings settings);
    ~TScopedEngineSettings();
    TScopedEngineSettings(const TScopedEngineSettings&) = delete;
    TScopedEngineSettings& operator=(const TScopedEngineSettings&) = delete;

private:
    EngineSettings FSaved;
};

// The current decimals, converted with StrToInt at each call (EConvertError for a text that is not an integer).
int DistanceDecimals();
int DegreeDecimals();
int MinuteDecimals();
int SecondDecimals();
