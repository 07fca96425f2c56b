// Survey event marks: each mark takes the next number of the counter kept in the INI file, is labelled on
// the map at the grid position of the run's fix and entered with position, depths and heading in the events
// log; a mark without a current fix says so in both.
#include <string>
#include <vector>

#include "daylogs/EventLog.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/RealtimeData.h"
#include "surveycore/EventMark.h"
#include "surveycore/GridProjection.h"
#include "survey/UMsg.h"
#include "survey/VelmoraIni.h"
#include "survey/unavigation.h"

namespace {

const char* const EventsSection = "EVENTS";
const char* const EventNumberKey = "Event Number";

} // namespace

void TFNav::BindEventMarkEvents()
{
    btEventAdd->OnClick = [this](TObject* Sender) { btEventAddClick(Sender); };
    MarkEvent1->OnClick = [this](TObject* Sender) { btEventAddClick(Sender); };
    btEventReset->OnClick = [this](TObject* Sender) { btEventResetClick(Sender); };
}

void TFNav::btEventAddClick(TObject*)
{
    TIniFile ini(VelmoraIniFileName());
    const int number = ini.ReadInteger(EventsSection, EventNumberKey, 0) + 1;
    // The mark is where the run's fix puts it; without a current fix it says how old that position is.
    const TDateTime now = Now();
    TMarkPosition position = MarkPosition(RunFixes, now);
    TGridPosition grid;
    if (position.Known && (MapCache.Filled || RebuildMapCache()) &&
        ProjectPosition(position.Latitude, position.Longitude, position.Altitude, grid)) {
        position.GridKnown = true;
        position.Easting = grid.Easting;
        position.Northing = grid.Northing;
    }
    if (fcad && position.GridKnown)
        fcad->AddEventLabel(position.Easting, position.Northing, number, EventMarkNote(position));
    std::vector<String> failures;
    try {
        ini.WriteInteger(EventsSection, EventNumberKey, number);
    } catch (const Exception& e) {
        failures.push_back("The event counter could not be stored (" + e.Message + "); the next mark repeats " +
                           std::to_string(number) + ".");
    }

    const String log = EventsLogFileName();
    const String entry = EventMarkEntry(number, now, position,
                                        fRealtime ? fRealtime->lDepthHi->Caption.Get() : String("---"),
                                        fRealtime ? fRealtime->lDepthLo->Caption.Get() : String("---"), GridHeading);
    // A LOG folder removed during the run is made again, as for every other entry of the log.
    ForceDirectories(ExtractFileDir(log));
    TAppendFile file(log);
    if (!file.Append(entry))
        failures.push_back("Event " + std::to_string(number) + " could not be written to the events log " + log +
                           ".");
    // Every mark the log lost is said: the operator notes it by hand.
    if (!failures.empty() && FMsg) {
        for (const String& failure : failures)
            FMsg->Msg->Lines->Add(failure);
        FMsg->Show();
    }
}

void TFNav::btEventResetClick(TObject*)
{
    if (MessageDlg("Event ID will restart from 1 again. Continue?", mtWarning, mbYesNo, 0) != mrYes)
        return;
    try {
        TIniFile(VelmoraIniFileName()).WriteInteger(EventsSection, EventNumberKey, 0);
    } catch (const Exception& e) {
        ShowMessage("The event counter could not be reset: " + e.Message);
        return;
    }
    AppendEventLog("Event number was reset.", EventsLogFileName());
}
