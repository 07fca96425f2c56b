#include "geodesy/EngineSettings.h"

#include <initializer_list>
#include <utility>

#include "platform/vcl/SysUtils.h"

namespace {

std::function<String()> Constant(const char* text)
{
    return [value = String(text)] { return value; };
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
    s.UDist = Constant("3");
    s.UDeg = Constant("8");
    s.UMin = Constant("6");
    s.USec = Constant("4");
    s.TmProjectionEllipsoid = TmEllipsoid::First;
    return s;
}

EngineSettings VelmoraEngineSettings()
{
    EngineSettings s = ZentovaEngineSettings();
    s.UDist = Constant("2");
    s.UDeg = Constant("8");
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
    for (std::function<String()>* text : {&s.UDist, &s.UDeg, &s.UMin, &s.USec}) {
        *text = [value = (*text)()] { return value; };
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
    return StrToInt(Installed().UDist());
}

int DegreeDecimals()
{
    return StrToInt(Installed().UDeg());
}

int MinuteDecimals()
{
    return StrToInt(Installed().UMin());
}

int SecondDecimals()
{
    return StrToInt(Installed().USec());
}
