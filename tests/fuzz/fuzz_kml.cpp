// libFuzzer entry for the KML and KMZ loader: any bytes, loaded once as a KML file and once as a KMZ archive,
// must neither crash nor trip a sanitizer nor run unbounded; and what was read must hold what the main window
// relies on: a result that says whether placemarks were read, a geometry in every placemark, a point in every
// geometry and no 0,0 pair.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "surveycore/QuarexKMZLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// A private folder for the inputs, made once per process and removed at its exit.
const TFuzzFolder Folder("fuzz_kml");

void LoadAndCheck(const std::string& fileName, const std::uint8_t* data, std::size_t size)
{
    WriteFuzzInput(fileName, data, size);
    TQuarexKMZLoader loader;
    std::atomic<int> conversions{0};
    loader.OnConvert = [&](double, double, double& x, double& y) {
        ++conversions;
        x = y = 1;
    };
    const bool loaded = loader.LoadFile(fileName);
    if (loaded == loader.Placemarks.empty())
        std::abort();
    int points = 0;
    for (const TKMLPlacemark& placemark : loader.Placemarks) {
        if (placemark.Geometries.empty())
            std::abort();
        for (const TKMLGeometry& geometry : placemark.Geometries) {
            if (geometry.Points.empty())
                std::abort();
            for (const TKMLPoint& point : geometry.Points) {
                if ((point.Lat == 0 && point.Lon == 0) || point.X != 1 || point.Y != 1)
                    std::abort();
                ++points;
            }
        }
    }
    // A refused file may have converted the tuples read before the one refused; a loaded one converts each point once.
    if (loaded && conversions != points)
        std::abort();
    for (const auto& line : loader.GetLines())
        if (line.size() < 2)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadAndCheck(Folder.File("input.kml"), data, size);
    LoadAndCheck(Folder.File("input.kmz"), data, size);
    return 0;
}
