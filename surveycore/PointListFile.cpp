/*
 * Reads the stream one line at a time into a fixed buffer and hands each line's text to
 * ReadPointLine, which sorts it into a skipped line, a point or a refused line. Line numbers count
 * every line read, skipped ones too, so a refusal's number is its line in the file.
 */
#include "surveycore/PointListFile.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"

namespace {

enum class TLineKind { Skipped, Point, Refused };

// The point of one line, or why it is refused. `length` counts the line end, as the line was read.
TLineKind ReadPointLine(std::string line, size_t length, TListedPoint& point, String& refusal)
{
    // `length` counts the line end, so "12\n" passes but "5\n" is skipped, and a last line without
    // an end needs three characters.
    if (length < 3 || line.empty())
        return TLineKind::Skipped;
    const char first = line[0];
    if (first == '#' || first == '/' || !(std::isdigit(static_cast<unsigned char>(first)) || first == '-' ||
                                          first == '+'))
        return TLineKind::Skipped;
    // Commas and tabs become blanks, so the fields are separated by blanks only.
    for (char& c : line)
        if (c == ',' || c == '\t')
            c = ' ';
    long double values[4] = {};
    const int count = ReadNumberFields(String(line), values);
    // Four numbers lead with a point number, which is not kept.
    const long double* xyz = count == 4 ? values + 1 : count == 3 ? values : nullptr;
    if (!xyz) {
        refusal = "it is not three or four numbers separated by blanks, commas or tabs.";
        return TLineKind::Refused;
    }
    point.X = static_cast<double>(xyz[0]);
    point.Y = static_cast<double>(xyz[1]);
    point.Z = static_cast<double>(xyz[2]);
    for (const auto& [value, name] : {std::pair{point.X, "x"}, std::pair{point.Y, "y"}, std::pair{point.Z, "z"}}) {
        if (!std::isfinite(value)) {
            refusal = String("its ") + name + " is not a finite number.";
            return TLineKind::Refused;
        }
    }
    // Only X and Y decide: a point at (0, 0, 5) is skipped, not refused.
    return point.X != 0 || point.Y != 0 ? TLineKind::Point : TLineKind::Skipped;
}

} // namespace

TPointList ReadPointList(std::istream& in, std::atomic<std::uint64_t>* bytesRead)
{
    TPointList list;
    // Room for the longest line and the zero byte that getline ends it with.
    std::vector<char> buffer(MaxPointLineBytes + 1);
    std::uint64_t read = 0;
    std::uint64_t number = 0;
    for (;;) {
        in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto length = static_cast<size_t>(in.gcount()); // with the line end, when there was one
        // Nothing read together with a failure means the stream gave no more bytes.
        if (length == 0 && in.fail())
            break;
        ++number;
        // getline sets failbit without eofbit when it filled the buffer before finding a line end.
        if (in.fail() && !in.eof())
            throw EInOutError("Line " + std::to_string(number) + " is longer than " +
                              std::to_string(MaxPointLineBytes) + " bytes.");
        read += length;
        if (bytesRead)
            bytesRead->store(read, std::memory_order_relaxed);
        TListedPoint point;
        String refusal;
        // The text leaves out the '\n' that getline extracted, except on a last line without one:
        // "1 2 3\n" has length 6 and text "1 2 3".
        switch (ReadPointLine(std::string(buffer.data(), length - (in.eof() ? 0 : 1)), length, point, refusal)) {
        case TLineKind::Point:
            list.Points.push_back(point);
            break;
        case TLineKind::Refused:
            if (++list.RefusedLines <= TPointList::MaxRefusalsKept)
                list.Refusals.push_back("Line " + std::to_string(number) + ": " + refusal);
            break;
        case TLineKind::Skipped:
            break;
        }
    }
    return list;
}
