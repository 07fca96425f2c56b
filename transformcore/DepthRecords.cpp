#include "transform/DepthRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "geodesy/NumberText.h"
#include "gnss/sentences/HemisphereAngle.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StringList.h"
#include "transform/CoordinateFields.h"

namespace {

// Whole degrees with the hemisphere's sign, "-0" included.
String SignedDegrees(bool negative, int degrees)
{
    return (negative ? "-" : "") + IntToStr(std::abs(degrees));
}

} // namespace

bool ScanOdcRecord(const String& line, TOdcRecord& record)
{
    TOdcRecord read;
    int afterHead = 0, afterLetter = 0;
    const TCLocaleScope cLocale;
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
        counts.Count(scans);
        if (scans)
            pointLines.Add(DepthPointLine(record, tide));
    }
    return counts;
}

bool LoadDepthMemoToGrid(const TStrings& pointLines, TStringGrid* grid)
{
    const int lines = pointLines.Count();
    grid->ColCount = 4;
    grid->RowCount = std::max(2, lines + 1);
    if (lines == 0)
        for (int c = 0; c < 4; ++c)
            grid->Cells[c][1] = String();
    std::array<String, 5> texts{"0", "0", "0", "0", "0"};
    for (int i = 0; i < lines; ++i) {
        const String line = pointLines.Strings(i);
        const TScannedFields<long double> scan = ScanFields<long double>(line, 5);
        for (int f = scan.FirstIsNumber ? 0 : scan.Count; f < scan.Count; ++f)
            texts[static_cast<std::size_t>(f)] = String(scan.Fields[static_cast<std::size_t>(f)]);
        const int row = i + 1;
        grid->Cells[0][row] = String();
        grid->Cells[1][row] = texts[0] + " " + texts[1];
        grid->Cells[2][row] = texts[2] + " " + texts[3];
        grid->Cells[3][row] = texts[4];
    }
    return true;
}
