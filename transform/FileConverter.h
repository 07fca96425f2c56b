#pragma once
// The direct conversion of a coordinate file into a new file, line by line, without a grid: the twelve
// members of the open-or-convert handlers (OpenHandlers.cpp), each its tab's conversion in one direction.
//
// | member | input      | conversion                                   | record after the ID              |
// |--------|------------|----------------------------------------------|----------------------------------|
// | 1      | geographic | ConvertCoordinates "XYZ"                      | X, Y, Z (UDist)                  |
// | 2      | ECEF       | ConvertEcefCoordinates "BLH"                  | lat, lon (UDeg), h (UDist)       |
// | 3, 4   | geographic | ConvertCoordinates "BLH"                      | lat, lon (UDeg), h (UDist)       |
// | 5      | geographic | GeoToGrid; 0,0 left out                       | E, N, height (UDist)             |
// | 6      | projected  | GridToGeo; 0,0 left out                       | lat, lon [, elevation] (UDeg)    |
// | 7, 8   | ECEF       | ConvertEcefCoordinates "XYZ"                  | X, Y, Z (UDist)                  |
// | 9, 10  | projected  | affine forward, reverse (inverted once)       | E, N [, elevation] (UDist)       |
// | 11, 12 | projected  | similarity forward, reverse (1/scale once)    | E, N [, elevation] (UDist)       |
//
// Each point gets exactly the numbers the engine's text functions give for the texts the window hands them
// (angles with UDeg decimals, metres with UDist, results read back as the single-point conversions read them),
// computed on numbers: the parameter texts are read once per file, nothing is written between the steps, and
// only the record is formatted (TextRounding.h). Geographic degrees, minutes and seconds become d + m/60 + s/3600,
// minutes and seconds subtracted when the degrees carry a minus sign. Lines of no form, and points the engine
// gives no result for, leave no record.
//
// The parameters and the input are checked before anything is written; the records go to a temporary file
// beside the output, which takes the output's name only when every record is written, so a refused or failed
// conversion leaves an existing file as it was. Records are written in input order, fields joined by the
// separator, CR LF after each. Large files are converted on every core.
#include <functional>
#include <vector>

#include "platform/vcl/Types.h"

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
    int Threads = 0;       // 0: every core
    // Called on the calling thread after each block of lines, with the lines read so far.
    std::function<void(long long lines)> Progress;
};

enum class TConversionOutcome {
    Converted,
    CannotOpenInput,
    NoFitParameters,  // a fit parameter is not a number, or the fit has no inverse
    NoDatums,         // the datum or projection texts hold too few numbers
    CannotCreateOutput,
    CannotWriteOutput,
};

struct TConversionReport {
    TConversionOutcome Outcome = TConversionOutcome::Converted;
    long long Records = 0;
    long long Lines = 0;
};

TConversionReport ConvertCoordinateFile(const TFileConversion& conversion);
