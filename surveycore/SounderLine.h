#pragma once
// One echo-sounder line of the realtime run, without the windows: the message type's match and scan, the sound
// velocity and draft correction, the shallow-water alarm and the two survey rows it gives. The main window reads
// the settings from its windows, hands them here and shows what comes back.
#include "platform/vcl/StringList.h"
#include "platform/vcl/Types.h"

// What the windows hold for the line (their texts as they stand now).
struct TSounderSettings {
    String TypeText;                   // the message type's name
    String Format;                     // its scan format
    String DraftText;                  // transducer draft (m)
    String VelocityText;               // the single sound velocity (m/s)
    const TStrings* Profile = nullptr; // the sound velocity column, while the profile is used
};

// The line's depths and what corrected them.
struct TSounderDepths {
    double RawHigh = 0;
    double RawLow = 0;
    double Battery = 0;
    bool HasBattery = false;
    double TrueHigh = 0;
    double TrueLow = 0;
    double Velocity = 0; // the one the high depth was corrected with
    double Draft = 0;
};

struct TSounderReading {
    bool Accepted = false;     // the line gave depths
    bool TypeMatched = false;  // the line is of the chosen type (a sentence of it, whatever else went wrong)
    TSounderDepths Depths;
    // Why the line gave no depths, or what stood in for a value it lacked: a text that stays the same for
    // every line of the same fault, so that it is said once. Empty when nothing is to be said.
    String Failure;
    // Said beside an accepted line: a depth the profile lacks was corrected with the single sound velocity.
    String Notice;
};

// Reads, checks and corrects the line with the settings.
TSounderReading ReadSounderLine(const String& line, const TSounderSettings& settings);

// True when the surface depth sounds the shallow-water alarm at `limit` (m): at or above the bottom, except
// the value a sounder sends for "no bottom found".
bool ShallowAlarm(double depth, double limit);

// The position a row carries: none before the run's first fix; the grid position only when it could be computed.
struct TRowPosition {
    bool Known = false;
    double Latitude = 0;
    double Longitude = 0;
    int Quality = 0;          // 0 for a fix older than the row's limit
    bool GridKnown = false;
    double Easting = 0;
    double Northing = 0;
};

// The values of a row besides depths and position.
struct TRowLevels {
    double ManualTide = 0;
    double RtkElevation = 0;
    double RtkTide = 0;
    bool RtkKnown = true;  // false: the receiver sends no altitude, the RTK fields stay empty
};

// A frequency measured a depth when its raw depth is not 0: a frequency the type does not read, or one that
// found nothing, stays 0. A line where neither measured writes no row.
bool GivesRow(const TSounderDepths& depths);
// The depth the surface file, the alarm, the waterfall and the status take: the high-frequency true depth when
// that frequency measured, else the low-frequency one; false when neither measured.
bool SurfaceDepth(const TSounderDepths& depths, double& depth);

// The "Coordinates.csv" row (CR LF ended) and its header; the position fields are empty without a position.
extern const char* const CoordinatesHeader;
String CoordinatesRow(TDateTime when, const TRowPosition& position, const TSounderDepths& depths,
                      const String& typeText, const TRowLevels& levels);
// The "Simple XYZ.csv" row and its header, with the surface depth: empty for a row without a current fix (a
// quality that is no measured fix, a fix older than the row's limit included), without a grid position or
// without a measured depth, which goes to the other log only.
extern const char* const SimpleXyzHeader;
String SimpleXyzRow(const TRowPosition& position, const TSounderDepths& depths, const TRowLevels& levels);
