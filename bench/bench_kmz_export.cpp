// KMZ export of a grid's points (the "KMZ" buttons), against GDAL writing the same points as KML followed by
// `zip` packing it, the two alternating in one run: medians of their wall times and peak memory (goals: faster
// than ogr2ogr plus zip, and under 100 MiB whatever the count of points). The rows are made from their number
// as the export asks for them, so the export's memory is its own.
//
// Run: build/bench/bench_kmz_export [points] [rounds]    (1,000,000 and 3 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/PeerRounds.h"
#include "platform/os/UsableCores.h"
#include "transformcore/KmzExport.h"

namespace {

// `units` hundred-millionths as a text with eight decimals, made with integer arithmetic alone, so that
// making the rows costs little beside the export.
std::string Fixed8(long long units)
{
    std::string fraction = std::to_string(units % 100000000);
    return std::to_string(units / 100000000) + "." + std::string(8 - fraction.size(), '0') + fraction;
}

// Row `row`: name, latitude and longitude in decimal degrees with eight decimals, height in metres.
TGridPointTexts Row(long long row)
{
    return {"P" + std::to_string(row), Fixed8(3600000000LL + row % 600000 * 1000),
            Fixed8(2600000000LL + row % 700001 * 1000), std::to_string(row % 5000) + ".5"};
}

} // namespace

int main(int argc, char** argv)
{
    const long long points = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xqm-bench-kmz-export";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string csv = (folder / "points.csv").string();
    {
        std::FILE* file = std::fopen(csv.c_str(), "w");
        if (!file)
            return 1;
        std::fprintf(file, "Name,lat,lon,height\n");
        for (long long i = 0; i < points; ++i) {
            const TGridPointTexts row = Row(i);
            std::fprintf(file, "%s,%s,%s,%s\n", row.Name.c_str(), row.Latitude.c_str(), row.Longitude.c_str(),
                         row.Height.c_str());
        }
        std::fclose(file);
    }
    const std::string ours = (folder / "ours.txt").string();
    const std::string kml = (folder / "gdal.kml").string();
    const std::string kmz = (folder / "gdal.kmz").string();
    // GDAL's KML driver from the same points (as a CSV layer), then the archive as zip makes it.
    const std::string peer = "rm -f " + kml + " " + kmz + " && ogr2ogr -f KML " + kml + " " + csv +
                             " -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo Z_POSSIBLE_NAMES=height "
                             "-oo KEEP_GEOM_COLUMNS=NO -a_srs EPSG:4326 -dsco NameField=Name"
                             " && zip -q -j " + kmz + " " + kml;
    std::printf("%lld points; cores used %zu of %ld\n", points, UsableCores(), sysconf(_SC_NPROCESSORS_ONLN));
    const bench::TComparison comparison = bench::Compare(
        rounds,
        [&] {
            return bench::OurRun([] {}, [&] {
                const TGridPointSource source = [&](long long row, TGridPointTexts& texts) {
                    if (row >= points)
                        return false;
                    texts = Row(row);
                    return true;
                };
                const TKmzExportResult result = ExportPointsToKmz(source, ours);
                return result.Outcome == TKmzOutcome::Written && result.Points == points;
            });
        },
        {"sh", "-c", peer});
    bench::PrintComparison("KMZ export", "ogr2ogr + zip", rounds, comparison,
                           static_cast<double>(std::filesystem::file_size(csv)));
    const std::string archive = (folder / "ours.zvj.kmz").string();
    const bool readable = std::system(("unzip -tq " + archive + " > /dev/null").c_str()) == 0;
    std::printf("archive sizes: ours %.1f MiB, GDAL's %.1f MiB\n",
                static_cast<double>(std::filesystem::file_size(archive)) / (1 << 20),
                static_cast<double>(std::filesystem::file_size(kmz)) / (1 << 20));
    std::printf("our archive tests whole: %s\n", readable ? "yes" : "NO");
    std::printf("goals: faster than ogr2ogr + zip, peak memory under 100 MiB\n");
    std::filesystem::remove_all(folder);
    return comparison.Ok && readable && comparison.OurSeconds < comparison.PeerSeconds &&
                   comparison.OurPeakBytes < 100.0 * (1 << 20) ? 0 : 2;
}
