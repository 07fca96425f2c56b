// Speed of the grid conversion: one million geographic points on WGS-84 through the datum shift to an
// International 1924 datum and the Transverse Mercator projection (GeoToGrid, as `Velmora`'s map timer and
// `Zentova`'s file converters call it), against PROJ's cs2cs on the same points in the same run.
//
// Usage: bench_geodesy [points]   (default 1000000). Prints both times, their ratio and the largest difference
// between the two results (a check that both did the same conversion; the series projection and the rounded
// datum step leave a few millimetres).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"

namespace {

// WGS-84 to International 1924 (seven parameters from the datum to WGS-84, coordinate frame).
const String DatumPair = "6378137 0.0033528106647474 0 0 0 0 0 0 0 "
                         "6378388 0.0033670033670033669 1.2 -0.5 0.2 0.9 -87 -98 -121";
const String TmParameters = "27 0 0.9996 500000 0";
const String EllipsoidPair = "6378388 0.0033670033670033669 6378388 0.0033670033670033669";
// The same conversion for PROJ: towgs84 takes position-vector rotations, so the signs of rx, ry, rz flip.
const char* const Cs2csArguments =
    "+proj=longlat +datum=WGS84 +to +proj=tmerc +lat_0=0 +lon_0=27 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl "
    "+towgs84=-87,-98,-121,0.5,-0.2,-0.9,1.2";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> latitude(36, 42), longitude(24, 30);
    std::vector<double> lat(count), lon(count);
    std::vector<String> inputs(count);
    for (long i = 0; i < count; ++i) {
        lat[i] = latitude(random);
        lon[i] = longitude(random);
        inputs[i] = JoinGeneral({lat[i], lon[i]}, BlankSeparator);
    }

    auto start = std::chrono::steady_clock::now();
    std::vector<String> grid(count);
    for (long i = 0; i < count; ++i)
        grid[i] = GeoToGrid(inputs[i], DatumPair, TmParameters, EllipsoidPair);
    const double engineSeconds = Seconds(start);
    std::printf("engine  GeoToGrid: %ld points in %.3f s (%.2f us/point)\n", count, engineSeconds,
                1e6 * engineSeconds / count);

    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string stem = "bench_geodesy_" + std::to_string(getpid());
    const std::filesystem::path in = dir / (stem + ".in"), out = dir / (stem + ".out");
    {
        std::ofstream file(in);
        char line[96];
        for (long i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "%.10f %.10f 0\n", lon[i], lat[i]);
            file << line;
        }
    }
    const std::string command =
        "cs2cs -f %.6f " + std::string(Cs2csArguments) + " < " + in.string() + " > " + out.string() + " 2>&1";
    start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double projSeconds = Seconds(start);
    if (status != 0) {
        std::printf("cs2cs  not run (exit status %d): is proj-bin installed?\n", status);
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        return 0;
    }
    std::printf("PROJ    cs2cs:     %ld points in %.3f s (%.2f us/point, process, text in and out included)\n",
                count, projSeconds, 1e6 * projSeconds / count);
    std::printf("ratio   engine / cs2cs = %.2f\n", engineSeconds / projSeconds);

    std::ifstream results(out);
    double largest = 0;
    long compared = 0;
    for (long i = 0; i < count; ++i) {
        double e = 0, n = 0, h = 0;
        if (!(results >> e >> n >> h))
            break;
        std::array<long double, 2> ours{};
        if (!ReadAllNumbers(grid[i], ours, NumberWidth::Extended))
            continue;
        largest = std::max({largest, std::fabs(double(ours[0]) - e), std::fabs(double(ours[1]) - n)});
        ++compared;
    }
    std::printf("check   %ld points compared, largest difference %.4f m\n", compared, largest);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return 0;
}
