// libFuzzer entry for the KML and KMZ loader: any bytes, loaded once as a KML file and once as a KMZ archive,
// must neither crash nor trip a sanitizer nor run unbounded; and what was read must hold what the main window
// relies on: a result that says whether placemarks were read, a geometry in every placemark, a point in every
// geometry and no 0,0 pair.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "survey/QuarexKMZLoader.h"

namespace {
// A private folder for the inputs, made once per process and removed at its exit.
struct TWorkFolder {
    TWorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_kml.XXXXXX";
        if (!mkdtemp(Path.data()))
            std::abort();
    }
    ~TWorkFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
};

const std::string& WorkFolder()
{
    static const TWorkFolder folder;
    return folder.Path;
}

void LoadAndCheck(const std::string& fileName, const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file)
            std::abort();
    }
    TQuarexKMZLoader loader;
    int conversions = 0;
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
    if (conversions != points)
        std::abort();
    for (const auto& line : loader.GetLines())
        if (line.size() < 2)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadAndCheck(WorkFolder() + "/input.kml", data, size);
    LoadAndCheck(WorkFolder() + "/input.kmz", data, size);
    return 0;
}
