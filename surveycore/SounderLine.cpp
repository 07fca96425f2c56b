/*
 * Turns one echo-sounder line into corrected depths, and those depths into log rows.
 * ReadSounderLine checks in a fixed order (checksum, message type tags, scan with a DBT unit
 * fallback, finite values, draft, sound velocity) and stops at the first failure with a fixed
 * text. It returns either accepted depths or a Failure. GivesRow, SurfaceDepth, ShallowAlarm and
 * the two row builders then work only on those depths, and SimpleXyzRow picks its depth through
 * SurfaceDepth.
 */
#include "surveycore/SounderLine.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gnss/sentences/NmeaChecksum.h"
#include "gnss/sentences/NmeaFields.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/ProfileVelocity.h"
#include "sounding/ScanFormat.h"
#include "surveycore/CurrentFix.h"
#include "surveycore/SounderMessageTypes.h"
#include "surveycore/SurveyLogFile.h"

namespace {

// The depth the alarm never sounds for: the value a sounder sends for "no bottom found".
constexpr double NoBottomDepth = 1e-7;

// Values are taken in the order the type's format scans them; a depth the type does not read stays
// 0, which GivesRow and SurfaceDepth treat as not measured.
TSounderDepths Assign(const TSounderMessageType& type, const double* values)
{
    TSounderDepths depths;
    switch (type.Values) {
    case TSounderValues::High:
    case TSounderValues::HighInUnits:
        depths.RawHigh = values[0];
        break;
    case TSounderValues::HighBattery:
        depths.RawHigh = values[0];
        depths.Battery = values[1];
        depths.HasBattery = true;
        break;
    case TSounderValues::Low:
        depths.RawLow = values[0];
        break;
    case TSounderValues::HighLow:
        depths.RawHigh = values[0];
        depths.RawLow = values[1];
        break;
    }
    return depths;
}

// A DBT sentence's depth in metres from its unit fields: the metres field, else feet, else fathoms. False when
// none of them is a number.
bool DbtMetres(const String& line, double& metres)
{
    const std::vector<std::string_view> fields = NmeaFields(line);
    const struct {
        size_t Field;
        double Metres;
    } units[] = {{3, 1}, {1, 0.3048}, {5, 1.8288}};
    // The text is read with default-constructed settings, unlike the draft and velocity texts
    // below, which use TryStrToFloat without settings.
    const TFormatSettings point;
    for (const auto& unit : units) {
        long double value = 0;
        if (unit.Field < fields.size() && !fields[unit.Field].empty() &&
            TryStrToFloat(String(fields[unit.Field]), value, point) && std::isfinite(static_cast<double>(value))) {
            metres = static_cast<double>(value) * unit.Metres;
            return true;
        }
    }
    return false;
}

// The fields joined by commas, unquoted, ended by CR LF.
String CsvRow(std::initializer_list<String> fields)
{
    String row;
    for (const String& field : fields) {
        // Comparing addresses with begin() keeps a comma off the first field; an empty list gives
        // only "\r\n".
        if (&field != fields.begin())
            row += ",";
        row += field;
    }
    return row + "\r\n";
}

} // namespace

// The 18 names match, in order, the 18 fields CoordinatesRow writes.
const char* const CoordinatesHeader =
    "Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),True Depth (Lo),Raw Depth (Hi),"
    "Raw Depth (Lo),Message Format,Sound Velocity,Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide\r\n";
const char* const SimpleXyzHeader = "Easting,Northing,Elevation\r\n";

