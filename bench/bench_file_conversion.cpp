// Direct conversion of a large geographic file to Transverse Mercator grid coordinates through a
// seven-parameter datum (the TM tab's file converter), against PROJ's cs2cs on the same points in the same
// run: both wall times and their ratio (goal: at least 3 times faster than cs2cs), the largest difference from
// PROJ (goal: within 1 mm), and every record against what the window's single-point conversion writes for
// that point (goal: identical).
//
// Run: build/bench/bench_file_conversion [lines]    (1,000,000 by default)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/Dms.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "transform/FileConverter.h"
#include "transform/GridTextFiles.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The local datum on the International ellipsoid with its seven parameters to WGS-84 in the coordinate frame
// convention; cs2cs's +towgs84 takes the position-vector convention: the rotations with the opposite sign.
const String LocalToWgs = "6378388 0.00336700336700337 -1.2 0.3 -0.5 0.8 -84 -107 -120 "
                          "6378137 0.00335281066474748 0 0 0 0 0 0 0";
const String WgsEllipsoids = "6378137 0.00335281066474748 6378137 0.00335281066474748";
const String Tm27 = "27 0 0.9996 500000 0";
const char* const Cs2cs = "cs2cs -f %.6f +proj=longlat +a=6378388 +rf=297 "
                          "+towgs84=-84,-107,-120,-0.3,0.5,-0.8,-1.2 +to +proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 "
                          "+x_0=500000 +y_0=0 +datum=WGS84";

struct TFilePoint {
    std::string lat, lon; // as written in the file
};

} // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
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
    conversion.DatumPair = LocalToWgs;
    conversion.EllipsoidPair = WgsEllipsoids;
    conversion.TmParameters = Tm27;
    conversion.SeparatorCode = BlankSeparatorCode;
    auto start = std::chrono::steady_clock::now();
    const TConversionReport report = ConvertCoordinateFile(conversion);
    const double ours = SecondsSince(start);
    if (report.Outcome != TConversionOutcome::Converted || report.Records != lines) {
        std::fprintf(stderr, "conversion failed: %lld records\n", report.Records);
        return 1;
    }

    start = std::chrono::steady_clock::now();
    const std::string command = std::string(Cs2cs) + " " + projInput + " > " + projOutput;
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cs2cs failed (proj-bin)\n");
        return 1;
    }
    const double proj = SecondsSince(start);

    // Every record against PROJ and against the single-point conversion's texts for the same point.
    std::ifstream ours_(output), theirs(projOutput);
    double largest = 0;
    long differing = 0;
    std::string record, id, e, n, h;
    const auto checkStart = std::chrono::steady_clock::now();
    for (long i = 0; i < lines; ++i) {
        std::getline(ours_, record);
        if (!record.empty() && record.back() == '\r')
            record.pop_back();
        std::istringstream fields(record);
        fields >> id >> e >> n >> h;
        double pe = 0, pn = 0, pz = 0;
        theirs >> pe >> pn >> pz;
        largest = std::max({largest, std::fabs(std::stod(e) - pe), std::fabs(std::stod(n) - pn)});
        // The single-point conversion: the angles through ParseDms in the general form, GeoToGrid, read back
        // with "%Lf" and written with the metre decimals.
        const TFilePoint& p = points[static_cast<std::size_t>(i)];
        const String text = GeneralText(ParseDms(p.lat)) + " " + GeneralText(ParseDms(p.lon));
        std::array<long double, 2> grid{};
        ReadAllNumbers(GeoToGrid(text, LocalToWgs, Tm27, WgsEllipsoids), grid, NumberWidth::Extended);
        if (e != FixedText(grid[0], 3) || n != FixedText(grid[1], 3)) {
            if (++differing <= 5)
                std::fprintf(stderr, "record %ld: %s %s, single point %s %s\n", i, e.c_str(), n.c_str(),
                             FixedText(grid[0], 3).c_str(), FixedText(grid[1], 3).c_str());
        }
    }
    std::printf("lines                       %ld\n", lines);
    std::printf("file converter              %.3f s\n", ours);
    std::printf("cs2cs                       %.3f s\n", proj);
    std::printf("speed-up over cs2cs         %.2f (goal >= 3)\n", proj / ours);
    std::printf("largest difference to PROJ  %.6f m (goal <= 0.001)\n", largest);
    std::printf("records unlike single point %ld (goal 0; checked in %.1f s)\n", differing, SecondsSince(checkStart));
    std::filesystem::remove_all(folder);
    return proj / ours >= 3 && largest <= 0.001 && differing == 0 ? 0 : 2;
}
