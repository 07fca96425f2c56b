// The realtime run of the main window: the Realtime button's start and stop, the GNSS component's events and
// lines, and the geodesy session log written at each start.
#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "daylogs/EventLog.h"
#include "gnss/uNTRIPSettings.h"
#include "platform/os/DataRoot.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "gnss/sentences/NmeaFields.h"
#include "gnss/sentences/GgaSentence.h"
#include "survey/Bathymetry.h"
#include "survey/MapTickCacheReading.h"
#include "surveycore/LocalEllipsoid.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/UMsg.h"
#include "survey/UShape.h"
#include "survey/VelmoraIni.h"
#include "survey/uCanvas.h"
#include "survey/unavigation.h"

bool VesselPositionValid = false;

namespace {

// The number in field `index`; false for a missing or empty field or one that is no number, so a field left
// empty on the way never reads the next one.
bool NumberField(const std::vector<AnsiString>& fields, size_t index, double& value)
{
    return index < fields.size() && !fields[index].empty() && TryStrToFloat(fields[index], value);
}

} // namespace

bool WriteGeodesySessionLog()
{
    // The block records the parameters the run converts with: the settings window's edits as they stand at the
    // start (typed and not yet saved included); the stored ones only without that window.
    const TIniFile ini(VelmoraIniFileName());
    const auto key = [&ini](const char* name, TLabeledEdit* TFGPS::*edit) {
        return FGPS ? String((FGPS->*edit)->Text) : ini.ReadString("GEODETIC_PARAMETERS", name, "");
    };
    const auto yesNo = [&ini](const char* name, TCheckBox* TFGPS::*box) {
        return (FGPS ? bool((FGPS->*box)->Checked) : ini.ReadBool("GEODETIC_PARAMETERS", name, false)) ? "Yes" : "No";
    };
    const AnsiString path = DataPaths.LogFolder + DateStamp() + " Geodesy.txt";
    const AnsiString rule(40, '-');
    AnsiString text;
    if (!FileExists(path))
        text += "GEODETIC PARAMETERS LOG - " + DateStamp() + "\r\n" + AnsiString(40, '=') + "\r\n\r\n";
    const AnsiString lines[] = {
        "=== SESSION START: " + FormatDateTime("hhnnsszzz", Now()) + " ===",
        "",
        "--- ELLIPSOID ---",
        "Semi-Major Axis: " + key("SemiMajorAxis", &TFGPS::edSMA),
        "Inverse Flattening: " + key("InverseFlattening", &TFGPS::edIF),
        "",
        "--- DATUM TRANSFORMATION ---",
        "Name of Datum: " + key("Name of Datum", &TFGPS::edNameOfDatum),
        "Use DTP: " + String(yesNo("Use DTP", &TFGPS::cbUseDTP)),
        "X/Y/Z Rotation: " + key("X_Rotation", &TFGPS::edRX) + ", " + key("Y_Rotation", &TFGPS::edRY) + ", " +
            key("Z_Rotation", &TFGPS::edRZ),
        "X/Y/Z Shift: " + key("X_Shift", &TFGPS::edSX) + ", " + key("Y_Shift", &TFGPS::edSY) + ", " +
            key("Z_Shift", &TFGPS::edSZ),
        "Scale PPM: " + key("Scale_PPM", &TFGPS::edPPM),
        "",
        "--- TRANSVERSE MERCATOR ---",
        "Use TM: " + String(yesNo("Use Projection", &TFGPS::cbUseTMProjection)),
        "CM: " + key("Central_Meridian", &TFGPS::edCM) + ", Ref Lat: " + key("Reference_Latitude", &TFGPS::edRL) +
            ", SF: " + key("Scale_Factor", &TFGPS::edSF),
        "FE: " + key("False_Easting", &TFGPS::edFE) + ", FN: " + key("False_Northing", &TFGPS::edFN),
        "",
        "--- LAMBERT CONFORMAL CONIC ---",
        "Use LCC: " + String(yesNo("cbUseLCCProjection", &TFGPS::cbUseLCCProjection)),
        "SP1: " + key("eLCCSP1", &TFGPS::eLCCSP1) + ", SP2: " + key("eLCCSP2", &TFGPS::eLCCSP2),
        "CP: " + key("eLCCCP", &TFGPS::eLCCCP) + ", CM: " + key("eLCCM", &TFGPS::eLCCM),
        "FE: " + key("eLCCFE", &TFGPS::eLCCFE) + ", FN: " + key("eLCCFN", &TFGPS::eLCCFN),
        "",
        rule,
        "",
    };
    for (const AnsiString& line : lines)
        text += line + "\r\n";
    // Appended whole: an earlier session's block is never rewritten, and a LOG folder removed during the
    // run is made again.
    ForceDirectories(DataPaths.LogFolder);
    TAppendFile file(path);
    return file.IsOpen() && file.Append(text);
}

