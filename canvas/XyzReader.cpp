// The XYZ point file import of the map canvas: x y z text lines become coloured points or grid cells.
#include "canvas/XyzReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/CaughtErrors.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/ReadingFile.h"

namespace {
// Reads the next line of `in` into `line` without its end (LF, CR or CR LF). A line longer than `limit` is
// consumed to its end and reported through `tooLong`, with `line` holding only its first `limit` characters.
// False at the end of the input when nothing was read.
bool ReadBoundedLine(std::streambuf& in, std::string& line, size_t limit, bool& tooLong)
{
    using Traits = std::streambuf::traits_type;
    line.clear();
    tooLong = false;
    int c = in.sbumpc();
    if (c == Traits::eof())
        return false;
    for (; c != Traits::eof(); c = in.sbumpc()) {
        if (c == '\n')
            break;
        if (c == '\r') {
            if (in.sgetc() == '\n')
                in.sbumpc();
            break;
        }
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return true;
}

// x, y and z from one line: three numbers, white space between; a letter glued to a number ends it ("5E" is
// 5, where a stream would take it for an exponent and drop the line).
bool ParsePointLine(std::string& line, double& x, double& y, double& z)
{
    std::replace(line.begin(), line.end(), ',', ' ');
    std::string_view rest(line);
    double* values[] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i) {
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest[0])))
            rest.remove_prefix(1);
        const std::size_t length = ReadLeadingNumber(rest, *values[i]);
        if (length == 0)
            return false;
        rest.remove_prefix(length);
        if (i < 2 && !rest.empty() && !std::isspace(static_cast<unsigned char>(rest[0])))
            return false;
    }
    return true;
}

// |a - b|, the distance of two coordinates along one axis.
double Gap(const std::vector<double>& axis, size_t i, size_t j)
{
    return std::fabs(axis[j] - axis[i]);
}

// The shape of one point: a single-pixel point, or the grid cell of cellWidth x cellHeight world units
// centred on it, pen and brush in `color`. Bounds computed; no id yet.
std::unique_ptr<TQShape> PointShape(double x, double y, double z, int layer, bool grid, double cellWidth,
                                    double cellHeight, TColor color)
{
    std::unique_ptr<TQShape> shape;
    if (grid) {
        auto cell = std::make_unique<TQRectangle>();
        cell->X1 = x - cellWidth / 2;
        cell->Y1 = y - cellHeight / 2;
        cell->X2 = x + cellWidth / 2;
        cell->Y2 = y + cellHeight / 2;
        cell->Value = z;
        cell->BrushColor = color;
        cell->BrushStyle = bsSolid;
        shape = std::move(cell);
    } else {
        auto point = std::make_unique<TQPoint>();
        point->X = x;
        point->Y = y;
        point->Value = z;
        point->Size = 1;
        shape = std::move(point);
    }
    shape->LayerId = layer;
    shape->UpdateBounds();
    shape->PenColor = color;
    shape->PenWidth = 0;
    return shape;
}
} // namespace

bool ReadXyzPoints(std::istream& in, TXyzPoints& points, size_t maxPoints)
{
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return true;
    std::string line;
    bool tooLong = false;
    while (ReadBoundedLine(*buffer, line, MaxXyzLineLength, tooLong)) {
        if (tooLong || line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        double x = 0, y = 0, z = 0;
        if (!ParsePointLine(line, x, y, z))
            continue;
        if (points.X.size() >= maxPoints)
            return false;
        points.X.push_back(x);
        points.Y.push_back(y);
        points.Z.push_back(z);
    }
    return true;
}

bool XyzPointsFormGrid(const TXyzPoints& points, double& cellWidth, double& cellHeight)
{
    const size_t count = points.X.size();
    if (count <= 10)
        return false;
    const size_t m = std::min<size_t>(count, 1000);

    double minDx = 1e30;
    double minDy = 1e30;
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = i + 1; j < m && j < i + 50; ++j) {
            const double dx = Gap(points.X, i, j);
            const double dy = Gap(points.Y, i, j);
            if (dx > 1e-9 && dx < minDx)
                minDx = dx;
            if (dy > 1e-9 && dy < minDy)
                minDy = dy;
        }
    }
    if (!(minDx < 1e20 && minDx > 0 && minDy < 1e20 && minDy > 0))
        return false;

    int regular = 0;
    int tested = 0;
    // One coordinate difference counts as regular when it is within 0.1 of a whole number of spacings.
    auto tally = [&](double gap, double spacing) {
        if (gap <= 1e-9)
            return;
        const double r = gap / spacing;
        ++tested;
        if (std::fabs(r - std::floor(r + 0.5)) < 0.1)
            ++regular;
    };
    for (size_t i = 0; i < m && tested < 100; ++i) {
        for (size_t j = i + 1; j < m && j < i + 10; ++j) {
            tally(Gap(points.X, i, j), minDx);
            tally(Gap(points.Y, i, j), minDy);
        }
    }
    if (tested == 0 || regular * 100 / tested < 80)
        return false;
    cellWidth = minDx;
    cellHeight = minDy;
    return true;
}

TColor DepthRampColor(double value, double min, double max)
{
    double range = max - min;
    if (!(range > 0))
        range = 1;
    double t = (value - min) / range;
    if (!(t >= 0))
        t = 0;
    if (t > 1)
        t = 1;
    double red = 0, green = 0, blue = 0;
    if (t < 0.25) {
        red = 255;
        green = 255 * t / 0.25;
    } else if (t < 0.5) {
        red = 255 * (1 - (t - 0.25) / 0.25);
        green = 255;
    } else if (t < 0.75) {
        green = 255;
        blue = 255 * (t - 0.5) / 0.25;
    } else {
        green = 255 * (1 - (t - 0.75) / 0.25);
        blue = 255;
    }
    return RGB(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

bool TQuarexCanvas::XYZLoad(const UnicodeString& fileName, int layer, double zMin, double zMax)
{
    try {
        TXyzPoints points;
        {
            int error = 0;
            TReadingStream file(fileName, error);
            if (!file.IsOpen() || !ReadXyzPoints(file.Stream(), points) || points.Z.empty())
                return false;
        }
        if (zMin == 0 && zMax == 0) {
            const auto [low, high] = std::minmax_element(points.Z.begin(), points.Z.end());
            zMin = *low;
            zMax = *high;
        }
        double cellWidth = 0;
        double cellHeight = 0;
        const bool grid = XyzPointsFormGrid(points, cellWidth, cellHeight);

        // Every shape is built before the first is appended, so running out of memory leaves the canvas as
        // it was instead of half loaded.
        const size_t count = points.Z.size();
        std::vector<std::unique_ptr<TQShape>> built;
        built.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const double z = points.Z[i];
            built.push_back(PointShape(points.X[i], points.Y[i], z, layer, grid, cellWidth, cellHeight,
                                       DepthRampColor(z, zMin, zMax)));
        }
        Shapes.reserve(Shapes.size() + count);
        for (auto& shape : built) {
            shape->Id = NextShapeId++;
            Shapes.push_back(std::move(shape));
            ++ShapeCount;
        }
    } catch (const std::exception& error) {
        NoteCaughtError(error);
        return false;
    }
    Dirty = true;
    WorldExtents();
    return true;
}
