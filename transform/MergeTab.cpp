// The tab "Merge Position" of Zentova's main window: the GGA and sounder logs, their filters and the merge
// into "+SENSOR.log.csv" beside the GGA log.
#include <cerrno>

#include "geodesy/EngineSettings.h"
#include "platform/os/Shell.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "transform/FormLayout.h"
#include "transformcore/LogLines.h"
#include "transform/LogTabLayout.h"
#include "transform/ProgressLoop.h"
#include "transform/SVP.h"
#include "transformcore/SoundingMerge.h"
#include "transformcore/TypedNumbers.h"
#include "transform/uGeoForm.h"

namespace {

const String GpsCountPrefix = "GPS Data Count: ";
const String SensorCountPrefix = "Sensor Data Count: ";
const String MergedFileSuffix = "+SENSOR.log.csv";

// The memo's text filtered, its count label, and what the filter removed in the status bar: a key that removes
// every line (",E,4," on a western log) is seen at once, and "Process" says it later (`emptiedBy`).
void FilterMemo(TMemo* memo, const String& key, const String& filtered, int removed, TLabel* count,
                const String& prefix, TStatusBar* status, const String& command, String& emptiedBy)
{
    const int lines = memo->Lines->Count();
    memo->Lines->SetText(filtered);
    count->Caption = prefix + IntToStr(memo->Lines->Count());
    status->Panels->Items[2]->Text = FilterReport(command, key, removed, lines);
    if (memo->Lines->Count() > 0)
        emptiedBy.clear();
    else if (lines > 0)
        emptiedBy =
            "\"" + command + "\" \"" + key + "\" removed all " + IntToStr(lines) + (lines == 1 ? " line" : " lines");
}

void FilterMemo(TMemo* memo, const String& key, bool keepMatching, TLabel* count, const String& prefix,
                TStatusBar* status, const String& command, String& emptiedBy)
{
    int removed = 0;
    const String filtered = FilterLogLines(memo->Text, key, keepMatching, &removed);
    FilterMemo(memo, key, filtered, removed, count, prefix, status, command, emptiedBy);
}

// What "Process" says of a log memo without lines: what removed them, else what to load.
String NoLinesText(const String& log, const String& emptiedBy, const String& loader)
{
    if (!emptiedBy.empty())
        return "There are no " + log + " lines: " + emptiedBy + ". Load the log again with \"" + loader + "\".";
    return "There are no " + log + " lines: load a " + log + " log with \"" + loader + "\".";
}

// Disables a command while it runs; it comes back also when the run ends by an exception.
class TCommandRunning {
public:
    explicit TCommandRunning(TControl* command) : FCommand(command) { FCommand->Enabled = false; }
    ~TCommandRunning() { FCommand->Enabled = true; }
    TCommandRunning(const TCommandRunning&) = delete;
    TCommandRunning& operator=(const TCommandRunning&) = delete;

private:
    TControl* FCommand;
};

} // namespace

