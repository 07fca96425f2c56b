// The echo sounder's lines: liveness for the echogram, the depths read by the settings window's message type
// and format, their sound velocity and draft correction, the shallow-water alarm and the two survey CSV logs.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/vcl/SysUtils.h"
#include "survey/Bathymetry.h"
#include "survey/DataPaths.h"
#include "survey/RealtimeData.h"
#include "survey/ScanFormat.h"
#include "survey/SounderMessageTypes.h"
#include "survey/SurveyLogFile.h"
#include "survey/UGPS.h"
#include "survey/USoundVelocity.h"
#include "survey/uCanvas.h"
#include "survey/uJoystick.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace {

// Fall-back names of "Coordinates.csv" when the day's file cannot be written (held by another program).
constexpr int CoordinatesFallbacks = 99;
// The depth the alarm never sounds for: the value a sounder sends for "no bottom found".
constexpr double NoBottomDepth = 1e-7;
constexpr TColor DepthFrameActive = static_cast<TColor>(0x00FF00);
constexpr TColor AlarmBackColor = static_cast<TColor>(0x0000FF);

const char* const CoordinatesHeader =
    "Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),True Depth (Lo),Raw Depth (Hi),"
    "Raw Depth (Lo),Message Format,Sound Velocity,Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide\r\n";
const char* const SimpleXyzHeader = "Easting,Northing,Elevation\r\n";

// The profile's mean sound velocity down to `depth`: column line trunc(depth + 0.5). False for a depth whose
// line is not in the column, or a line that is no number.
bool ProfileVelocity(const TStrings& column, double depth, double& velocity)
{
    const double line = std::trunc(depth + 0.5);
    double value = 0;
    if (!(line >= 0 && line < column.Count()) ||
        !TryStrToFloat(Trim(column.Strings(static_cast<int>(line))), value) || !std::isfinite(value))
        return false;
    velocity = value;
    return true;
}

// The fields joined by commas, unquoted, ended by CR LF.
String CsvRow(std::initializer_list<String> fields)
{
    String row;
    for (const String& field : fields) {
        if (&field != fields.begin())
            row += ",";
        row += field;
    }
    return row + "\r\n";
}

// The values one line gave, by the message type's order.
struct TSounderReading {
    double RawHigh = 0;
    double RawLow = 0;
    double Battery = 0;
};

TSounderReading Assign(const TSounderMessageType& type, const double* values)
{
    TSounderReading reading;
    switch (type.Values) {
    case TSounderValues::High:
        reading.RawHigh = values[0];
        break;
    case TSounderValues::HighBattery:
        reading.RawHigh = values[0];
        reading.Battery = values[1];
        break;
    case TSounderValues::Low:
        reading.RawLow = values[0];
        break;
    case TSounderValues::HighLow:
        reading.RawHigh = values[0];
        reading.RawLow = values[1];
        break;
    }
    return reading;
}

} // namespace

void TFNav::BindSounderEvents()
{
    ZSENSOR->OnNewCommand = [this](TObject* Sender, const AnsiString& Line) { ZSENSORNewCommand(Sender, Line); };
}

