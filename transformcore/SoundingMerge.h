#pragma once
// The sounding merge of the "Merge Position" tab, without the window: a log of GGA sentences and a log of
// echo-sounder sentences, each line stamped "yyyy-mm-dd hhnnsszzz " as Brisko writes its terminal log, become
// positioned and reduced soundings.
//
// Each sounder line takes the position interpolated in time between the last GGA line stamped at or before it
// and the first one stamped after it. Times are the stamp's date and time in milliseconds, so a pair across a
// minute, an hour or midnight brackets like any other. Positions are read with their hemisphere (south and west
// negative), interpolated in decimal degrees and written back as degrees and minutes.
#include <functional>
#include <string_view>

#include "platform/vcl/StringList.h"
#include "platform/vcl/Types.h"
#include "sounding/VelocityProfile.h"
#include "transformcore/LoadCounts.h"

// The stamp at the start of a log line: the date yyyy-mm-dd, blanks, the time of day as the digits hhnnsszzz
// (leading zeros may be missing: 93015000 is 09:30:15.000), then a blank or the end of the line. `ms` becomes
// the milliseconds from 0001-01-01 00:00 of that date and time; `rest` (when given) the offset just after the
// time. False for a line whose stamp does not scan or names no real date or time of day.
bool ScanStampTime(const String& line, long long& ms, size_t* rest = nullptr);

// True when the NMEA sentence starting at `offset` ("$...") carries a checksum after '*' that is not the one of
// its characters. A sentence without '*' cannot be checked and is not wrong.
bool LoggedChecksumWrong(const String& line, size_t offset);

// A GGA sentence's position and fix, positions in signed decimal degrees (south and west negative).
struct TGgaFix {
    long double Latitude = 0;
    long double Longitude = 0;
    int Fix = 0;
};

// Reads the GGA sentence of a stamped line: a head ending in "GGA", UTC time, latitude ddmm.mmmm and N or S,
// longitude dddmm.mmmm and E or W and the fix quality, every one present. False when any is missing or is not a
// number. The fields after the quality (satellites, HDOP, altitude) are not needed: receivers leave them empty.
bool ScanGgaSentence(const String& line, size_t offset, TGgaFix& fix);

// The depth in metres of a stamped sounder line for the sentence type "SMT", "DPT" or "DBT" (the field after
// an 8-character head, the first field after a 6-character head, the metres field of DBT). False for any other
// type and when the depth does not scan.
bool ScanSounderDepth(const String& line, size_t offset, const String& type, double& depth);

// A ddmm.mmmm value as "d m": whole degrees, a blank, the minutes with `digits` decimals (not padded). A
// negative value (south, west) is written with '-' before the degrees, also "-0" for less than one degree.
// Minutes that round to 60 count as the next degree. FormatMergeCoordinate(4102.12345678, 8) is
// "41 2.12345678".
String FormatMergeCoordinate(long double value, int digits);

// Degrees and minutes written as FormatMergeCoordinate writes them: the sign in front, `degrees` and `minutes`
// taken without their sign.
String DegreesMinutesText(bool negative, long double degrees, long double minutes, int digits);

struct TMergeSettings {
    long long GapLimit = 3000;       // ms: a GGA pair further apart brackets nothing
    float Tide = 0;
    float Draft = 0;
    float SoundVelocity = 1500;      // used where the profile gives none
    const TVelocityProfile* Profile = nullptr; // the sound velocity profile, when used
    String SensorType;               // "SMT", "DPT" or "DBT"; any other type gives no depth
    int DistanceDecimals = 3;
    int DegreeDecimals = 8;
};

// The six lines that begin the merged file, each followed by CR LF. `processedOn` is the date and time text.
String MergeHeader(const String& processedOn, const String& tideText, const String& draftText,
                   const String& soundVelocityText, bool profileUsed);

// What a merge did with a log: Lines read, Points taken, and the first line passed over (its number from 1)
// with the reason in plain words.
struct TMergeLogCounts : TLoadCounts {
    String FirstSkipReason;
    // Counts the next line, taken when `reason` is empty.
    void Take(const String& reason);
};

// What a merge did with both logs: Points of the sounder counts are the records written, Points of the GGA
// counts the fixes that took part in the bracket search.
struct TMergeCounts : TMergeLogCounts {
    TMergeLogCounts Gga;
    bool Written = true;  // false: the merge stopped where a piece could not be written
    bool Stopped = false; // true: the merge was asked to stop and ended before its last line
};

// "3 records written, 5 sounder lines read, 2 passed over (first: line 2, no usable GGA fix after it); 40 GGA
// lines read, 35 without a usable fix (first: line 1, fix quality 0)"; "... 0 passed over" when every sounder
// line gave a record, and the GGA part ends at "lines read" when every GGA line was a usable fix.
String MergeCountsText(const TMergeCounts& counts);

// Hands the merged records, in order, to `write` in pieces of about a megabyte: one record line (CR LF ended)
// per sounder line that has a usable GGA pair and a depth, in the order of `sonar`. A sounder line whose stamp
// does not scan or whose checksum is wrong gives no record; a GGA line whose stamp does not scan, whose checksum
// is wrong, whose sentence holds no usable position or whose fix quality is 0 ("fix not available": the
// receiver repeats a stale position) takes no part in the bracket search: the usable fixes on either side of it
// bracket, within the gap limit. The sounder lines are taken to be in time order. `progress` (when given) is
// told each sounder line's index before it is merged. A false from `write` stops the merge there; `Written` of
// the counts says whether every piece was taken. `stop` (when given) is asked before each block of
// MergeStopBlockLines lines of either log: true ends the merge there, nothing more handed to `write`, and
// `Stopped` of the counts says so. Returns the counts of both logs.
using TMergeWrite = std::function<bool(std::string_view piece)>;
using TMergeStop = std::function<bool()>;
constexpr int MergeStopBlockLines = 4096;
TMergeCounts MergeSoundings(const TStrings& sonar, const TStrings& gga, const TMergeSettings& settings,
                            const TMergeWrite& write, const std::function<void(int)>& progress = {},
                            const TMergeStop& stop = {});

// The same with the records appended to `output`.
TMergeCounts MergeSoundings(const TStrings& sonar, const TStrings& gga, const TMergeSettings& settings,
                            String& output, const std::function<void(int)>& progress = {});

// Writes the merged file whole or not at all (WriteFileAtomically): `header`, then the records as the merge
// makes them, so the file is never held whole in memory. False when the file could not be written, errno then
// saying why, and when the merge was stopped (`Stopped` of the counts): then no file of it is left, and a file
// that was there before stays as it was. `counts` become those of the merge.
bool WriteMergedFile(const String& fileName, const String& header, const TStrings& sonar, const TStrings& gga,
                     const TMergeSettings& settings, TMergeCounts& counts,
                     const std::function<void(int)>& progress = {}, const TMergeStop& stop = {});
