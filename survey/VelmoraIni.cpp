/*
 * Locates the settings file and passes its write failures to the main window, once per run. A text
 * that arrives before the main window can report waits in a static list until
 * SaySettingsFailuresWaiting hands it over. A static set drops any text already said.
 * EndVelmoraSettingsRun removes the keep-for-run callback and empties both stores, so a later run
 * says its failures again.
 */
#include "survey/VelmoraIni.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/IniPath.h"
#include "survey/NavigationHost.h"

namespace {

// Failure texts said before the main window could report, kept in order of arrival.
std::vector<String>& Waiting()
{
    static std::vector<String> waiting;
    return waiting;
}

// What this run said already: a realtime start begins the main window's reports anew, the run's settings
// failure is said once all the same.
std::set<String>& Said()
{
    static std::set<String> said;
    return said;
}

} // namespace

String VelmoraIniFileName()
{
    return ProgramIniFileName(Application->ExeName);
}

void SaySettingsFailure(const String& text)
{
    // An exact text already in the set is dropped, so each is said at most once until
    // EndVelmoraSettingsRun.
    if (!Said().insert(text).second)
        return;
    TNavigationHost* host = NavigationHost();
    if (host && host->CanReport())
        host->ReportFailureOnce(text);
    else
        Waiting().push_back(text);
}

void KeepVelmoraSettingsForRun()
{
    KeepUnwritableIniForRun([](const String& fileName, const String& reason) {
        SaySettingsFailure("The settings file " + fileName + " cannot be written: " + reason +
                           ". The settings are used for this run; they are not saved.");
    });
}

void SaySettingsFailuresWaiting()
{
    TNavigationHost* host = NavigationHost();
    if (!host)
        return;
    // The list is taken and left empty before its texts are reported.
    for (const String& text : std::exchange(Waiting(), {}))
        host->ReportFailureOnce(text);
}

void EndVelmoraSettingsRun()
{
    KeepUnwritableIniForRun(nullptr);
    Waiting().clear();
    Said().clear();
}
