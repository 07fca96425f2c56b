#pragma once
// The position-and-depth records (ODC) of the HydroBox echo sounder, as the "Depth" tab turns them into
// geographic points with heights in the TM tab's grid:
//
//     $SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A
//
// The record is read as a fixed layout: 17 characters up to and including the latitude's hemisphere letter,
// latitude degrees (at most 2 digits) "." minutes, the comma and the longitude's hemisphere letter, longitude
// degrees (at most 3 digits) "." minutes, a comma, one character (the frequency), a comma and the depth.
// South and west make the position negative.
#include "platform/vcl/Types.h"
#include "transformcore/LoadCounts.h"

class TStrings;

struct TOdcRecord {
    int LatitudeDegrees = 0;
    long double LatitudeMinutes = 0;
    int LongitudeDegrees = 0;
    long double LongitudeMinutes = 0;
    long double Depth = 0;
    bool South = false;
    bool West = false;
};

// False when the line does not hold all five numbers of a record, or one of them is not a finite number.
bool ScanOdcRecord(const String& line, TOdcRecord& record);

// The point line of a record: latitude degrees, minutes, longitude degrees, minutes and tide - depth, separated
// by blanks, numbers in the general form. The degrees carry the hemisphere's sign ("-0" below one degree), as
// the first five numbers of a merged sounding record do.
String DepthPointLine(const TOdcRecord& record, long double tide);

// Appends the point line of each record line that scans, in order; the counts number the record lines from 1.
TLoadCounts AddDepthPointLines(const TStrings& records, long double tide, TStrings& pointLines);