void TFNav::BindRealtimeEvents()
{
    Realtime->OnClick = [this](TObject* Sender) { RealtimeClick(Sender); };
    ZGPS1->OnConnect = [this](TObject* Sender, int Port) { ZGPS1Connect(Sender, Port); };
    ZGPS1->OnDisconnect = [this](TObject* Sender, int Port) { ZGPS1Disconnect(Sender, Port); };
    ZGPS1->OnIdle = [this](TObject* Sender) { ZGPS1Idle(Sender); };
    ZGPS1->OnTimeout = [this](TObject* Sender) { ZGPS1Timeout(Sender); };
    ZGPS1->OnSend = [this](TObject* Sender, const AnsiString& Text) { ZGPS1Send(Sender, Text); };
    ZGPS1->OnPosition3DChange = [this](TObject* Sender, long double Lat, long double Lon, long double Alt) {
        ZGPS1Position3DChange(Sender, Lat, Lon, Alt);
    };
    ZGPS1->OnSpeedChange = [this](TObject* Sender, long double Speed) { ZGPS1SpeedChange(Sender, Speed); };
    ZGPS1->OnNewCommand = [this](TObject* Sender, const AnsiString& Line) { ZGPS1NewCommand(Sender, Line); };
    ZGPS1->OnGga = [this](TObject* Sender, const TGgaSentence& Gga) { ZGPS1Gga(Sender, Gga); };
    ZGPS1->OnLineFault = [this](TObject*, const AnsiString&, const String& Message) {
        ReportLineFault("GNSS", Message);
    };
    tMap->OnTimer = [this](TObject* Sender) { tMapTimer(Sender); };
    BindPortRecovery();
    OpenLogFolder1->OnClick = [](TObject*) {
        if (fRealtime)
            fRealtime->btOpenLogFolder->Click();
    };
}

void TFNav::PostPortMessage(const AnsiString& message, bool show)
{
    if (FMsg) {
        FMsg->Msg->Lines->Add(message);
        if (show)
            FMsg->Show();
    }
    AppendEventLog(message, EventsLogFileName());
}

void TFNav::ReportFailureOnce(const AnsiString& message)
{
    if (std::find(ReportedFailures.begin(), ReportedFailures.end(), message) != ReportedFailures.end())
        return;
    ReportedFailures.push_back(message);
    PostPortMessage(message, true);
}

void TFNav::SayEllipsoidRefusedDuringRun()
{
    if (!RealtimeRunning || !FGPS)
        return;
    // The run goes on with the ellipsoid it started with; the edit is refused as the next Start would.
    if (const String problem = LocalEllipsoidProblem(FGPS->edSMA->Text, FGPS->edIF->Text); !problem.empty())
        ReportFailureOnce(problem + "; this run keeps the ellipsoid it started with, and the next Start refuses it.");
}

void TFNav::ReportLineFault(const AnsiString& device, const String& message)
{
    ReportFailureOnce("A " + device + " line could not be handled (" + message + "); the next lines are handled.");
}

