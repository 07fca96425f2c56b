#pragma once
// What the geodetic engine reads from its host program at every call.
//
// The engine has two forms built from one code base:
// - `Zentova`'s: the output decimals come from the edits UDist, UDeg, UMin and USec of the precision window
//   `TFormUnits`; the window installs providers that read the edits' current texts. Each engine function that
//   writes a fixed number calls the provider when it writes; a provider refuses a text that gives no number of
//   decimals by raising its error (an EConvertError that names the edit and why), which leaves that engine
//   function as it stands.
// - `Velmora`'s: no windows; geographic results from ECEF are written with 8 decimals, heights with 2, and
//   `GeodeticToTm` projects on the second ellipsoid of its EllipsoidPairText (the first is WGS-84 there).
//
// The host installs its form once at start-up (main thread only, like every engine function):
//   InstallEngineSettings(VelmoraEngineSettings());
// or, in `Zentova`, a ZentovaEngineSettings() whose providers read FormUnits:
//   EngineSettings s = ZentovaEngineSettings();
//   s.UDist = [] { return <the decimals typed in FormUnits->UDist>; };  ...
//   InstallEngineSettings(s);
// Until something is installed the engine runs in `Zentova`'s form with the precision window's defaults
// (3, 8, 6 and 4).
#include <functional>

// Which ellipsoid of an EllipsoidPairText (a1 f1 a2 f2) `GeodeticToTm` projects on.
enum class TmEllipsoid { First, Second };

struct EngineSettings {
    // Decimals of fixed metre values (heights, grid values written by the 2-D appliers).
    std::function<int()> UDist;
    // Decimals of decimal-degree values.
    std::function<int()> UDeg;
    // Decimals of the minutes of DM texts.
    std::function<int()> UMin;
    // Decimals of the seconds of DMS texts.
    std::function<int()> USec;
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
// since the providers read windows. A text that gives no decimals still raises where they are used.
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

// The current decimals, asked of the providers at each call (their error, when they refuse, passes on).
int DistanceDecimals();
int DegreeDecimals();
int MinuteDecimals();
int SecondDecimals();
