#pragma once
// The XYZ/TXT/CSV point lists of the main window's Import: one point per line as "x y z" or "number x y z",
// separated by blanks, commas or TABs. A line that is empty, starts with '#' or '/' or with anything but a
// digit or a sign, holds neither three nor four numbers, or puts its point at (0, 0) is skipped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

struct TListedPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Longest line of a point list, without its end: a point takes some tens of bytes, and a file without line
// ends is no point list.
inline constexpr std::size_t MaxPointLineBytes = 64 << 10;

// The points of the stream in order. `bytesRead` (when given) follows the bytes read, for a progress display
// on another thread. EInOutError, saying which line, when a line is longer than MaxPointLineBytes: no line is
// held whole beyond that.
std::vector<TListedPoint> ReadPointList(std::istream& in, std::atomic<std::uint64_t>* bytesRead = nullptr);