bool TFNav::ReadOffsetValues()
{
    if (!Offsets)
        return false;
    struct TField {
        TEdit* edit;
        double* target;
        const char* name;
    };
    const TField fields[] = {{Offsets->OffsetA, &TransducerDraft, "Transducer draft"},
                             {Offsets->SV, &SoundVelocity, "Sound velocity"},
                             {Offsets->OffsetC, &AntennaHeight, "Antenna height"},
                             {Offsets->TideHt, &ManualTide, "Tide height"}};
    bool all = true;
    for (const TField& field : fields) {
        double value = 0;
        if (TryStrToFloat(field.edit->Text, value)) {
            *field.target = value;
        } else {
            all = false;
            ReportFailureOnce(AnsiString(field.name) + " '" + field.edit->Text +
                              "' is not a number; the last valid value stays in use.");
        }
    }
    return all;
}

void TFNav::RealtimeClick(TObject*)
{
    if (RealtimeRunning == 0) {
        ReportedFailures.clear();
        // A run's rows never carry the position of the run before it.
        RunFixes.Clear();
        // A survey must not start on offsets or a datum that cannot be read: every row would be wrong.
        bool readable = ReadOffsetValues();
        // Each run converts with the datum and projection in force at its start.
        String failure;
        if (FGPS && !ReadMapTickCache(*FGPS, FShape, MapCache, failure)) {
            ReportFailureOnce(failure + "; realtime not started.");
            readable = false;
        }
        CachedDatumPair = MapCache.DatumPair;
        if (!readable || !FGPS) {
            if (!FGPS)
                ReportFailureOnce("No settings window; realtime not started.");
            AppendEventLog("Realtime NOT STARTED", EventsLogFileName());
            Realtime->Down = false;
            return;
        }
        // Nothing of this run is written before the data root is known to be this program's alone.
        if (!ClaimDataRoot()) {
            Realtime->Down = false;
            return;
        }
        if (!WriteGeodesySessionLog())
            ReportFailureOnce("The geodesy log " + DataPaths.LogFolder + DateStamp() +
                              " Geodesy.txt could not be written: " + SysErrorMessage(errno) + ".");
        FGPS->GPSSet->Click();
        FGPS->SensorSet->Click();
        ZGPS1->Open();
        if (!ZGPS1->Active) {
            ReportFailureOnce("GPS port " + TQuarexSerialGPS::PortNumberToName(ZGPS1->Port) +
                              " could not be opened: " + ZGPS1->OpenError + "; realtime not started.");
            AppendEventLog("Realtime NOT STARTED", EventsLogFileName());
            RecordingLock.Release();
            Realtime->Down = false;
            return;
        }
        GnssStartTick = std::max(1u, GetTickCount());
        // The port's handle is new at every start: corrections must go to this one.
        SetNtripGnssPort(true);
        if (FGPS->SensorEnabled->Checked) {
            ZSENSOR->Open();
            const AnsiString port = TQuarexSerialGPS::PortNumberToName(ZSENSOR->Port);
            if (FMsg)
                FMsg->Msg->Lines->Add(ZSENSOR->Active ? "ZSENSOR Open called on port: " + port
                                                      : "ZSENSOR Open failed: " + port + " could not be opened: " +
                                                            ZSENSOR->OpenError);
            tEchogram->Enabled = true;
            SounderStartTick = GetTickCount();
            SounderSilenceReported = false;
            if (fRealtime) {
                fRealtime->DepthFrameHi->Visible = false;
                fRealtime->DepthFrameLo->Visible = false;
            }
        } else if (fRealtime) {
            fRealtime->DepthFrameHi->Visible = false;
            fRealtime->DepthFrameLo->Visible = false;
            fRealtime->ClientHeight = 191;
        }
        ShowRealtimeButton(true);
        AppendEventLog("Realtime STARTED", EventsLogFileName());
        RealtimeRunning = 1;
        return;
    }

    GnssRecovery->Stop();
    SounderRecovery->Stop();
    SetNtripGnssPort(false);
    ZGPS1->Close();
    ZSENSOR->Close();
    // Nothing shown is live after a Stop.
    LiveSources = TLiveSources();
    ShowSourceAges();
    tMap->Enabled = false;
    tEchogram->Enabled = false;
    WaterfallShown = false;
    SounderLastLineTick = 0;
    SounderStartTick = 0;
    SounderSilenceReported = false;
    GnssStartTick = 0;
    if (fCanvas)
        fCanvas->Hide();
    ShowRealtimeButton(false);
    SayRecordingSpell(true);
    AppendEventLog("Realtime STOPPED", EventsLogFileName());
    RecordingLock.Release();
    RealtimeRunning = 0;
}

