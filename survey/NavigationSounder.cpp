// The echo sounder's lines: liveness for the echogram, the depths the windowless sounder line module reads and
// corrects by the settings window's message type and the offsets, the shallow-water alarm, and the two survey
// CSV logs with the position of the run's own fix.
#include <algorithm>

#include "daylogs/DataPaths.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/SysUtils.h"
#include "survey/Bathymetry.h"
#include "surveycore/LiveValues.h"
#include "survey/RealtimeData.h"
#include "surveycore/SounderLine.h"
#include "surveycore/SounderMessageTypes.h"
#include "survey/UGPS.h"
#include "survey/UMsg.h"
#include "survey/USoundVelocity.h"
#include "survey/uCanvas.h"
#include "survey/uJoystick.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace {

constexpr TColor DepthFrameActive = static_cast<TColor>(0x00FF00);
constexpr TColor AlarmBackColor = static_cast<TColor>(0x0000FF);

void ColourDepthFrames(TColor color)
{
    if (fRealtime) {
        fRealtime->DepthFrameHi->Color = color;
        fRealtime->DepthFrameLo->Color = color;
    }
}

// A raw log's failure as the survey logs' read.
String RawLogFailure(const TQuarexSerialGPS& serial)
{
    return "The raw log " + serial.LogFileName + " cannot be written: " + serial.WaitingLogLines().Failure() + ".";
}

} // namespace

void TFNav::BindSounderEvents()
{
    ZSENSOR->OnNewCommand = [this](TObject* Sender, const AnsiString& Line) { ZSENSORNewCommand(Sender, Line); };
    ZSENSOR->OnLineFault = [this](TObject*, const AnsiString&, const String& Message) {
        ReportLineFault("sounder", Message);
    };
}

void TFNav::ZSENSORNewCommand(TObject*, const AnsiString& Line)
{
    WatchRawLog(ZSENSOR, SounderRawLogGap);
    HandleSounderLine(Line);
    // The raw log's gap and the survey logs' of one line are said together.
    SayRecordingSpell();
}

void TFNav::HandleSounderLine(const AnsiString& Line)
{
    SounderLastLineTick = std::max(1u, GetTickCount());
    SounderSilenceReported = false;
    if (!WaterfallShown) {
        if (fCanvas)
            fCanvas->Show();
        if (fRealtime) {
            // The realtime start hid both frames without sizing the window: the size follows the type here.
            const bool single = FGPS && SingleFrequency(FGPS->cSBESMessage->Text);
            fRealtime->DepthFrameHi->Visible = true;
            fRealtime->DepthFrameLo->Visible = single;
            if (single)
                fRealtime->HideLowFrequencyDepth();
            else
                fRealtime->ShowLowFrequencyDepth();
        }
        WaterfallShown = true;
    }
    if (FGPS && FGPS->Visible && MemoEchoEnabled)
        FGPS->MemoSensor->Lines->Add(Line);
    if (Navset) {
        double level = 0;
        if (TryStrToFloat(Navset->edDepthAlert1->Text, level))
            DepthAlertLevel = level;
        else
            ReportFailureOnce("Depth alert '" + Navset->edDepthAlert1->Text +
                              "' is not a number; the last valid limit stays in use.");
    }
    if (!FGPS)
        return;

    // Draft and sound velocity as the offsets window shows them now.
    ReadOffsetValues();
    TSounderSettings settings;
    settings.TypeText = FGPS->cSBESMessage->Text;
    settings.Format = FGPS->eSBESFormat->Text;
    if (Offsets) {
        settings.DraftText = Offsets->OffsetA->Text;
        settings.VelocityText = Offsets->SV->Text;
    }
    if (fSVP && fSVP->cUseSVP->Checked)
        settings.Profile = fSVP->mSVPColumn->Lines;
    const TSounderReading reading = ReadSounderLine(Line, settings);
    if (!reading.Notice.empty())
        ReportFailureOnce(reading.Notice);
    if (!reading.Accepted) {
        if (!reading.Failure.empty())
            ReportFailureOnce(reading.Failure);
        // A line of another type is no live depth: the frames say so instead of staying green.
        if (!reading.TypeMatched)
            ColourDepthFrames(clRed);
        return;
    }
    const TSounderDepths& depths = reading.Depths;
    LiveSources.Depth = Now();
    ColourDepthFrames(DepthFrameActive);
    // A frequency that measured nothing (one the type does not read, or no echo) has no depth: the draft alone
    // is no reading, for the frames, the waterfall and the alarm alike.
    TrueDepthLow = depths.RawLow != 0 ? depths.TrueLow : 0;
    TrueDepthHigh = depths.RawHigh != 0 ? depths.TrueHigh : 0;
    double surface = 0;
    const bool measured = SurfaceDepth(depths, surface);
    if (depths.HasBattery && fJoystick)
        fJoystick->pBattery->Caption = FloatToStrF(depths.Battery, ffFixed, 15, 2);
    if (fRealtime) {
        fRealtime->lDepthHi->Caption =
            depths.RawHigh != 0 ? FloatToStrF(TrueDepthHigh, ffFixed, 15, 2) : String("---");
        fRealtime->lDepthLo->Caption =
            depths.RawLow != 0 ? FloatToStrF(TrueDepthLow, ffFixed, 15, 2) : String("---");
    }
    NewDepthForEchogram = measured;

    if (Realtime->Down && fcad) {
        const TColor back = measured && ShallowAlarm(surface, DepthAlertLevel)
                                ? AlarmBackColor
                                : (Navset ? Navset->fcadColor->Selected.Get() : fcad->BackColor);
        if (fcad->BackColor != back)
            fcad->SetBackColor(back);
        fcad->Repaint();
    }
    RecordSounding(ZSENSOR->LineStamp(), depths, settings.TypeText);
}

