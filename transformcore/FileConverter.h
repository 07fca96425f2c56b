#pragma once
// The direct conversion of a coordinate file into a new file, line by line, without a grid: the twelve
// members of the open-or-convert handlers (OpenHandlers.cpp), each its tab's conversion in one direction.
//
// | member | input      | conversion                                   | record after the ID              |
// |--------|------------|----------------------------------------------|----------------------------------|
// | 1      | geographic | ConvertCoordinates "XYZ"                      | X, Y, Z (UDist)                  |
// | 2      | ECEF       | ConvertEcefCoordinates "BLH"                  | lat, lon (UDeg), h (UDist)       |
// | 3, 4   | geographic | ConvertCoordinates "BLH"                      | lat, lon (UDeg), h (UDist)       |
// | 5      | geographic | GeoToGrid; 0,0 left out                       | E, N [, height] (UDist)          |
// | 6      | projected  | GridToGeo; 0,0 left out                       | lat, lon [, elevation] (UDeg)    |
// | 7, 8   | ECEF       | ConvertEcefCoordinates "XYZ"                  | X, Y, Z (UDist)                  |
// | 9, 10  | projected  | affine forward, reverse (inverted once)       | E, N [, elevation] (UDist)       |
// | 11, 12 | projected  | similarity forward, reverse (1/scale once)    | E, N [, elevation] (UDist)       |
//
// Each point is computed from the numbers of its line at their full precision, whatever the display
// precision; only the record follows the decimals (TextRounding.h), the engine's results read as the
// single-point conversions read them. Geographic degrees, minutes and seconds become d + m/60 + s/3600,
// minutes and seconds subtracted when the degrees carry a minus sign, a hemisphere letter read as its sign: a
// line is read as the grid loads read it (ReadCoordinateLine); a geographic point without a height is refused,
// as a grid row with an empty height cell, by the members whose conversion takes its height. Lines of no form,
// and points the engine gives no result for, leave no record; the report counts them, names the first, and says what a grid load says: the
// refused lines with the first ones' reasons and the first line that looks like decimal commas (LineFindings.h).
// The TM members also count
// the points further from the central meridian than the projection's series hold (geodesy/ZoneWidth.h); those
// are converted all the same.
//
// The parameters and the input are checked before anything is written; the records go to a temporary file
// beside the output, which takes the output's name only when every record is written, so a refused, failed or
// stopped conversion leaves an existing file as it was and no new one. Records are written in input order,
// fields joined by the separator, CR LF after each. The work is a pipeline made once per file: one thread reads
// blocks of whole lines ahead, each converting thread takes the next one, cuts and converts it into records of
// its own, and the thread whose block is the next due writes the blocks in order while the others go on; the
// calling thread reports progress and syncs the file as it grows, so that its final sync is short.
#include <functional>
#include <vector>

#include "platform/vcl/Types.h"
#include "transformcore/LineFindings.h"

struct TFileConversion {
    int Member = 0; // 1 to 12
    String InputFile;
    String OutputFile;
    // Geodetic members: the texts of the parameter builders.
    String DatumPair;
    String EllipsoidPair;
    String TmParameters;
    // Members 9 and 10: the texts of A0, A1, A2, B0, B1, B2; members 11 and 12: aa0, aa1, bb0 (degrees), bb1.
    std::vector<String> FitParameters;
    int DegreeDecimals = 8;
    int DistanceDecimals = 3;
    int SeparatorCode = 0; // as SeparatorFromFilterIndex gives it
    int Threads = 0;       // converting threads; 0: one per core this process may use
    // Called on the calling thread every few hundredths of a second and once at the end, with the lines written
    // so far; returning false stops the conversion, which then leaves no output.
    std::function<bool(long long lines)> Progress;
};

enum class TConversionOutcome {
    Converted,
    CannotOpenInput,
    CannotReadInput,
    NoFitParameters,  // a fit parameter is not a number, or the fit has no inverse
    NoDatums,         // the datum or projection texts hold too few numbers
    CannotCreateOutput,
    CannotWriteOutput,
    Stopped,          // Progress asked to stop
};

struct TConversionReport {
    TConversionOutcome Outcome = TConversionOutcome::Converted;
    long long Lines = 0;             // lines read
    long long Records = 0;           // lines converted
    long long Skipped = 0;           // lines read that are not blank and gave no record
    long long FirstSkippedLine = 0;  // its line number from 1; 0 when none
    long long Blank = 0;             // empty lines, or blanks and tabs only
    long long BeyondSeriesWidth = 0; // TM members: points further from the central meridian than the series hold
    TLineFindings Findings;          // the refused lines and their reasons, decimal commas
    int Error = 0;                   // errno of a failed open, read or write
};

TConversionReport ConvertCoordinateFile(const TFileConversion& conversion);

// What a conversion that did not complete says: the file concerned and the system's reason where there is one;
// empty for Converted and Stopped.
String ConversionFailureMessage(const TFileConversion& conversion, const TConversionReport& report);

// The counts of a completed conversion, e.g. "600005 lines read: 600000 converted, 4 skipped (the first is
// line 1), 1 blank."; with a second sentence on the points beyond the projection's series width when there
// are any.
String ConversionCountsText(const TConversionReport& report);
// The counts and, each on a line of its own, what the findings warn about, for a message.
String ConversionMessageText(const TConversionReport& report);
