#pragma once
// The XYZ/TXT/CSV point lists of the main window's Import: one point per line as "x y z" or "number x y z",
// separated by blanks, commas or TABs. A line that is empty, starts with '#' or '/' or with anything but a
// digit or a sign, or puts its point at (0, 0) is skipped. A line that holds anything but three or four whole
// decimal numbers ("10.5.5", "0x1p3", a word, a fifth number; see ReadWholeNumber) or whose x, y or z is no
// finite double ("1e999") is refused: no point is made up for it, and the line and the reason are kept for
// the import to say.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

#include "platform/vcl/Types.h"

struct TListedPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Longest line of a point list, without its end: a point takes some tens of bytes, and a file without line
// ends is no point list.
inline constexpr std::size_t MaxPointLineBytes = 64 << 10;

struct TPointList {
    std::vector<TListedPoint> Points;  // in file order
    size_t RefusedLines = 0;
    // "Line N: reason" of the first refused lines (at most MaxRefusalsKept); RefusedLines counts them all.
    std::vector<String> Refusals;
    static constexpr size_t MaxRefusalsKept = 20;
};

// The points of the stream in order. `bytesRead` (when given) follows the bytes read, for a progress display
// on another thread. EInOutError, saying which line, when a line is longer than MaxPointLineBytes: no line is
// held whole beyond that.
TPointList ReadPointList(std::istream& in, std::atomic<std::uint64_t>* bytesRead = nullptr);
