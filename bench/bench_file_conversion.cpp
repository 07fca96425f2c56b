// Direct conversion of a large geographic file on WGS-84 through a seven-parameter shift to a local datum and
// its Transverse Mercator grid (the TM tab's file converter, 3 decimals), against PROJ's cs2cs writing 3
// decimals from the same points, the two alternating in one run; medians and their ratio (goals: at least 20
// times faster than cs2cs on 8 quiet cores, 4 times on a busy machine, 4 times on one core: run it under
// `taskset -c 0` for that), then every record against PROJ (goal: within 1 mm) and against what the window's
// single-point conversion writes for that point (goal: identical). Between them, the threads' scaling: the
// wall and processor time of 1, 2, 4 ... threads and one per core, the cores they keep busy and the processor
// time a point beside one thread's.
//
// Run: build/bench/bench_file_conversion [lines] [rounds]    (1,000,000 and 3 by default)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PeerRounds.h"
#include "geodesy/AngleReading.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/os/UsableCores.h"
#include "transformcore/FileConverter.h"
#include "transform/GridTextFiles.h"

namespace {

// WGS-84, then the local datum on the International ellipsoid with its seven parameters to WGS-84 in the
// coordinate frame convention; cs2cs's +towgs84 takes the position-vector convention: the rotations with the
// opposite sign. The projection is on the local ellipsoid.
const String WgsToLocal = "6378137 0.00335281066474748 0 0 0 0 0 0 0 "
                          "6378388 0.00336700336700337 -1.2 0.3 -0.5 0.8 -84 -107 -120";
const String LocalEllipsoids = "6378388 0.00336700336700337 6378137 0.00335281066474748";
const String Tm27 = "27 0 0.9996 500000 0";
const char* const Cs2cs = "cs2cs -f %.3f +proj=longlat +datum=WGS84 +to +proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 "
                          "+x_0=500000 +y_0=0 +a=6378388 +rf=297 +towgs84=-84,-107,-120,-0.3,0.5,-0.8,-1.2";

struct TFilePoint {
    std::string lat, lon; // as written in the file
};

// Goal of the ratio for the machine as it is: 4 on one core, 20 on eight quiet ones, 4 when busy.
double Goal(int cores, double load)
{
    if (cores == 1)
        return 4;
    return load < cores / 4.0 ? 20 : 4;
}

// The threads' scaling: 1, 2, 4 ... threads and one per core, in alternating rounds, each the wall time and
// the processor time of the whole conversion (medians). Processor seconds over wall seconds is the number of
// cores kept busy; on a machine too busy to show the speed of all cores, the processor time a point beyond
// one thread's says how well the threads would use them.
void PrintThreadScaling(const TFileConversion& conversion, long lines, int rounds)
{
    std::vector<int> threadCounts;
    for (int n = 1; n < static_cast<int>(UsableCores()); n *= 2)
        threadCounts.push_back(n);
    threadCounts.push_back(static_cast<int>(UsableCores()));
    std::vector<std::vector<double>> wall(threadCounts.size()), cpu(threadCounts.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < threadCounts.size(); ++i) {
            TFileConversion threaded = conversion;
            threaded.Threads = threadCounts[i];
            const double cpuBefore = bench::CpuSeconds();
            const auto start = bench::Clock::now();
            ConvertCoordinateFile(threaded);
            wall[i].push_back(bench::SecondsSince(start));
            cpu[i].push_back(bench::CpuSeconds() - cpuBefore);
        }
    std::printf("threads' scaling, medians of %d rounds (%s):\n", rounds, bench::LoadText().c_str());
    std::vector<double> perPoint(threadCounts.size());
    for (std::size_t i = 0; i < threadCounts.size(); ++i) {
        const double seconds = bench::Median(wall[i]);
        const double processor = bench::Median(cpu[i]);
        perPoint[i] = processor / static_cast<double>(lines) * 1e9;
        std::printf("  %2d threads: %.3f s, processor %.3f s (%.0f ns a point), %.1f cores busy, %.2f times one "
                    "thread's speed\n",
                    threadCounts[i], seconds, processor, perPoint[i], processor / seconds,
                    bench::Median(wall[0]) / seconds);
    }
    std::printf("processor time a point: %.0f ns with 1 thread, %.0f ns with %zu: %.2f of one thread's\n",
                perPoint.front(), perPoint.back(), UsableCores(), perPoint.back() / perPoint.front());
}

} // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xqm-bench-file-conversion";
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "points.txt").string();
    const std::string output = (folder / "grid.txt").string();
    const std::string projInput = (folder / "cs2cs-in.txt").string();
    const std::string projOutput = (folder / "cs2cs-out.txt").string();

    // Points within 3 degrees of the central meridian, degrees with 8 decimals as a survey file holds them; the
    // same points for cs2cs, longitude first, at height 0 as the grid conversion takes them through the datum.
    std::vector<TFilePoint> points;
    points.reserve(static_cast<std::size_t>(lines));
    {
        std::mt19937_64 random(1000000);
        std::uniform_real_distribution<double> latitude(35, 42), offset(-3, 3), height(0, 500);
        std::FILE* file = std::fopen(input.c_str(), "w");
        std::FILE* proj = std::fopen(projInput.c_str(), "w");
        if (!file || !proj)
            return 1;
        char lat[32], lon[32];
        for (long i = 0; i < lines; ++i) {
            std::snprintf(lat, sizeof lat, "%.8f", latitude(random));
            std::snprintf(lon, sizeof lon, "%.8f", 27 + offset(random));
            std::fprintf(file, "P%ld %s %s %.3f\n", i, lat, lon, height(random));
            std::fprintf(proj, "%s %s 0\n", lon, lat);
            points.push_back({lat, lon});
        }
        std::fclose(file);
        std::fclose(proj);
    }

    TFileConversion conversion;
    conversion.Member = 5;
    conversion.InputFile = input;
    conversion.OutputFile = output;
    conversion.DatumPair = WgsToLocal;
    conversion.EllipsoidPair = LocalEllipsoids;
    conversion.TmParameters = Tm27;
    conversion.SeparatorCode = BlankSeparatorCode;
    conversion.DistanceDecimals = 3;
    std::printf("%ld lines; cores used %zu of %ld\n", lines, UsableCores(), sysconf(_SC_NPROCESSORS_ONLN));
    const bench::TComparison comparison = bench::Compare(
        rounds,
        [&] {
            return bench::OurRun([] {}, [&] {
                const TConversionReport report = ConvertCoordinateFile(conversion);
                return report.Outcome == TConversionOutcome::Converted && report.Records == lines;
            });
        },
        {"sh", "-c", std::string(Cs2cs) + " " + projInput + " > " + projOutput});
    bench::PrintComparison("converter", "cs2cs", rounds, comparison,
                           static_cast<double>(std::filesystem::file_size(input)));
    if (!comparison.Ok) {
        std::fprintf(stderr, "a run failed (cs2cs is in proj-bin)\n");
        return 1;
    }

    PrintThreadScaling(conversion, lines, rounds);

    // Every record against PROJ and against the single-point conversion's texts for the same point.
    std::ifstream ours(output), theirs(projOutput);
    double largest = 0;
    long differing = 0;
    std::string record, id, e, n, h;
    for (long i = 0; i < lines; ++i) {
        std::getline(ours, record);
        if (!record.empty() && record.back() == '\r')
            record.pop_back();
        std::istringstream fields(record);
        fields >> id >> e >> n >> h;
        double pe = 0, pn = 0, pz = 0;
        theirs >> pe >> pn >> pz;
        largest = std::max({largest, std::fabs(std::stod(e) - pe), std::fabs(std::stod(n) - pn)});
        // The single-point conversion: the angles through the angle reader in the general form, GeoToGrid, read back
        // with "%Lf" and written with the metre decimals.
        const TFilePoint& p = points[static_cast<std::size_t>(i)];
        const String text = GeneralText(ReadAngleText(p.lat, AngleAxis::Latitude).Degrees) + " " +
                            GeneralText(ReadAngleText(p.lon, AngleAxis::Longitude).Degrees);
        std::array<long double, 2> grid{};
        ReadAllNumbers(GeoToGrid(text, WgsToLocal, Tm27, LocalEllipsoids), grid, NumberWidth::Extended);
        if (e != FixedText(grid[0], 3) || n != FixedText(grid[1], 3)) {
            if (++differing <= 5)
                std::fprintf(stderr, "record %ld: %s %s, single point %s %s\n", i, e.c_str(), n.c_str(),
                             FixedText(grid[0], 3).c_str(), FixedText(grid[1], 3).c_str());
        }
    }
    double load = 0;
    getloadavg(&load, 1);
    const double goal = Goal(static_cast<int>(UsableCores()), load);
    std::printf("converter %.2f times faster than cs2cs; goal for these cores and %s: %.1f times\n",
                comparison.PeerSeconds / comparison.OurSeconds, bench::LoadText().c_str(), goal);
    std::printf("largest difference to PROJ  %.6f m (goal <= 0.001; PROJ writes 3 decimals too)\n", largest);
    std::printf("records unlike single point %ld (goal 0)\n", differing);
    std::filesystem::remove_all(folder);
    return comparison.PeerSeconds / comparison.OurSeconds >= goal && largest <= 0.0015 && differing == 0 ? 0 : 2;
}
