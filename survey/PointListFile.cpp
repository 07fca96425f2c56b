#include "survey/PointListFile.h"

#include <cctype>
#include <string>

#include "geodesy/NumberText.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The point of one line: false for a line to skip. `length` counts the line end, as the line was read.
bool ReadPointLine(std::string line, size_t length, TListedPoint& point)
{
    if (length < 3 || line.empty())
        return false;
    const char first = line[0];
    if (first == '#' || first == '/' || !(std::isdigit(static_cast<unsigned char>(first)) || first == '-' ||
                                          first == '+'))
        return false;
    for (char& c : line)
        if (c == ',' || c == '\t')
            c = ' ';
    long double values[4] = {};
    const int count = ReadNumbers(String(line), values, NumberWidth::Double);
    // Four numbers lead with a point number, which is not kept.
    const long double* xyz = count == 4 ? values + 1 : count == 3 ? values : nullptr;
    if (!xyz)
        return false;
    point.X = static_cast<double>(xyz[0]);
    point.Y = static_cast<double>(xyz[1]);
    point.Z = static_cast<double>(xyz[2]);
    return point.X != 0 || point.Y != 0;
}

} // namespace

std::vector<TListedPoint> ReadPointList(std::istream& in, std::atomic<std::uint64_t>* bytesRead)
{
    std::vector<TListedPoint> points;
    // Room for the longest line and the zero byte that getline ends it with.
    std::vector<char> buffer(MaxPointLineBytes + 1);
    std::uint64_t read = 0;
    std::uint64_t number = 0;
    for (;;) {
        in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto length = static_cast<size_t>(in.gcount()); // with the line end, when there was one
        if (length == 0 && in.fail())
            break;
        ++number;
        if (in.fail() && !in.eof())
            throw EInOutError("Line " + std::to_string(number) + " is longer than " +
                              std::to_string(MaxPointLineBytes) + " bytes.");
        read += length;
        if (bytesRead)
            bytesRead->store(read, std::memory_order_relaxed);
        TListedPoint point;
        if (ReadPointLine(std::string(buffer.data(), length - (in.eof() ? 0 : 1)), length, point))
            points.push_back(point);
    }
    return points;
}
