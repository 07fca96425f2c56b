/*
 * Turns echo-sounder ODC record lines into geographic point lines. ScanOdcRecord reads one record
 * by a fixed sscanf layout into a TOdcRecord. DepthPointLine writes that record as signed degrees,
 * minutes and tide minus depth. AddDepthPointLines runs both over a list of lines.
 */
#include "transformcore/DepthRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geodesy/NumberText.h"
#include "gnss/sentences/HemisphereAngle.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Whole degrees with the hemisphere's sign, "-0" included.
String SignedDegrees(bool negative, int degrees)
{
    // The sign comes from the flag alone, so zero degrees south still gives "-0".
    return (negative ? "-" : "") + IntToStr(std::abs(degrees));
}

} // namespace

bool ScanOdcRecord(const String& line, TOdcRecord& record)
{
    // Read into a local copy so that `record` is left untouched when the line is refused.
    TOdcRecord read;
    int afterHead = 0, afterLetter = 0;
    const TCLocaleScope cLocale;
    // The sample "$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A" scans as 33 and 43.94, ",W"
    // skipped, 118 and 15.94, "B" skipped, and depth 20.4. Each %n stores the offset just past a
    // hemisphere letter.
    if (std::sscanf(line.c_str(), "%*17s%n%2d.%Lf%*2s%n%3d.%Lf,%*1s,%Lf", &afterHead, &read.LatitudeDegrees,
                    &read.LatitudeMinutes, &afterLetter, &read.LongitudeDegrees, &read.LongitudeMinutes,
                    &read.Depth) != 5)
        return false;
    // "nan", "inf" and a number beyond a double ("1e3080") read, but are no value of a record.
    for (const long double value : {read.LatitudeMinutes, read.LongitudeMinutes, read.Depth})
        if (!std::isfinite(static_cast<double>(value)))
            return false;
    // The hemisphere letters end the skipped head and the two characters after the latitude.
    const char latitudeLetter = line[afterHead - 1];
    const char longitudeLetter = line[afterLetter - 1];
    if (!HemisphereDegrees(read.LatitudeDegrees, read.LatitudeMinutes, latitudeLetter, THemisphereAxis::Latitude) ||
        !HemisphereDegrees(read.LongitudeDegrees, read.LongitudeMinutes, longitudeLetter, THemisphereAxis::Longitude))
        return false;
    read.South = latitudeLetter == 'S';
    read.West = longitudeLetter == 'W';
    record = read;
    return true;
}

String DepthPointLine(const TOdcRecord& record, long double tide)
{
    // The height is tide minus depth, so tide 1.5 and depth 20.4 give -18.9.
    return SignedDegrees(record.South, record.LatitudeDegrees) + " " + GeneralText(record.LatitudeMinutes) + " " +
           SignedDegrees(record.West, record.LongitudeDegrees) + " " + GeneralText(record.LongitudeMinutes) + " " +
           GeneralText(tide - record.Depth);
}

TLoadCounts AddDepthPointLines(const TStrings& records, long double tide, TStrings& pointLines)
{
    TLoadCounts counts;
    for (int i = 0; i < records.Count(); ++i) {
        TOdcRecord record;
        const bool scans = ScanOdcRecord(records.Strings(i), record);
        // Every line is counted, scanned or not, so the counts keep each record's place.
        counts.Count(scans);
        if (scans)
            pointLines.Add(DepthPointLine(record, tide));
    }
    return counts;
}