bool TFNav::ClaimDataRoot()
{
    const String root = DataRoot();
    ForceDirectories(root);
    if (RecordingLock.Claim(root)) {
        if (const pid_t ended = RecordingLock.TakenOver())
            PostPortMessage("The recording lock of " + root + " was left by process " + std::to_string(ended) +
                                ", which has ended; this program records there now.",
                            true);
        return true;
    }
    if (!RecordingLock.Error().empty()) {
        // A root where no file can be made fails every recording, and each failure is said as it comes: the run
        // is not stopped for the lock alone.
        ReportFailureOnce("The recording lock " + root + RecordingLockName + " cannot be made: " +
                          RecordingLock.Error() + "; another program could record there as well.");
        return true;
    }
    const String holder =
        RecordingLock.Holder() != 0 ? "process " + std::to_string(RecordingLock.Holder()) : String("another process");
    // Said in the message window only: the events log of this root is the other program's record.
    if (FMsg) {
        FMsg->Msg->Lines->Add("Velmora " + holder + " records under " + root +
                              "; realtime not started. A second vessel sets XQM_ROOT to a folder of its own.");
        FMsg->Show();
    }
    return false;
}

void TFNav::ShowRealtimeButton(bool running)
{
    // The button has a face of its own in both states, so that its caption reads in every style.
    constexpr TColor StoppedFace = 0xF0F0F0;
    // A darker green than the bar's: white reads on it with the lighter top a style draws on a face.
    constexpr TColor RunningFace = 0x005A00;
    // The bar's other captions turn white on green; the font first, as the colour's change keeps it.
    tRealtime->Font->Color = running ? clWhite : clWindowText;
    tRealtime->Color = running ? clGreen : clBtnFace;
    Realtime->Color = running ? RunningFace : StoppedFace;
    Realtime->Caption = running ? "Stop" : "Start";
    Realtime->Font->Color = running ? clWhite : clNavy;
}

void TFNav::ZGPS1Connect(TObject*, int Port)
{
    PostPortMessage("Connected to GPS on " + TQuarexSerialGPS::PortNumberToName(Port), false);
    Realtime->Down = true;
    if (fcad) {
        VesselLayerId = fcad->LayerFindByName(VesselLayerName);
        if (VesselLayerId >= 0)
            fcad->SetLayerAction(VesselLayerId, 1);
    }
}

void TFNav::ZGPS1Disconnect(TObject*, int Port)
{
    PostPortMessage("Disconnected from GPS on " + TQuarexSerialGPS::PortNumberToName(Port), true);
    tMap->Enabled = false;
    Realtime->Down = false;
}

void TFNav::ZGPS1Idle(TObject*)
{
    PostPortMessage("GPS is idle!", true);
    tMap->Enabled = false;
    // The last position stays known, but is no longer the vessel's: the map tick leaves it alone.
    VesselPositionValid = false;
    LiveSources.Fix = LiveSources.Speed = 0;
    ShowSourceAges();
}

void TFNav::ZGPS1Timeout(TObject*)
{
    PostPortMessage("GPS Timeout!", true);
    if (FGPS)
        FGPS->MemoGPS->Color = clRed;
}

void TFNav::ZGPS1Send(TObject*, const AnsiString& Text)
{
    PostPortMessage("Command sent to device: " + Text, true);
}

void TFNav::ZSENSORTimeout(TObject*)
{
    PostPortMessage("Sensor TimeOut.", true);
    LiveSources.Depth = 0;
    ShowSourceAges();
}

void TFNav::ZSENSORConnect(TObject*, int Port)
{
    PostPortMessage("Connected to NMEA Sensor on " + TQuarexSerialGPS::PortNumberToName(Port), true);
}

void TFNav::ZSENSORDisconnect(TObject*, int Port)
{
    PostPortMessage("Disconnected from NMEA Sensor on " + TQuarexSerialGPS::PortNumberToName(Port), true);
    Realtime->Down = false;
}

