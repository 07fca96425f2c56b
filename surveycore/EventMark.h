#pragma once
// A survey event mark's entry in the events log and the note of its map label. A mark taken without a current
// fix says so, with the age of the position it carries; before any fix it carries none (empty fields, never a
// made-up 0.00).
#include "platform/vcl/Types.h"
#include "surveycore/FixHistory.h"

struct TMarkPosition {
    bool Known = false;    // a position was read in the run
    bool Current = false;  // the fix is current when the mark is taken
    int Quality = 0;
    double AgeSeconds = 0; // since the receiver gave the position
    bool GridKnown = false;
    double Easting = 0;
    double Northing = 0;
    double Latitude = 0;   // WGS-84 degrees, for the grid position
    double Longitude = 0;
    double Altitude = 0;
};

// The position a mark taken at `now` carries, without its grid position.
TMarkPosition MarkPosition(const TFixHistory& fixes, TDateTime now);

// What the mark says of its position: empty for a current fix.
String EventMarkNote(const TMarkPosition& position);

// The entry, starting with its line break: number, date and time, grid position, the two depths as shown,
// the heading and, without a current fix, the note.
String EventMarkEntry(int number, TDateTime when, const TMarkPosition& position, const String& depthHigh,
                      const String& depthLow, double heading);