void TFNav::ZSENSORNewCommand(TObject*, const AnsiString& Line)
{
    SounderLastLineTick = std::max(1u, GetTickCount());
    SounderSilenceReported = false;
    if (!WaterfallShown) {
        if (fCanvas)
            fCanvas->Show();
        if (fRealtime) {
            fRealtime->DepthFrameHi->Visible = true;
            fRealtime->DepthFrameLo->Visible = true;
        }
        WaterfallShown = true;
    }
    if (FGPS && FGPS->Visible && MemoEchoEnabled)
        FGPS->MemoSensor->Lines->Add(Line);
    if (fRealtime) {
        fRealtime->DepthFrameHi->Color = DepthFrameActive;
        fRealtime->DepthFrameLo->Color = DepthFrameActive;
    }
    if (Navset) {
        double level = 0;
        if (TryStrToFloat(Navset->edDepthAlert1->Text, level))
            DepthAlertLevel = level;
        else
            ReportFailureOnce("Depth alert '" + Navset->edDepthAlert1->Text +
                              "' is not a number; the last valid limit stays in use.");
    }

    // A sentence corrupted on the wire gives no depth and no row.
    if (TQuarexSerialGPS::ChecksumWrong(Line)) {
        ReportFailureOnce("Sounder sentences with a wrong checksum are skipped.");
        return;
    }
    if (!FGPS)
        return;
    const String typeText = FGPS->cSBESMessage->Text;
    const TSounderMessageType* type = FindSounderMessageType(typeText);
    if (!type || !type->Matches(Line))
        return;
    const String format = FGPS->eSBESFormat->Text;
    double values[MaxScanTargets] = {};
    if (ScanDoubles(Line, format, values, type->ValueCount) != type->ValueCount) {
        ReportFailureOnce("Sounder lines that the format \"" + format + "\" of \"" + typeText +
                          "\" cannot read are skipped.");
        return;
    }
    for (int i = 0; i < type->ValueCount; ++i) {
        if (!std::isfinite(values[i])) {
            ReportFailureOnce("Sounder lines without a finite number are skipped.");
            return;
        }
    }
    const TSounderReading reading = Assign(*type, values);

    // Draft and sound velocity as the offsets window shows them now; a line is not corrected with a value that
    // cannot be read.
    ReadOffsetValues();
    double draft = 0;
    if (!Offsets || !TryStrToFloat(Offsets->OffsetA->Text, draft)) {
        ReportFailureOnce("Sounder lines are skipped while the transducer draft is not a number.");
        return;
    }
    // The offsets' sound velocity: for every line without the profile, for a depth the profile lacks with it.
    double velocity = 0;
    const bool velocityRead = TryStrToFloat(Offsets->SV->Text, velocity);
    double velocityLow = velocity;
    double velocityHigh = velocity;
    bool profiled = false;
    if (fSVP && fSVP->cUseSVP->Checked) {
        const TStrings& column = *fSVP->mSVPColumn->Lines;
        const bool low = ProfileVelocity(column, reading.RawLow, velocityLow);
        const bool high = ProfileVelocity(column, reading.RawHigh, velocityHigh);
        profiled = low && high;
        if (!profiled)
            ReportFailureOnce("A depth outside the sound velocity profile, or a profile line that is no number: "
                              "the offsets sound velocity is used for it.");
    }
    if (!profiled && !velocityRead) {
        ReportFailureOnce("Sounder lines are skipped while the sound velocity is not a number.");
        return;
    }
    TrueDepthLow = reading.RawLow * velocityLow / 1500 + draft;
    TrueDepthHigh = reading.RawHigh * velocityHigh / 1500 + draft;
    const double SounderVelocityUsed = velocityHigh;

    if (type->Values == TSounderValues::HighBattery && fJoystick)
        fJoystick->pBattery->Caption = FloatToStrF(reading.Battery, ffFixed, 15, 2);
    if (fRealtime) {
        fRealtime->lDepthHi->Caption = FloatToStrF(TrueDepthHigh, ffFixed, 15, 2);
        fRealtime->lDepthLo->Caption = FloatToStrF(TrueDepthLow, ffFixed, 15, 2);
    }
    NewDepthForEchogram = true;

    if (Realtime->Down && fcad) {
        const bool shallow = TrueDepthHigh <= DepthAlertLevel && TrueDepthHigh != NoBottomDepth;
        const TColor back = shallow ? AlarmBackColor : (Navset ? Navset->fcadColor->Selected.Get() : fcad->BackColor);
        if (fcad->BackColor != back)
            fcad->SetBackColor(back);
        fcad->Repaint();
    }

    // A line without a high-frequency depth makes sure of the day's file and its header, and writes no row.
    const bool row = reading.RawHigh != 0;
    String coordinates;
    if (row) {
        coordinates = CsvRow({LogDateTime(Now()), LogGeneral(VesselLatitude), LogGeneral(VesselLongitude),
                              LogFixed2(GridEasting), LogFixed2(GridNorthing), LogFixed2(ManualTide - TrueDepthHigh),
                              LogFixed2(ManualTide - TrueDepthLow), LogFixed2(TrueDepthHigh), LogFixed2(TrueDepthLow),
                              LogGeneral(reading.RawHigh), LogGeneral(reading.RawLow), typeText,
                              LogFixed2(SounderVelocityUsed), LogFixed2(TransducerDraft),
                              std::to_string(ZGPS1->FixQuality()), LogFixed2(RtkElevation), LogFixed2(ManualTide),
                              LogFixed2(RtkTide)});
    }
    if (AppendSurveyRow(DataPaths.CoordinatesPath, CoordinatesHeader, coordinates, CoordinatesFallbacks).empty()) {
        // The two logs hold the same soundings: neither gets a row the other lacks.
        ReportFailureOnce("The survey log " + DataPaths.CoordinatesPath +
                          " cannot be written; soundings are not being recorded.");
        return;
    }
    if (!row)
        return;
    NewDepthForEchogram = true;
    const String xyzPath = DataPaths.XyzFolder + DataPaths.DateText + " Simple XYZ.csv";
    const String xyz = CsvRow({LogFixed2(GridEasting), LogFixed2(GridNorthing), LogFixed2(ManualTide - TrueDepthHigh)});
    if (AppendSurveyRow(xyzPath, SimpleXyzHeader, xyz, 0).empty())
        ReportFailureOnce("The survey log " + xyzPath + " cannot be written; its rows are being lost.");
}
