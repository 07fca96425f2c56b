#include "geodesy/EngineSettings.h"

#include <exception>
#include <initializer_list>
#include <utility>


namespace {

std::function<int()> Constant(int decimals)
{
    return [decimals] { return decimals; };
}

EngineSettings& Installed()
{
    static EngineSettings settings = ZentovaEngineSettings();
    return settings;
}

} // namespace

EngineSettings ZentovaEngineSettings()
{
    EngineSettings s;
    s.UDist = Constant(3);
    s.UDeg = Constant(8);
    s.UMin = Constant(6);
    s.USec = Constant(4);
    s.TmProjectionEllipsoid = TmEllipsoid::First;
    return s;
}

EngineSettings VelmoraEngineSettings()
{
    EngineSettings s = ZentovaEngineSettings();
    s.UDist = Constant(2);
    s.UDeg = Constant(8);
    s.TmProjectionEllipsoid = TmEllipsoid::Second;
    return s;
}

void InstallEngineSettings(EngineSettings settings)
{
    Installed() = std::move(settings);
}

const EngineSettings& CurrentEngineSettings()
{
    return Installed();
}

EngineSettings SettingsReadNow()
{
    EngineSettings s = Installed();
    for (std::function<int()>* decimals : {&s.UDist, &s.UDeg, &s.UMin, &s.USec}) {
        // A refusal is kept and raised where the decimals are used, as the provider would have raised it.
        try {
            *decimals = [value = (*decimals)()] { return value; };
        } catch (...) {
            *decimals = [failure = std::current_exception()]() -> int { std::rethrow_exception(failure); };
        }
    }
    return s;
}

TScopedEngineSettings::TScopedEngineSettings(EngineSettings settings) : FSaved(Installed())
{
    InstallEngineSettings(std::move(settings));
}

TScopedEngineSettings::~TScopedEngineSettings()
{
    InstallEngineSettings(std::move(FSaved));
}

int DistanceDecimals()
{
    return Installed().UDist();
}

int DegreeDecimals()
{
    return Installed().UDeg();
}

int MinuteDecimals()
{
    return Installed().UMin();
}

int SecondDecimals()
{
    return Installed().USec();
}