TSounderReading ReadSounderLine(const String& line, const TSounderSettings& settings)
{
    TSounderReading reading;
    // A sentence corrupted on the wire gives no depth and no row.
    if (NmeaChecksumWrong(line)) {
        reading.Failure = "Sounder sentences with a wrong checksum are skipped.";
        return reading;
    }
    const TSounderMessageType* type = FindSounderMessageType(settings.TypeText);
    // An unknown type name and a line lacking any of the type's tags get the same failure.
    if (!type || !type->Matches(line)) {
        reading.Failure = "Sounder lines that are not of the message type \"" + settings.TypeText +
                          "\" are skipped; check the sounder's output and the settings.";
        return reading;
    }
    // This is set before scanning, so a line of the right type that fails later still counts as
    // matched.
    reading.TypeMatched = true;
    double values[MaxScanTargets] = {};
    const bool dbt = type->Values == TSounderValues::HighInUnits;
    // Only the DBT type falls back to its unit fields when the format fails, filling its single
    // value.
    if (ScanDoubles(line, settings.Format, values, type->ValueCount) != type->ValueCount &&
        !(dbt && DbtMetres(line, values[0]))) {
        reading.Failure = "Sounder lines that the format \"" + settings.Format + "\" of \"" + settings.TypeText +
                          "\" cannot read are skipped.";
        return reading;
    }
    // Both the scan path and the DBT path are checked here.
    for (int i = 0; i < type->ValueCount; ++i) {
        if (!std::isfinite(values[i])) {
            reading.Failure = "Sounder lines without a finite number are skipped.";
            return reading;
        }
    }
    TSounderDepths depths = Assign(*type, values);

    // A line is not corrected with a value that cannot be read.
    if (!TryStrToFloat(settings.DraftText, depths.Draft)) {
        reading.Failure = "Sounder lines are skipped while the transducer draft is not a number.";
        return reading;
    }
    // The single sound velocity: for every line without the profile, for a depth the profile lacks with it.
    double velocity = 0;
    const bool velocityRead = TryStrToFloat(settings.VelocityText, velocity);
    // Both velocities start at the single velocity, so without a profile both depths use it.
    double velocityLow = velocity;
    double velocityHigh = velocity;
    bool profiled = false;
    if (settings.Profile) {
        // Both depths are looked up, including one the type does not read and left at 0; only when
        // both succeed does the profile count as used.
        const bool low = ProfileVelocity(*settings.Profile, depths.RawLow, TDepthRounding::HalfUp, velocityLow);
        const bool high = ProfileVelocity(*settings.Profile, depths.RawHigh, TDepthRounding::HalfUp, velocityHigh);
        profiled = low && high;
        if (!profiled)
            reading.Notice = "A depth outside the sound velocity profile, or a profile line that is no number: "
                             "the offsets sound velocity is used for it.";
    }
    // When the profile covered both depths, an unreadable single velocity does not stop the line.
    if (!profiled && !velocityRead) {
        reading.Failure = "Sounder lines are skipped while the sound velocity is not a number.";
        return reading;
    }
    // Raw 10 m at 1530 m/s with draft 0.5 gives 10 × 1530 / 1500 + 0.5 = 10.7; a raw 0 gives just
    // the draft.
    depths.TrueLow = depths.RawLow * velocityLow / 1500 + depths.Draft;
    depths.TrueHigh = depths.RawHigh * velocityHigh / 1500 + depths.Draft;
    depths.Velocity = velocityHigh;
    reading.Depths = depths;
    reading.Accepted = true;
    return reading;
}

bool ShallowAlarm(double depth, double limit)
{
    // A depth equal to the limit sounds the alarm, while the exact sentinel value never does, even
    // under a larger limit.
    return depth <= limit && depth != NoBottomDepth;
}

bool GivesRow(const TSounderDepths& depths)
{
    // The test is exact: any nonzero depth, negative included, counts as measured.
    return depths.RawHigh != 0 || depths.RawLow != 0;
}

bool SurfaceDepth(const TSounderDepths& depths, double& depth)
{
    // The high frequency is preferred, and the result is the true depth, draft included.
    if (depths.RawHigh != 0)
        depth = depths.TrueHigh;
    else if (depths.RawLow != 0)
        depth = depths.TrueLow;
    else
        return false;
    return true;
}

String CoordinatesRow(TDateTime when, const TRowPosition& position, const TSounderDepths& depths,
                      const String& typeText, const TRowLevels& levels)
{
    const bool grid = position.Known && position.GridKnown;
    // The elevation columns are manual tide minus true depth: tide 1.2 and depth 10.7 give −9.50.
    // Quality is written as 0 without a position.
    return CsvRow({LogDateTime(when), position.Known ? LogGeneral(position.Latitude) : String(),
                   position.Known ? LogGeneral(position.Longitude) : String(),
                   grid ? LogFixed2(position.Easting) : String(), grid ? LogFixed2(position.Northing) : String(),
                   LogFixed2(levels.ManualTide - depths.TrueHigh), LogFixed2(levels.ManualTide - depths.TrueLow),
                   LogFixed2(depths.TrueHigh), LogFixed2(depths.TrueLow), LogGeneral(depths.RawHigh),
                   LogGeneral(depths.RawLow), typeText, LogFixed2(depths.Velocity), LogFixed2(depths.Draft),
                   std::to_string(position.Known ? position.Quality : 0),
                   levels.RtkKnown ? LogFixed2(levels.RtkElevation) : String(), LogFixed2(levels.ManualTide),
                   levels.RtkKnown ? LogFixed2(levels.RtkTide) : String()});
}

String SimpleXyzRow(const TRowPosition& position, const TSounderDepths& depths, const TRowLevels& levels)
{
    // Without a current fix the row keeps the last position and its quality for post-processing; this file has
    // no quality column, so such a row would read as sounded where the vessel was last seen.
    double depth = 0;
    // A missing grid position, a quality that is no measured fix, or no measured depth all return
    // empty text, and the caller writes no row.
    if (!position.Known || !position.GridKnown || !MeasuredFixQuality(position.Quality) ||
        !SurfaceDepth(depths, depth))
        return {};
    // The elevation uses the surface depth, so the high frequency wins whenever it measured.
    return CsvRow({LogFixed2(position.Easting), LogFixed2(position.Northing), LogFixed2(levels.ManualTide - depth)});
}