void TGeoForm::BuildMergeTab()
{
    GGAPanel = PlaceAlignedPanel(SMTab, alClient);

    TPanel* foot = PlaceAlignedPanel(GGAPanel, alBottom, 72);
    TGroupBox* corrections = PlaceGroupBox(foot, "Applies to SMT, DBT and DPT Strings", 4, 2, 470, 64);
    Draft = PlaceLabeledEdit(corrections, "Transducer draft", 10, 34, 100, "0.00");
    Tide = PlaceLabeledEdit(corrections, "Tide Ht.", 125, 34, 100, "0.00");
    SV = PlaceLabeledEdit(corrections, "SV (m/s)", 240, 34, 100, "1500.00");
    cSVP = Place<TCheckBox>(corrections, 360, 36, 90, 19);
    cSVP->Caption = "Use SVP";
    bConvertUTM = PlaceSpeedButton(foot, "Process", 490, 26, 110);

    // The strips' controls are placed by FlowStrip, in rows as wide as each log's half of the tab.
    TPanel* gps = PlaceAlignedPanel(GGAPanel, alLeft, 540);
    TPanel* gpsStrip = PlaceAlignedPanel(gps, alTop, 66);
    SpeedButton55 = PlaceSpeedButton(gpsStrip, "NMEA GGA", 0, 0, 100);
    TLabel* ggaKey = PlaceLabel(gpsStrip, "Search String", 0, 0);
    GGAFormat = PlaceEdit(gpsStrip, 0, 0, 90, "$GPGGA");
    TLabel* interval = PlaceLabel(gpsStrip, "Interval (ms)", 0, 0);
    GPSIntervalEdit = PlaceEdit(gpsStrip, 0, 0, 50, "1000");
    SpeedButton58 = PlaceSpeedButton(gpsStrip, "Clean Fix :", 0, 0, 100);
    FixKind = PlaceComboBox(gpsStrip, 0, 0, 100,
                            {",,,,,", ",E,1,", ",E,2,", ",E,3,", ",E,4,", ",E,5,", ",E,6,", ",E,7,", ",E,8,", ",E,9,"},
                            ",,,,,");
    FixKind->ItemIndex = 0;
    SpeedButton59 = PlaceSpeedButton(gpsStrip, "Keep Fix :", 0, 0, 100);
    GoodFixKind = PlaceComboBox(gpsStrip, 0, 0, 100,
                                {",E,0,", ",E,1,", ",E,2,", ",E,3,", ",E,4,", ",E,5,", ",E,6,", ",E,7,", ",E,8,",
                                 ",E,9,"},
                                ",E,4,");
    GoodFixKind->ItemIndex = 4;
    PlaceLogMemo(gps, "Date and Time Stamped NMEA GGA Log", GpsCountPrefix, GPSMemo, GPSCount);
    gpsStrip->OnResize = [=, this](TObject*) {
        FlowStrip(gpsStrip, {{SpeedButton55}, {ggaKey, GGAFormat}, {interval, GPSIntervalEdit}, {},
                             {SpeedButton58, FixKind}, {SpeedButton59, GoodFixKind}});
    };
    gpsStrip->OnResize(gpsStrip);

    TPanel* sensor = PlaceAlignedPanel(GGAPanel, alClient);
    TPanel* sensorStrip = PlaceAlignedPanel(sensor, alTop, 66);
    SpeedButton56 = PlaceSpeedButton(sensorStrip, "NMEA SENSOR", 0, 0, 110);
    TLabel* sensorKey = PlaceLabel(sensorStrip, "Search String", 0, 0);
    SensorFormatString = PlaceComboBox(sensorStrip, 0, 0, 100,
                                       {" 1 ", " 2 ", " 3 ", "DBT", "DPT", "DBK", "DBS", "HDT", "SMT"}, " 3 ");
    SpeedButton60 = PlaceSpeedButton(sensorStrip, "Clean '0' depth", 0, 0, 110);
    ZeroDepth = PlaceComboBox(sensorStrip, 0, 0, 100,
                              {"T,0,", "T,1,0,", "T,2,0,", "T,3,0,", "T,4,0,", "T,5,0,", "T,6,0,", "T,7,0,", "T,8,0,",
                               "T,9,0,", ""},
                              "T,0,");
    PlaceLogMemo(sensor, "Date and Time Stamped Sensor Data", SensorCountPrefix, SonarMemo, SonarCount);
    sensorStrip->OnResize = [=, this](TObject*) {
        FlowStrip(sensorStrip, {{SpeedButton56}, {sensorKey, SensorFormatString}, {}, {SpeedButton60, ZeroDepth}});
    };
    sensorStrip->OnResize(sensorStrip);

    // The two logs share the width between them.
    GGAPanel->OnResize = [this, gps](TObject*) { gps->Width = GGAPanel->Width / 2; };

    SpeedButton55->OnClick = Bind(&TGeoForm::SpeedButton55Click);
    SpeedButton56->OnClick = Bind(&TGeoForm::SpeedButton56Click);
    SpeedButton58->OnClick = Bind(&TGeoForm::SpeedButton58Click);
    SpeedButton59->OnClick = Bind(&TGeoForm::SpeedButton59Click);
    SpeedButton60->OnClick = Bind(&TGeoForm::SpeedButton60Click);
    bConvertUTM->OnClick = Bind(&TGeoForm::bConvertUTMClick);
    cSVP->OnClick = Bind(&TGeoForm::cSVPClick);
}

void TGeoForm::LoadLogMemo(TOpenDialog* dialog, const String& key, TMemo* memo, TLabel* count, const String& prefix)
{
    if (!dialog->Execute())
        return;
    const String fileName = dialog->FileName;
    Status->Panels->Items[2]->Text = fileName;
    TLogLoad load = LoadLogLines(fileName, key);
    // A file that cannot be read leaves the memo as it was.
    if (!load.Opened) {
        ShowMessage(load.Error);
        return;
    }
    memo->Lines->SetText(std::move(load.Text));
    count->Caption = prefix + IntToStr(memo->Lines->Count());
    LogEmptiedBy.erase(memo);
    Status->Panels->Items[2]->Text = fileName + " (" + LoadCountsText(load) + ")";
    if (!load.NothingKept.empty())
        ShowMessage(load.NothingKept);
}

void TGeoForm::SpeedButton55Click(TObject*)
{
    LoadLogMemo(dlg1, GGAFormat->Text, GPSMemo, GPSCount, GpsCountPrefix);
}

void TGeoForm::SpeedButton56Click(TObject*)
{
    LoadLogMemo(dlg2, SensorFormatString->Text, SonarMemo, SonarCount, SensorCountPrefix);
}

