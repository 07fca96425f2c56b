#pragma once
// The three steps of the sound velocity window, each reading one stage's lines and writing the next:
// raw profiler lines -> samples "depth,sv" -> 1 m bins "k,mean,count" -> the cumulative-mean column.
// Depths are in metres, positive downwards; sound velocities in m/s. Numbers are written with '.' as the
// decimal point and fields separated by ','.
#include <functional>

#include "platform/vcl/Types.h"

class TStrings;

// Accepted sound velocities of a raw sample, inclusive (m/s).
constexpr double MinRawSoundVelocity = 1350.0;
constexpr double MaxRawSoundVelocity = 1600.0;
// Bin values and cumulative means of the column must lie strictly between these (m/s).
constexpr double MinColumnSoundVelocity = 1300.0;
constexpr double MaxColumnSoundVelocity = 1700.0;

// The stage-2 line of one sample: the depth rounded to whole metres (halves away from zero), ',', the sound
// velocity with 3 decimals: "12,1503.456".
String SampleLine(double depth, double soundVelocity);

// Bin line k: "k,mean,count", the mean with 2 decimals.
String BinLine(int k, long double mean, int count);

// Reads a bin line "depth,sv,hits" as the C library's "%d,%lf,%d" does and gives the number of values read;
// a depth or count beyond int, or a sound velocity that is not finite, ends the reading there.
int ReadBinLine(const String& line, int& depth, double& soundVelocity, int& hits);

// Asked for a sample whose sound velocity lies outside the accepted range, with the 1-based raw line number:
// true skips the line and goes on, false stops the step.
using TOutOfRangeQuery = std::function<bool(double soundVelocity, int lineNumber)>;

// Step 1. Appends to `samples` the stage-2 line of every raw line from which `format` reads exactly two
// doubles (with `svFirst` the first is the sound velocity, else the depth) and whose sound velocity is
// accepted. A format that does not assign exactly two doubles (ValidScanFormat) reads nothing. False when
// `onOutOfRange` stopped the step; the samples appended so far stay.
bool ExtractSamples(const TStrings& raw, TStrings& samples, const String& format, bool svFirst,
                    const TOutOfRangeQuery& onOutOfRange);

// Step 2. Replaces `bins` by maxDepth + 1 lines, line k the 1 m bin of k metres: "k,mean,count" (a bin with
// one sample keeps that sample's line and ",1"; the running mean is recomputed from the stored 2-decimal
// text). Samples outside 0 to maxDepth are dropped. Below the deepest sampled bin every bin is filled with
// "k,<mean of the deepest bin>,0", unless a sample named a bin deeper than maxDepth; empty bins above it stay
// empty lines. When no sample names a bin of 0 or deeper, every bin stays empty.
void AverageIntoBins(const TStrings& samples, TStrings& bins, int maxDepth);

enum class TColumnResult { Done, BlankSurface, OutOfRange };

// Step 3. Replaces `column` by maxDepth + 1 lines, line k the cumulative mean sound velocity from the surface
// to k metres with 2 decimals: M = (d * M + v) / (d + 1) with d and v read from bin line k ("%d,%lf"); an
// unreadable line repeats the last readable one. BlankSurface when bin line 0 is unreadable (the column stays
// empty lines); OutOfRange, with `badLine` = k, when v or M is not strictly within the column range (the
// column is emptied).
TColumnResult BuildColumn(const TStrings& bins, TStrings& column, int maxDepth, int& badLine);
