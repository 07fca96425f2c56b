/*
 * Converts a coordinate text file, line by line, with one of twelve numbered members. MemberOf
 * maps a member number to the line form it reads and the step it computes. Prepare builds the
 * datum chain, grid conversion or fitted map once for the whole file. ConvertCoordinateFile then
 * reads batches of lines, splits each batch among threads that fill separate slices through
 * ConvertChunks, and writes the slices in input order to a replacing output that is committed only
 * at the end. Lines that do not read or do not convert leave no record, and the report counts both
 * lines and records.
 */
#include "transform/FileConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>

#include "geodesy/Angles.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"
#include "geodesy/TextRounding.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysUtils.h"
#include "transform/CoordinateLines.h"
#include "transform/GridTextFiles.h"

namespace {

// What a member reads, what it computes and how it writes.
enum class TStep { GeoToEcef, EcefToGeo, GeoToGeo, GeoToGrid, GridToGeo, EcefToEcef, Affine, Similarity };

struct TMember {
    TLineForms Forms;
    TStep Step;
    bool Reverse = false; // members 10 and 12
};

const TLineForms GeographicForms{TCoordinateKind::Geographic, false, false};
const TLineForms TmGeographicForms{TCoordinateKind::Geographic, true, false};
const TLineForms ProjectedForms{TCoordinateKind::Projected, false, false};
const TLineForms EcefForms{TCoordinateKind::Ecef, false, false};

// Members 3 and 4, and 7 and 8, read the same forms and run the same step. Any number outside 1 to
// 12 gives nullopt.
std::optional<TMember> MemberOf(int member)
{
    switch (member) {
    case 1: return TMember{GeographicForms, TStep::GeoToEcef};
    case 2: return TMember{EcefForms, TStep::EcefToGeo};
    case 3:
    case 4: return TMember{GeographicForms, TStep::GeoToGeo};
    case 5: return TMember{TmGeographicForms, TStep::GeoToGrid};
    case 6: return TMember{ProjectedForms, TStep::GridToGeo};
    case 7:
    case 8: return TMember{EcefForms, TStep::EcefToEcef};
    case 9: return TMember{ProjectedForms, TStep::Affine};
    case 10: return TMember{ProjectedForms, TStep::Affine, true};
    case 11: return TMember{ProjectedForms, TStep::Similarity};
    case 12: return TMember{ProjectedForms, TStep::Similarity, true};
    default: return std::nullopt;
    }
}

// The affine map E' = (c1·E + c0) + c2·N, N' = (d1·E + d0) + d2·N.
struct TAffine {
    // For the forward map, the six fit parameters fill c0, c1, c2, d0, d1, d2 in that order.
    long double c0 = 0, c1 = 0, c2 = 0, d0 = 0, d1 = 0, d2 = 0;
};

// The similarity X' = (x·cos θ + y·sin θ)·s + X0, Y' = (−x·sin θ + y·cos θ)·s + Y0 (forward), and its inverse
// with k = 1/s.
struct TSimilarity {
    long double x0 = 0, y0 = 0, cosTheta = 0, sinTheta = 0, scale = 0, inverseScale = 0;
};

// Everything one line needs, prepared once per file.
struct TPrepared {
    TMember Member;
    int DegreeDecimals = 8;
    int DistanceDecimals = 3;
    char Separator = '\t';
    std::optional<TDatumChain> Chain;
    std::optional<TGridConversion> Grid;
    TAffine Affine;
    TSimilarity Similarity;
};

// Refused unless there are exactly `count` texts and each is a finite number; `values` may be left
// partly filled on refusal.
bool ReadFitParameters(const std::vector<String>& texts, std::size_t count, std::vector<long double>& values)
{
    if (texts.size() != count)
        return false;
    values.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (!TryStrToFloat(texts[i], values[i]) || !std::isfinite(values[i]))
            return false;
    return true;
}

// Prepares the member's parameters; the outcome that refuses them otherwise.
std::optional<TConversionOutcome> Prepare(const TFileConversion& conversion, const TMember& member,
                                          TPrepared& prepared)
{
    prepared.Member = member;
    prepared.DegreeDecimals = conversion.DegreeDecimals;
    prepared.DistanceDecimals = conversion.DistanceDecimals;
    // Any separator code other than comma or blank writes a tab.
    prepared.Separator = conversion.SeparatorCode == CommaSeparatorCode   ? ','
                         : conversion.SeparatorCode == BlankSeparatorCode ? ' '
                                                                          : '\t';
    std::vector<long double> v;
    switch (member.Step) {
    case TStep::GeoToEcef:
    case TStep::GeoToGeo:
        prepared.Chain = PrepareGeographicChain(conversion.DatumPair);
        // A missing chain is reported as NoDatums, and the conversion stops before any output is
        // opened.
        return prepared.Chain ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::EcefToGeo:
    case TStep::EcefToEcef:
        prepared.Chain = PrepareEcefChain(conversion.DatumPair);
        return prepared.Chain ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::GeoToGrid:
        prepared.Grid = PrepareGeoToGrid(conversion.DatumPair, conversion.TmParameters, conversion.EllipsoidPair);
        return prepared.Grid ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::GridToGeo:
        prepared.Grid = PrepareGridToGeo(conversion.DatumPair, conversion.TmParameters, conversion.EllipsoidPair);
        return prepared.Grid ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::Affine: {
        if (!ReadFitParameters(conversion.FitParameters, 6, v))
            return TConversionOutcome::NoFitParameters;
        const auto [a0, a1, a2, b0, b1, b2] = std::array<long double, 6>{v[0], v[1], v[2], v[3], v[4], v[5]};
        if (!member.Reverse) {
            prepared.Affine = {a0, a1, a2, b0, b1, b2};
            return std::nullopt;
        }
        // Determinant of the linear part [a1 a2; b1 b2]. E.g. a0 = 10, a1 = 2, a2 = 0, b0 = 20, b1
        // = 0, b2 = 2 give d = 4 and the inverse E = 0.5·E' − 5, N = 0.5·N' − 10.
        const long double d = a1 * b2 - a2 * b1;
        if (d == 0 || !std::isfinite(d))
            return TConversionOutcome::NoFitParameters; // no inverse
        prepared.Affine = {(a2 * b0 - b2 * a0) / d, b2 / d, -a2 / d, (b1 * a0 - a1 * b0) / d, -b1 / d, a1 / d};
        return std::nullopt;
    }
    case TStep::Similarity: {
        if (!ReadFitParameters(conversion.FitParameters, 4, v))
            return TConversionOutcome::NoFitParameters;
        // The fit parameters are x0, y0, the rotation in degrees, and the scale, in that order.
        const long double theta = v[2] * EnginePi / 180;
        // inverseScale stays 0 for the forward map, which never reads it.
        prepared.Similarity = {v[0], v[1], cosl(theta), sinl(theta), v[3], 0};
        if (member.Reverse) {
            if (v[3] == 0)
                return TConversionOutcome::NoFitParameters; // no inverse
            prepared.Similarity.inverseScale = 1 / v[3];
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Appends the fields of a record: ID (when there is one) and the values, separator between, CR LF after.
class TRecord {
public:
    // With no ID, FFirst stays true, so the first value gets no leading separator.
    TRecord(std::string& out, char separator, const TCoordinateLine& line) : FOut(out), FSeparator(separator)
    {
        if (line.HasId) {
            FOut.append(line.Id);
            FFirst = false;
        }
    }
    void Add(long double value, int decimals)
    {
        if (!FFirst)
            FOut += FSeparator;
        FFirst = false;
        AppendFixedText(FOut, value, decimals);
    }
    void End() { FOut += "\r\n"; }

private:
    std::string& FOut;
    char FSeparator;
    bool FFirst = true;
};

// A result the engine writes in the general form, as the window reads it back ("%Lf").
long double Result(long double value)
{
    return GeneralTextValue(value);
}

// Converts one accepted line and appends its record; false when the engine gives no result.
bool ConvertLine(const TPrepared& p, const TCoordinateLine& line, std::string& out)
{
    const int deg = p.DegreeDecimals;
    const int dist = p.DistanceDecimals;
    // The record is appended directly to `out`; on failure it is cut back to this mark, so a
    // failed line leaves no partial text.
    const std::size_t mark = out.size();
    TRecord record(out, p.Separator, line);
    auto fail = [&] {
        out.resize(mark);
        return false;
    };
    switch (p.Member.Step) {
    case TStep::GeoToEcef:
    case TStep::GeoToGeo: {
        // Inputs go through FixedTextValue at the output decimals before they reach the engine.
        const long double lat = FixedTextValue(LineAngle(line, 0), deg);
        const long double lon = FixedTextValue(LineAngle(line, 1), deg);
        const long double h = FixedTextValue(LineHeight(line), dist);
        const TDatumChain& chain = *p.Chain;
        // The point is made geocentric on the source ellipsoid, then carried along the datum
        // chain; no result drops the line.
        const auto ecef = ChainEcef(chain, GeodeticToEcefPoint(lat, lon, h, chain.From.a, chain.From.f));
        if (!ecef)
            return fail();
        if (p.Member.Step == TStep::GeoToEcef) {
            for (long double v : *ecef)
                record.Add(Result(v), dist);
            break;
        }
        // Back to geodetic on the target ellipsoid; the height written is the ellipsoidal height
        // there.
        const auto geographic = EcefToGeodeticPoint((*ecef)[0], (*ecef)[1], (*ecef)[2], chain.To.a, chain.To.f);
        if (!geographic)
            return fail();
        record.Add((*geographic)[0], deg);
        record.Add((*geographic)[1], deg);
        record.Add((*geographic)[2], dist);
        break;
    }
    case TStep::EcefToGeo:
    case TStep::EcefToEcef: {
        const Point3 xyz = {FixedTextValue(line.Numbers[0], dist), FixedTextValue(line.Numbers[1], dist),
                            FixedTextValue(line.Numbers[2], dist)};
        const TDatumChain& chain = *p.Chain;
        const auto ecef = ChainEcef(chain, xyz);
        if (!ecef)
            return fail();
        if (p.Member.Step == TStep::EcefToEcef) {
            for (long double v : *ecef)
                record.Add(Result(v), dist);
            break;
        }
        const auto geographic = EcefToGeodeticPoint((*ecef)[0], (*ecef)[1], (*ecef)[2], chain.To.a, chain.To.f);
        if (!geographic)
            return fail();
        record.Add((*geographic)[0], deg);
        record.Add((*geographic)[1], deg);
        record.Add((*geographic)[2], dist);
        break;
    }
    case TStep::GeoToGrid: {
        const double lat = LineAngle(line, 0);
        const double lon = LineAngle(line, 1);
        // A latitude and longitude both exactly 0 count as no point, so the line is dropped.
        if (lat == 0 && lon == 0)
            return fail();
        const auto grid = GeoToGridPoint(*p.Grid, FixedTextValue(lat, deg), FixedTextValue(lon, deg));
        if (!grid)
            return fail();
        record.Add(Result((*grid)[0]), dist);
        record.Add(Result((*grid)[1]), dist);
        // The height is passed through unchanged.
        record.Add(LineHeight(line), dist);
        break;
    }
    case TStep::GridToGeo: {
        // Easting and northing both 0 count as no point, as in GeoToGrid.
        if (line.Numbers[0] == 0 && line.Numbers[1] == 0)
            return fail();
        const auto geographic = GridToGeoPoint(*p.Grid, FixedTextExtendedValue(line.Numbers[0], dist),
                                               FixedTextExtendedValue(line.Numbers[1], dist));
        if (!geographic)
            return fail();
        record.Add(Result((*geographic)[0]), deg);
        record.Add(Result((*geographic)[1]), deg);
        if (line.HasElevation)
            record.Add(line.Numbers[2], deg);
        break;
    }
    case TStep::Affine: {
        const TAffine& a = p.Affine;
        const long double e = line.Numbers[0];
        const long double n = line.Numbers[1];
        // Elevation, when present, is copied unchanged; the map touches only the plane
        // coordinates.
        record.Add((a.c1 * e + a.c0) + a.c2 * n, dist);
        record.Add((a.d1 * e + a.d0) + a.d2 * n, dist);
        if (line.HasElevation)
            record.Add(line.Numbers[2], dist);
        break;
    }
    case TStep::Similarity: {
        const TSimilarity& s = p.Similarity;
        const long double x = line.Numbers[0];
        const long double y = line.Numbers[1];
        if (!p.Member.Reverse) {
            record.Add((x * s.cosTheta + y * s.sinTheta) * s.scale + s.x0, dist);
            record.Add((-x * s.sinTheta + y * s.cosTheta) * s.scale + s.y0, dist);
        } else {
            // The inverse removes the shift, rotates back by θ and divides by the scale, undoing
            // the forward formula step by step.
            const long double dx = x - s.x0;
            const long double dy = y - s.y0;
            record.Add((dx * s.cosTheta - dy * s.sinTheta) * s.inverseScale, dist);
            record.Add((dx * s.sinTheta + dy * s.cosTheta) * s.inverseScale, dist);
        }
        if (line.HasElevation)
            record.Add(line.Numbers[2], dist);
        break;
    }
    }
    record.End();
    return true;
}

// The records of a run of chunks, and how many.
struct TSlice {
    std::string Text;
    long long Records = 0;
};

void ConvertChunks(const TPrepared& p, const std::string_view* chunks, std::size_t count, TSlice& slice)
{
    slice.Text.clear();
    slice.Records = 0;
    // Room for about 48 bytes per line, so most records append without reallocating.
    slice.Text.reserve(count * 48);
    // One line object is reused for every chunk in this slice.
    TCoordinateLine line;
    for (std::size_t i = 0; i < count; ++i)
        if (ReadCoordinateLine(chunks[i], p.Member.Forms, line) && ConvertLine(p, line, slice.Text))
            ++slice.Records;
}

// A file opened for reading, closed when it goes; a folder is refused like a missing file.
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
FileHandle OpenInput(const String& fileName)
{
    FileHandle file(std::fopen(fileName.c_str(), "r"), &std::fclose);
    struct stat status {};
    // fopen can succeed on a folder, so fstat is checked and a folder closes the handle.
    if (file && (::fstat(::fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode)))
        file.reset();
    return file;
}

// Below this many lines a block is converted on the calling thread alone.
constexpr std::size_t LinesPerThread = 4096;

} // namespace

TConversionReport ConvertCoordinateFile(const TFileConversion& conversion)
{
    TConversionReport report;
    const auto member = MemberOf(conversion.Member);
    TPrepared prepared;
    if (!member) {
        // An unknown member number is reported as NoFitParameters.
        report.Outcome = TConversionOutcome::NoFitParameters;
        return report;
    }
    // The order of checks decides the outcome reported: member, then input, then parameters. The
    // output is opened only after all three pass.
    const FileHandle input = OpenInput(conversion.InputFile);
    if (!input) {
        report.Outcome = TConversionOutcome::CannotOpenInput;
        return report;
    }
    if (const auto refused = Prepare(conversion, *member, prepared)) {
        report.Outcome = *refused;
        return report;
    }
    TReplacingFile output(conversion.OutputFile);
    if (!output.IsOpen()) {
        report.Outcome = TConversionOutcome::CannotCreateOutput;
        return report;
    }

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A Threads value of 0 or below means one thread per core, and at least one.
    const std::size_t threads = conversion.Threads > 0 ? static_cast<std::size_t>(conversion.Threads) : cores;
    TLineChunks chunks(input.get());
    std::vector<std::string_view> batch;
    std::vector<TSlice> slices(threads);
    bool written = true;
    while (written && chunks.NextBatch(batch)) {
        // E.g. 10000 lines with 8 threads give 10000 / 4096 = 2 threads of 5000 lines; 3000 lines
        // give 0, raised to 1, so the calling thread works alone.
        const std::size_t used = std::clamp<std::size_t>(batch.size() / LinesPerThread, 1, threads);
        const std::size_t per = (batch.size() + used - 1) / used;
        std::vector<std::thread> workers;
        for (std::size_t t = 1; t < used; ++t) {
            // The min keeps begin inside the batch when rounding up `per` leaves later slices
            // short, so `count` may be 0.
            const std::size_t begin = std::min(batch.size(), t * per);
            const std::size_t count = std::min(batch.size(), begin + per) - begin;
            workers.emplace_back(ConvertChunks, std::cref(prepared), batch.data() + begin, count, std::ref(slices[t]));
        }
        // Slice 0 is converted on the calling thread while the workers run, and all are joined
        // before anything is written.
        ConvertChunks(prepared, batch.data(), std::min(per, batch.size()), slices[0]);
        for (std::thread& worker : workers)
            worker.join();
        // Slices are written in order, so output records keep the input's line order; the first
        // failed write stops the loop.
        for (std::size_t t = 0; t < used && written; ++t) {
            written = output.Write(slices[t].Text.data(), slices[t].Text.size());
            report.Records += slices[t].Records;
        }
        // Lines counts every input line read, including those that gave no record.
        report.Lines += static_cast<long long>(batch.size());
        if (conversion.Progress)
            conversion.Progress(report.Lines);
    }
    // A read failure, even after some batches were written, reports CannotOpenInput and leaves the
    // output uncommitted.
    if (chunks.Failed()) {
        report.Outcome = TConversionOutcome::CannotOpenInput;
        return report; // the temporary file goes with `output`
    }
    // Commit runs only when every write succeeded; a failure of either reports CannotWriteOutput.
    if (!written || !output.Commit())
        report.Outcome = TConversionOutcome::CannotWriteOutput;
    return report;
}