void TGeoForm::SpeedButton58Click(TObject*)
{
    const String key = FixKind->Text;
    // The design's key stands for "no fix": as text it would also remove every fix of a receiver that leaves
    // the altitude out. Any other key is the text the user chose.
    int removed = 0;
    const String filtered = key == NoFixKey ? RemoveLinesWithoutFix(GPSMemo->Text, &removed)
                                            : FilterLogLines(GPSMemo->Text, key, false, &removed);
    FilterMemo(GPSMemo, key, filtered, removed, GPSCount, GpsCountPrefix, Status, "Clean Fix", LogEmptiedBy[GPSMemo]);
}

void TGeoForm::SpeedButton59Click(TObject*)
{
    FilterMemo(GPSMemo, GoodFixKind->Text, true, GPSCount, GpsCountPrefix, Status, "Keep Fix", LogEmptiedBy[GPSMemo]);
}

void TGeoForm::SpeedButton60Click(TObject*)
{
    FilterMemo(SonarMemo, ZeroDepth->Text, false, SonarCount, SensorCountPrefix, Status, "Clean '0' depth",
               LogEmptiedBy[SonarMemo]);
}

void TGeoForm::bConvertUTMClick(TObject*)
{
    // Nothing to merge is said, with what to load.
    String missing;
    if (GPSMemo->Lines->Count() == 0)
        missing += NoLinesText("GGA", LogEmptiedBy[GPSMemo], "NMEA GGA");
    if (SonarMemo->Lines->Count() == 0)
        missing += String(missing.empty() ? "" : "\n") + NoLinesText("sounder", LogEmptiedBy[SonarMemo], "NMEA SENSOR");
    if (!missing.empty()) {
        ShowMessage("Nothing to merge.\n" + missing);
        return;
    }
    // Every setting is read before anything runs: a text that is not a number stops the merge with its error
    // and no file is touched.
    TMergeSettings settings;
    settings.GapLimit = 3LL * TypedWholeNumber("Interval (ms)", GPSIntervalEdit->Text);
    settings.Tide = static_cast<float>(TypedNumber(Tide->EditLabel->Caption, Tide->Text));
    settings.Draft = static_cast<float>(TypedNumber(Draft->EditLabel->Caption, Draft->Text));
    settings.SoundVelocity = static_cast<float>(TypedNumber(SV->EditLabel->Caption, SV->Text));
    // The profile is read whole before anything runs, so the merge reads its own copy of it.
    TVelocityProfile profile;
    if (cSVP->Checked) {
        if (const String fault = ReadVelocityProfile(*fSV->mSVP->Lines, profile); !fault.empty()) {
            ShowMessage("The sound velocity profile cannot be used, " + fault +
                        ".\nMend it in the \"Sound Velocity Profile\" window or clear \"Use SVP\".");
            return;
        }
        settings.Profile = &profile;
    }
    settings.SensorType = SensorFormatString->Text;
    settings.DistanceDecimals = DistanceDecimals();
    settings.DegreeDecimals = DegreeDecimals();
    const String fileName = dlg1->FileName + MergedFileSuffix;

    const String header = MergeHeader(DateTimeToStr(Now()), Tide->Text, Draft->Text, SV->Text, cSVP->Checked);
    TMergeCounts counts;
    bool written = false;
    int writeError = 0;
    {
        // The window keeps painting at each step of the bar and takes no input until the run ends: the merge
        // reads the logs where the memos hold them, a log of a gigabyte once, and nothing changes them meanwhile.
        const TCommandRunning running(bConvertUTM);
        const TStrings& sonar = *SonarMemo->Lines;
        const TStrings& gga = *GPSMemo->Lines;
        TProgressLoop progress(sonar.Count(), true);
        // The records go to the file as they are made, beside its name, and it is renamed at the end: a failed
        // write keeps an older merge whole. Closing the program stops the merge, and no file of it is left.
        written = WriteMergedFile(
            fileName, header, sonar, gga, settings, counts, [&](int p) { progress.ItemDone(p); },
            [] { return bool(Application->Terminated); });
        writeError = errno;
        progress.ResetBar();
    }
    if (counts.Stopped) {
        Status->Panels->Items[2]->Text = "Process stopped, nothing written - " + fileName;
        return;
    }
    if (!written) {
        errno = writeError;
        ShowMessage(FileFailureText("Cannot write output file", fileName));
        return;
    }
    // Sounder lines that gave no record are said, as every load of the tab says what it skipped; the counts
    // come first, so a long path cannot push them out of the panel.
    Status->Panels->Items[2]->Text = MergeCountsText(counts) + " - " + fileName;
    ShellOpen(ExtractFilePath(fileName).empty() ? GetCurrentDir() : ExtractFilePath(fileName));
}

void TGeoForm::cSVPClick(TObject*)
{
    if (cSVP->Checked) {
        SV->Enabled = false;
        fSV->Show();
    } else {
        SV->Enabled = true;
    }
}
