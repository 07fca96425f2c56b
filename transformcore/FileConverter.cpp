#include "transformcore/FileConverter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/stat.h>

#include "geodesy/Angles.h"
#include "geodesy/NumberText.h"
#include "geodesy/PointChains.h"
#include "geodesy/TextRounding.h"
#include "geodesy/ZoneWidth.h"
#include "platform/os/UsableCores.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/CoordinateLines.h"
#include "transformcore/FieldSeparators.h"
#include "transformcore/LoadCounts.h"

namespace {

// What a member reads, what it computes and how it writes.
enum class TStep { GeoToEcef, EcefToGeo, GeoToGeo, GeoToGrid, GridToGeo, EcefToEcef, Affine, Similarity };

struct TMember {
    TLineForms Forms;
    TStep Step;
    bool Reverse = false; // members 10 and 12
};

// A geographic line may leave its height out, as in a grid load; the members that need one refuse the point.
const TLineForms GeographicForms{TCoordinateKind::Geographic, true};
const TLineForms ProjectedForms{TCoordinateKind::Projected};
const TLineForms EcefForms{TCoordinateKind::Ecef};

std::optional<TMember> MemberOf(int member)
{
    switch (member) {
    case 1: return TMember{GeographicForms, TStep::GeoToEcef};
    case 2: return TMember{EcefForms, TStep::EcefToGeo};
    case 3:
    case 4: return TMember{GeographicForms, TStep::GeoToGeo};
    case 5: return TMember{GeographicForms, TStep::GeoToGrid};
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
    long double c0 = 0, c1 = 0, c2 = 0, d0 = 0, d1 = 0, d2 = 0;
};

// The similarity X' = (x·cos θ + y·sin θ)·s + X0, Y' = (−x·sin θ + y·cos θ)·s + Y0 (forward), and its inverse
// with k = 1/s.
struct TSimilarity {
    long double x0 = 0, y0 = 0, cosTheta = 0, sinTheta = 0, scale = 0, inverseScale = 0;
};

// Everything one line needs, prepared once per file.
struct TPrepared {
    TMember Member; // its forms settle the lines that read two ways when the file is converted again
    int DegreeDecimals = 8;
    int DistanceDecimals = 3;
    char Separator = '\t';
    double CentralMeridian = 0; // degrees, TM members
    std::optional<TDatumChain> Chain;
    std::optional<TGridConversion> Grid;
    TAffine Affine;
    TSimilarity Similarity;
};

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
    prepared.Separator = conversion.SeparatorCode == CommaSeparatorCode   ? ','
                         : conversion.SeparatorCode == BlankSeparatorCode ? ' '
                                                                          : '\t';
    std::vector<long double> v;
    switch (member.Step) {
    case TStep::GeoToEcef:
    case TStep::GeoToGeo:
        prepared.Chain = PrepareGeographicChain(conversion.DatumPair);
        return prepared.Chain ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::EcefToGeo:
    case TStep::EcefToEcef:
        prepared.Chain = PrepareEcefChain(conversion.DatumPair);
        return prepared.Chain ? std::nullopt : std::optional(TConversionOutcome::NoDatums);
    case TStep::GeoToGrid:
    case TStep::GridToGeo:
        prepared.Grid = member.Step == TStep::GeoToGrid
                            ? PrepareGeoToGrid(conversion.DatumPair, conversion.TmParameters, conversion.EllipsoidPair)
                            : PrepareGridToGeo(conversion.DatumPair, conversion.TmParameters, conversion.EllipsoidPair);
        if (!prepared.Grid)
            return TConversionOutcome::NoDatums;
        prepared.CentralMeridian = static_cast<double>(RadiansToDegrees(prepared.Grid->Projection.Lambda0));
        return std::nullopt;
    case TStep::Affine: {
        if (!ReadFitParameters(conversion.FitParameters, 6, v))
            return TConversionOutcome::NoFitParameters;
        const auto [a0, a1, a2, b0, b1, b2] = std::array<long double, 6>{v[0], v[1], v[2], v[3], v[4], v[5]};
        if (!member.Reverse) {
            prepared.Affine = {a0, a1, a2, b0, b1, b2};
            return std::nullopt;
        }
        const long double d = a1 * b2 - a2 * b1;
        if (d == 0 || !std::isfinite(d))
            return TConversionOutcome::NoFitParameters; // no inverse
        prepared.Affine = {(a2 * b0 - b2 * a0) / d, b2 / d, -a2 / d, (b1 * a0 - a1 * b0) / d, -b1 / d, a1 / d};
        return std::nullopt;
    }
    case TStep::Similarity: {
        if (!ReadFitParameters(conversion.FitParameters, 4, v))
            return TConversionOutcome::NoFitParameters;
        const long double theta = v[2] * EnginePi / 180;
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
    TRecord(std::string& out, char separator, const TCoordinateLine& line) : FOut(out), FSeparator(separator)
    {
        if (line.HasId) {
            FOut.append(line.Id);
            FFirst = false;
        }
    }
    void Add(long double value, int decimals)
    {
        Separate();
        AppendFixedText(FOut, value, decimals);
    }
    // An engine result, as the window reads it back ("%Lf") and writes it.
    void AddResult(long double value, int decimals)
    {
        Separate();
        AppendGeneralFixedText(FOut, value, decimals);
    }
    void End() { FOut += "\r\n"; }

private:
    void Separate()
    {
        if (!FFirst)
            FOut += FSeparator;
        FFirst = false;
    }

    std::string& FOut;
    char FSeparator;
    bool FFirst = true;
};

// What one block's lines gave.
struct TBlockCounts {
    long long Records = 0;
    long long Blank = 0;
    long long FirstSkippedLine = 0;
    long long BeyondSeriesWidth = 0;
    TLineFindings Findings;
    TLineWays Ways;
};

// Appends a datum chain's result: X, Y, Z, or latitude, longitude and height on the chain's target ellipsoid.
// False when the engine gives no result.
bool AddChainResult(const TPrepared& p, const std::optional<Point3>& ecef, bool geographic, TRecord& record)
{
    if (!ecef)
        return false;
    if (!geographic) {
        for (long double v : *ecef)
            record.AddResult(v, p.DistanceDecimals);
        return true;
    }
    const TDatumChain& chain = *p.Chain;
    const auto result = EcefToGeodeticPoint((*ecef)[0], (*ecef)[1], (*ecef)[2], chain.To.a, chain.To.f);
    if (!result)
        return false;
    record.Add((*result)[0], p.DegreeDecimals);
    record.Add((*result)[1], p.DegreeDecimals);
    record.Add((*result)[2], p.DistanceDecimals);
    return true;
}

// Why a point of 0, 0 gives no record, in the words of the grid conversions.
const char* const EmptyGeographicRow = "latitude and longitude 0 0 are taken for an empty row";
const char* const EmptyGridRow = "easting and northing 0 0 are taken for an empty row";
// The geodetic chains give no point only on the polar axis, where a geographic position has no longitude.
const char* const NotConverted = "the point could not be converted: it lies on or next to the polar axis, where it "
                                 "has no geographic position";

// Converts one accepted line and appends its record; false, with `reason`, when it gives none.
bool ConvertLine(const TPrepared& p, const TCoordinateLine& line, std::string& out, TBlockCounts& counts,
                 const char*& reason)
{
    const int deg = p.DegreeDecimals;
    const int dist = p.DistanceDecimals;
    const std::size_t mark = out.size();
    TRecord record(out, p.Separator, line);
    auto fail = [&](const char* why = NotConverted) {
        out.resize(mark);
        reason = why;
        return false;
    };
    switch (p.Member.Step) {
    case TStep::GeoToEcef:
    case TStep::GeoToGeo:
    case TStep::EcefToGeo:
    case TStep::EcefToEcef: {
        const TDatumChain& chain = *p.Chain;
        const bool geographicInput = p.Member.Step == TStep::GeoToEcef || p.Member.Step == TStep::GeoToGeo;
        if (geographicInput && !line.HasElevation)
            return fail(NoHeightReason);
        const Point3 ecef =
            geographicInput
                ? GeodeticToEcefPoint(line.Angles[0], line.Angles[1], LineHeight(line), chain.From.a,
                                      chain.From.f)
                : Point3{line.Numbers[0], line.Numbers[1], line.Numbers[2]};
        const bool geographicOutput = p.Member.Step == TStep::GeoToGeo || p.Member.Step == TStep::EcefToGeo;
        if (!AddChainResult(p, ChainEcef(chain, ecef), geographicOutput, record))
            return fail();
        break;
    }
    case TStep::GeoToGrid: {
        const double lat = line.Angles[0];
        const double lon = line.Angles[1];
        if (lat == 0 && lon == 0)
            return fail(EmptyGeographicRow);
        const auto grid = GeoToGridPoint(*p.Grid, lat, lon);
        if (!grid)
            return fail();
        counts.BeyondSeriesWidth += BeyondTmSeriesWidth(lon, p.CentralMeridian) ? 1 : 0;
        record.AddResult((*grid)[0], dist);
        record.AddResult((*grid)[1], dist);
        if (line.HasElevation)
            record.Add(LineHeight(line), dist);
        break;
    }
    case TStep::GridToGeo: {
        if (line.Numbers[0] == 0 && line.Numbers[1] == 0)
            return fail(EmptyGridRow);
        const auto geographic = GridToGeoPoint(*p.Grid, line.Numbers[0], line.Numbers[1]);
        if (!geographic)
            return fail();
        counts.BeyondSeriesWidth +=
            BeyondTmSeriesWidth(static_cast<double>((*geographic)[1]), p.CentralMeridian) ? 1 : 0;
        record.AddResult((*geographic)[0], deg);
        record.AddResult((*geographic)[1], deg);
        if (line.HasElevation)
            record.Add(line.Numbers[2], deg);
        break;
    }
    case TStep::Affine: {
        const TAffine& a = p.Affine;
        const long double e = line.Numbers[0];
        const long double n = line.Numbers[1];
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

// One block of the input on its way through the pipeline: its bytes, its lines, then its records and what its
// lines gave, their numbers counted from 1 within the block.
struct TBlock {
    enum class TState { Free, Read, Converting, Converted };
    TState State = TState::Free;
    std::unique_ptr<char[]> Bytes;
    std::size_t Size = 0;
    std::vector<std::string_view> Lines; // into Bytes
    std::string Records;
    TBlockCounts Counts;
};

void ConvertBlock(const TPrepared& p, TBlock& block)
{
    block.Lines.clear();
    SplitLineChunks(std::string_view(block.Bytes.get(), block.Size), block.Lines);
    block.Records.clear();
    block.Records.reserve(block.Lines.size() * 48);
    block.Counts = {};
    TLineFindings& findings = block.Counts.Findings;
    TCoordinateLine line;
    String reason;
    for (std::size_t i = 0; i < block.Lines.size(); ++i) {
        const long long number = static_cast<long long>(i) + 1;
        if (findings.DecimalCommaLine == 0 && LooksLikeDecimalCommas(block.Lines[i]))
            findings.NoteDecimalCommas(number);
        const TLineRead read = ReadCoordinateLine(block.Lines[i], p.Member.Forms, line, &reason);
        block.Counts.Ways.Count(read, line);
        switch (read) {
        case TLineRead::Point: {
            const char* failure = nullptr;
            if (ConvertLine(p, line, block.Records, block.Counts, failure)) {
                ++block.Counts.Records;
                continue;
            }
            findings.Refuse(number, failure);
            break;
        }
        case TLineRead::NotGeographical:
            findings.NoteNotGeographical(number, reason);
            break;
        case TLineRead::Refused:
        case TLineRead::TwoWays:
            findings.Refuse(number, reason);
            break;
        case TLineRead::Title:
            break;
        case TLineRead::Blank:
            ++block.Counts.Blank;
            continue;
        }
        if (block.Counts.FirstSkippedLine == 0)
            block.Counts.FirstSkippedLine = number;
    }
}

// Bytes read per block: a thousand lines or two, which with its records stays within a core's own cache.
constexpr std::size_t BlockBytes = 1 << 16;
// Blocks in flight per thread: while one thread is held up (preempted on a busy machine) the others convert
// that many blocks each before they wait for it.
constexpr std::size_t BlocksPerThread = 8;
// Bytes written between the syncs that keep the final one short.
constexpr long long SyncBytes = 1 << 20;

// The pipeline of one conversion around a ring of blocks: a reader that only reads (whole chunks, no more, ahead
// of the converters as far as the ring allows), converting threads that each take the next block read, cut and
// convert it on their own; the thread whose block is the next one due writes it and whatever follows it
// converted, while the others go on. The calling thread reports progress and syncs what is written, so that the
// file's final sync has only the last part to wait for.
class TPipeline {
public:
    TPipeline(const TPrepared& prepared, std::FILE* input, TReplacingFile& output, std::size_t threads)
        : FPrepared(prepared), FInput(input, BlockBytes), FOutput(output), FBlocks(BlocksPerThread * (threads + 1))
    {
        FThreads.emplace_back([this] { Read(); });
        for (std::size_t i = 0; i < threads; ++i)
            FThreads.emplace_back([this] { Convert(); });
    }
    ~TPipeline()
    {
        Stop();
        for (std::thread& thread : FThreads)
            thread.join();
    }
    TPipeline(const TPipeline&) = delete;
    TPipeline& operator=(const TPipeline&) = delete;

    // Waits until every block is written or the pipeline stopped, calling `progress` every few hundredths of a
    // second with the lines written (its false stops the pipeline) and syncing what is written as it grows.
    void Run(const std::function<bool(long long)>& progress)
    {
        const auto interval = std::chrono::milliseconds(40);
        auto nextReport = std::chrono::steady_clock::now() + interval;
        std::unique_lock lock(FMutex);
        for (;;) {
            FCaller.wait_until(lock, nextReport, [&] { return DoneLocked() || SyncDueLocked(); });
            if (DoneLocked())
                return;
            const long long lines = FReport.Lines;
            const long long written = FBytesWritten;
            const bool sync = SyncDueLocked();
            const bool report = std::chrono::steady_clock::now() >= nextReport;
            lock.unlock();
            const bool goOn = !report || !progress || progress(lines);
            errno = 0;
            const bool synced = !sync || FOutput.SyncWritten();
            const int error = errno;
            lock.lock();
            if (report)
                nextReport = std::chrono::steady_clock::now() + interval;
            if (!synced)
                StopLocked(TConversionOutcome::CannotWriteOutput, error != 0 ? error : EIO);
            else if (sync)
                FBytesSynced = written;
            if (!goOn)
                StopLocked(TConversionOutcome::Stopped, 0);
        }
    }

    // The report when the pipeline is done: counts, and the outcome of a failure or a stop.
    TConversionReport Report() const
    {
        std::lock_guard lock(FMutex);
        return FReport;
    }
    // How the lines read, when the pipeline is done.
    TLineWays Ways() const
    {
        std::lock_guard lock(FMutex);
        return FWays;
    }

private:
    void Stop()
    {
        std::lock_guard lock(FMutex);
        StopLocked(TConversionOutcome::Stopped, 0);
    }

    bool DoneLocked() const { return FStopped || (FReadDone && FNextToWrite == FBlocksRead); }
    bool SyncDueLocked() const { return FBytesWritten - FBytesSynced >= SyncBytes; }

    // Ends the pipeline with `outcome` unless it ended already.
    void StopLocked(TConversionOutcome outcome, int error)
    {
        if (!DoneLocked()) {
            FReport.Outcome = outcome;
            FReport.Error = error;
        }
        FStopped = true;
        FRead.notify_all();
        FFreed.notify_all();
        FCaller.notify_all();
    }

    TBlock& At(long long sequence) { return FBlocks[static_cast<std::size_t>(sequence) % FBlocks.size()]; }

    void Read()
    {
        for (long long sequence = 0;; ++sequence) {
            TBlock& block = At(sequence);
            {
                std::unique_lock lock(FMutex);
                FFreed.wait(lock, [&] { return FStopped || block.State == TBlock::TState::Free; });
                if (FStopped)
                    return;
            }
            // The block is this thread's until it is marked read.
            errno = 0;
            block.Size = FInput.Next(block.Bytes);
            const int error = errno;
            std::lock_guard lock(FMutex);
            if (block.Size == 0) {
                if (FInput.Failed())
                    StopLocked(TConversionOutcome::CannotReadInput, error != 0 ? error : EIO);
                FBlocksRead = sequence;
                FReadDone = true;
                FRead.notify_all();
                if (DoneLocked())
                    FCaller.notify_all();
                return;
            }
            block.State = TBlock::TState::Read;
            FRead.notify_one();
        }
    }

    void Convert()
    {
        for (;;) {
            long long sequence = 0;
            {
                std::unique_lock lock(FMutex);
                FRead.wait(lock, [&] {
                    return FStopped || At(FNextToConvert).State == TBlock::TState::Read ||
                           (FReadDone && FNextToConvert >= FBlocksRead);
                });
                if (FStopped || At(FNextToConvert).State != TBlock::TState::Read)
                    return;
                sequence = FNextToConvert++;
                At(sequence).State = TBlock::TState::Converting;
            }
            ConvertBlock(FPrepared, At(sequence));
            Publish(sequence);
        }
    }

    // Marks the block converted; when it is the next one due and no thread is writing, writes it and the
    // converted blocks after it.
    void Publish(long long sequence)
    {
        std::unique_lock lock(FMutex);
        At(sequence).State = TBlock::TState::Converted;
        if (FWriting || sequence != FNextToWrite)
            return;
        FWriting = true;
        while (!FStopped && At(FNextToWrite).State == TBlock::TState::Converted) {
            TBlock& block = At(FNextToWrite);
            lock.unlock();
            errno = 0;
            const bool written = FOutput.Write(block.Records.data(), block.Records.size());
            const int error = errno;
            lock.lock();
            if (!written) {
                StopLocked(TConversionOutcome::CannotWriteOutput, error != 0 ? error : EIO);
                break;
            }
            Account(block);
            block.State = TBlock::TState::Free;
            ++FNextToWrite;
            FFreed.notify_one();
        }
        FWriting = false;
        if (DoneLocked())
            FCaller.notify_all();
    }

    // Adds a written block's counts to the report, its line numbers after those of the blocks before it.
    void Account(const TBlock& block)
    {
        const long long before = FReport.Lines;
        const long long lines = static_cast<long long>(block.Lines.size());
        FReport.Lines += lines;
        FReport.Records += block.Counts.Records;
        FReport.Blank += block.Counts.Blank;
        FReport.Skipped += lines - block.Counts.Records - block.Counts.Blank;
        FReport.BeyondSeriesWidth += block.Counts.BeyondSeriesWidth;
        if (FReport.FirstSkippedLine == 0 && block.Counts.FirstSkippedLine != 0)
            FReport.FirstSkippedLine = before + block.Counts.FirstSkippedLine;
        FReport.Findings.Append(block.Counts.Findings, before);
        FWays.Add(block.Counts.Ways);
        FBytesWritten += static_cast<long long>(block.Records.size());
        if (SyncDueLocked())
            FCaller.notify_all();
    }

    const TPrepared& FPrepared;
    TLineBlocks FInput; // the reader's
    TReplacingFile& FOutput; // written by the thread that writes (FWriting), synced by the calling thread
    std::vector<TBlock> FBlocks;
    std::vector<std::thread> FThreads;

    mutable std::mutex FMutex;
    std::condition_variable FRead;   // a block was read, or the reading or the pipeline ended
    std::condition_variable FFreed;  // a block was written, or the pipeline stopped
    std::condition_variable FCaller; // the pipeline is done, or a sync is due
    bool FStopped = false;
    bool FReadDone = false;
    long long FNextToConvert = 0;
    long long FBlocksRead = 0;    // when FReadDone: the number of blocks read
    long long FNextToWrite = 0;
    bool FWriting = false;
    long long FBytesWritten = 0;
    long long FBytesSynced = 0;
    TConversionReport FReport;
    TLineWays FWays;
};

String Quoted(const String& path)
{
    return "\"" + path + "\"";
}

} // namespace

TConversionReport ConvertCoordinateFile(const TFileConversion& conversion)
{
    TConversionReport report;
    const auto member = MemberOf(conversion.Member);
    TPrepared prepared;
    if (!member) {
        report.Outcome = TConversionOutcome::NoFitParameters;
        return report;
    }
    const TReadingFile input = OpenReadingFile(conversion.InputFile, report.Error);
    if (!input) {
        report.Outcome = TConversionOutcome::CannotOpenInput;
        return report;
    }
    if (const auto refused = Prepare(conversion, *member, prepared)) {
        report.Outcome = *refused;
        return report;
    }
    // No more threads than blocks to convert.
    struct stat status {};
    const auto blocks = ::fstat(::fileno(input.get()), &status) == 0
                            ? static_cast<std::size_t>(status.st_size) / BlockBytes + 1
                            : UsableCores();
    const std::size_t converters =
        conversion.Threads > 0 ? static_cast<std::size_t>(conversion.Threads) : std::min(UsableCores(), blocks);
    std::optional<TReplacingFile> output;
    // A file whose lines that read two ways are settled by its other lines is converted once more, that way.
    TLineWays fileWays;
    for (bool again = true; again;) {
        again = false;
        errno = 0;
        output.emplace(conversion.OutputFile);
        if (!output->IsOpen()) {
            report.Outcome = TConversionOutcome::CannotCreateOutput;
            report.Error = errno != 0 ? errno : EIO;
            return report;
        }
        TPipeline pipeline(prepared, input.get(), *output, converters);
        pipeline.Run(conversion.Progress);
        report = pipeline.Report();
        if (report.Outcome == TConversionOutcome::Converted && !prepared.Member.Forms.File &&
            pipeline.Ways().SettlesAny()) {
            fileWays = pipeline.Ways();
            prepared.Member.Forms.File = &fileWays;
            std::rewind(input.get());
            again = true;
        }
    }
    if (report.Outcome != TConversionOutcome::Converted)
        return report; // the temporary file goes with `output`
    if (conversion.Progress && !conversion.Progress(report.Lines)) {
        report.Outcome = TConversionOutcome::Stopped;
        return report;
    }
    errno = 0;
    if (!output->Commit()) {
        report.Outcome = TConversionOutcome::CannotWriteOutput;
        report.Error = errno != 0 ? errno : EIO;
    }
    return report;
}

String ConversionFailureMessage(const TFileConversion& conversion, const TConversionReport& report)
{
    const String reason = report.Error != 0 ? String(": ") + SysErrorMessage(report.Error) : String();
    switch (report.Outcome) {
    case TConversionOutcome::CannotOpenInput:
        return "Cannot open input file " + Quoted(conversion.InputFile) + reason;
    case TConversionOutcome::CannotReadInput:
        return "Cannot read input file " + Quoted(conversion.InputFile) + reason;
    case TConversionOutcome::CannotCreateOutput:
        return "Cannot create output file " + Quoted(conversion.OutputFile) + reason;
    case TConversionOutcome::CannotWriteOutput:
        return "Cannot write output file " + Quoted(conversion.OutputFile) + reason;
    case TConversionOutcome::NoFitParameters:
        return "Please first calculate the transformation parameters.";
    case TConversionOutcome::NoDatums:
        return "Please first select a defined datum in both panels.";
    case TConversionOutcome::Converted:
    case TConversionOutcome::Stopped:
        break;
    }
    return {};
}

String ConversionCountsText(const TConversionReport& report)
{
    String text = CountOf(report.Lines, "line") + " read: " + std::to_string(report.Records) + " converted, "
                  + std::to_string(report.Skipped) + " skipped";
    if (report.FirstSkippedLine > 0)
        text += " (the first is line " + std::to_string(report.FirstSkippedLine) + ")";
    if (report.Blank > 0)
        text += ", " + std::to_string(report.Blank) + " blank";
    text += ".";
    if (report.BeyondSeriesWidth > 0)
        text += " " + CountOf(report.BeyondSeriesWidth, "point") + (report.BeyondSeriesWidth == 1 ? " lies" : " lie") +
                " more than "
                + std::to_string(static_cast<int>(TmSeriesHalfWidthDegrees))
                + " degrees of longitude from the central meridian, where the projection is not accurate.";
    return text;
}

String ConversionMessageText(const TConversionReport& report)
{
    String text = ConversionCountsText(report);
    for (const String& warning : report.Findings.Warnings())
        text += "\n" + warning;
    return text;
}