TRowPosition TFNav::RowPosition(TDateTime lineStamp)
{
    TRowPosition position;
    TStampedFix fix;
    if (!RunFixes.At(lineStamp, fix))
        return position;
    position.Known = true;
    position.Latitude = fix.Latitude;
    position.Longitude = fix.Longitude;
    position.Quality = LiveAt(fix.Time, lineStamp) ? fix.Quality : 0;
    if (!MapCache.Filled && !RebuildMapCache())
        return position;
    TGridPosition grid;
    position.GridKnown = ProjectPosition(fix.Latitude, fix.Longitude, fix.Altitude, grid);
    position.Easting = grid.Easting;
    position.Northing = grid.Northing;
    return position;
}

void TFNav::RecordSounding(TDateTime lineStamp, const TSounderDepths& depths, const AnsiString& typeText)
{
    // A line without a high-frequency depth makes sure of the day's file and its header, and writes no row.
    String coordinates, xyz;
    if (GivesRow(depths)) {
        // The receiver's sentences read before this line are handled first, so that its fix is among the run's.
        ZGPS1->Poll();
        const TRowPosition position = RowPosition(lineStamp);
        const TRowLevels levels{ManualTide, RtkElevation, RtkTide, RtkLevelsKnown};
        coordinates = CoordinatesRow(lineStamp, position, depths, typeText, levels);
        xyz = SimpleXyzRow(position, depths, levels);
    }
    SurveyRecorder.SetPaths(DataPaths.CoordinatesPath, DataPaths.XyzFolder + DataPaths.DateText + " Simple XYZ.csv");
    const TDateTime now = Now();
    const TSurveyRecorder::TOutcome outcome = SurveyRecorder.Record(now, coordinates, xyz);
    if (!outcome.Switched.empty())
        SayRecording(outcome.Switched);
    if (!outcome.GapStarted.empty())
        RecordingSpell.Stopped("survey", now, outcome.GapStarted);
    if (!outcome.GapEnded.empty())
        RecordingSpell.Resumed("survey", outcome.GapEnded);
    WriteWaitingEventEntries();
}

void TFNav::WatchRawLog(const TQuarexSerialGPS* serial, bool& inGap)
{
    const TWaitingEntries<AnsiString>& waiting = serial->WaitingLogLines();
    if (inGap != waiting.Writing())
        return;
    inGap = !waiting.Writing();
    const String log = serial->LogFileName;
    if (inGap)
        RecordingSpell.Stopped(log, waiting.GapStart(), RawLogFailure(*serial));
    else
        RecordingSpell.Resumed(log, "The raw log " + log + " is written; the " +
                                        std::to_string(waiting.GapEntries()) + " lines kept since " +
                                        FormatDateTime("hh:nn:ss", waiting.GapStart()) + " are in it.");
}

void TFNav::SayRecordingSpell(bool due)
{
    if (const String said = RecordingSpell.Take(Now(), due); !said.empty())
        SayRecording(said);
    WriteWaitingEventEntries();
    ShowRecordingState();
}

void TFNav::ShowRecordingState()
{
    String failures;
    const auto add = [&failures](const String& failure) { failures += (failures.empty() ? "" : " ") + failure; };
    if (!SurveyRecorder.Recording())
        add(SurveyRecorder.Failure());
    for (const TQuarexSerialGPS* serial : {ZGPS1, ZSENSOR})
        if (!serial->WaitingLogLines().Writing())
            add(RawLogFailure(*serial));
    const bool recording = failures.empty();
    pNotRecording->Hint = failures;
    pNotRecording->Visible = !recording;
    // The failure stays on screen while the gap lasts: the message window does not hide itself meanwhile.
    if (!recording && FMsg && FMsg->Visible)
        FMsg->Timer1->Enabled = false;
}

std::vector<String> TFNav::RawLogsLost() const
{
    std::vector<String> lost;
    for (const TQuarexSerialGPS* serial : {ZGPS1, ZSENSOR}) {
        const TWaitingEntries<AnsiString>& waiting = serial->WaitingLogLines();
        if (!waiting.Empty())
            lost.push_back("NOT RECORDED: the " + std::to_string(waiting.Size()) + " lines kept since " +
                           FormatDateTime("hh:nn:ss", waiting.GapStart()) + " are lost as the program ends. " +
                           RawLogFailure(*serial));
    }
    return lost;
}

void TFNav::SayRecording(const AnsiString& message)
{
    if (FMsg) {
        FMsg->Msg->Lines->Add(message);
        FMsg->Show();
    }
    WaitingEventEntries.push_back(message);
}

void TFNav::WriteWaitingEventEntries()
{
    while (!WaitingEventEntries.empty() && AppendEventLog(WaitingEventEntries.front(), EventsLogFileName()))
        WaitingEventEntries.erase(WaitingEventEntries.begin());
}