void TFNav::ZSENSORIdle(TObject*)
{
    PostPortMessage("Sensor timeout! Check your connection to the Sensor.", true);
    LiveSources.Depth = 0;
    ShowSourceAges();
}

void TFNav::ZGPS1Position3DChange(TObject*, long double Latitude, long double Longitude, long double Altitude)
{
    VesselLatitude = static_cast<double>(Latitude);
    VesselLongitude = static_cast<double>(Longitude);
    VesselAltitude = static_cast<double>(Altitude);
    VesselPositionValid = true;
    if (frmNTRIPSettings)
        frmNTRIPSettings->UpdateVesselPosition(VesselLatitude, VesselLongitude, VesselAltitude);
}

void TFNav::ZGPS1SpeedChange(TObject*, long double Speed)
{
    if (fRealtime)
        fRealtime->Speed->Caption = FloatToStrF(Speed / 1.852L, ffFixed, 20, 1);
}

void TFNav::ZGPS1NewCommand(TObject*, const AnsiString& Line)
{
    WatchRawLog(ZGPS1, GnssRawLogGap);
    SayRecordingSpell();
    if (!tMap->Enabled && GnssStartTick != 0) {
        tMap->Enabled = true;
        if (FGPS)
            FGPS->MemoGPS->Color = clWhite;
    }
    if (FGPS && FGPS->Visible && MemoEchoEnabled)
        FGPS->MemoGPS->Lines->Add(Line);

    // A sentence corrupted on the wire is shown and logged, and moves nothing.
    if (TQuarexSerialGPS::ChecksumWrong(Line)) {
        ReportFailureOnce("GNSS sentences with a wrong checksum are skipped.");
        return;
    }

    std::vector<AnsiString> fields;
    for (const std::string_view field : NmeaFields(Line))
        fields.push_back(Trim(AnsiString(field)));
    double value = 0;
    if (Line.find("HDT") != AnsiString::npos && NumberField(fields, 1, value))
        GyroHeading = value;
    // The knots field is read by its position, so an empty field before it cannot stand in for the speed.
    if ((Line.find("RMC") != AnsiString::npos && NumberField(fields, 7, value) && value >= 0) ||
        (Line.find("VTG") != AnsiString::npos && NumberField(fields, 5, value) && value >= 0)) {
        SpeedKnots = value;
        LiveSources.Speed = Now();
    }

    // Before the component reads the line: a GGA's RTK tide is taken with the antenna height in force.
    ReadOffsetValues();
    ShowSourceAges();
}

void TFNav::ZGPS1Gga(TObject*, const TGgaSentence& Gga)
{
    const TDateTime stamp = ZGPS1->LineStamp();
    // An empty quality field keeps the quality the component holds.
    const int quality = Gga.Quality.Value.value_or(ZGPS1->FixQuality());
    if (GgaWithoutFix(Gga)) {
        // No fix: the old position is nobody's. Rows of lines read from now on go without a position and
        // the vessel stays until the next fix, which the component reports wherever it is.
        RunFixes.Lose(stamp);
        VesselPositionValid = false;
        LiveSources.Fix = 0;
    } else {
        // The vessel stands where the fix is: the component reported the position before, when it moved. A fix
        // that did not move renews the run's fix with this sentence's time and quality.
        RunFixes.Add({VesselLatitude, VesselLongitude, VesselAltitude, quality, stamp});
        LiveSources.Fix = stamp;
    }
    if (!Gga.Altitude.Value) {
        // A receiver without altitude: no RTK elevation or tide is made up from it.
        RtkLevelsKnown = false;
    } else if (Gga.Quality.Value == 4) {
        RtkElevation = static_cast<double>(*Gga.Altitude.Value) +
                       static_cast<double>(Gga.GeoidSeparation.Value.value_or(0));
        RtkTide = RtkElevation - AntennaHeight;
        RtkLevelsKnown = true;
    }

    ShowSourceAges();
    // An old fix keeps its group grey; a live one is coloured by the quality this sentence gave.
    if (!GGAStatusStale && quality != LastShownFixQuality) {
        if (fRealtime)
            fRealtime->ShowFixQuality(quality);
        LastShownFixQuality = quality;
    }
}
