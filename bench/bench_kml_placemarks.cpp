// Reading a KML file of 100,000 point placemarks through the "KMZ DXF Tools" tab's open button: the placemark
// search, the grid rows, the caption and the CSV file beside it. Reports the time of the read, of the tag
// search alone, and the process's peak memory.
//
// Run: build/bench/bench_kml_placemarks [placemarks]    (QT_QPA_PLATFORM=offscreen without a display)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/os/Shell.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/KmlPlacemarks.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/UnitOutput.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"
#include "transform/uTMParameters.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A KML document as exporters write it: one placemark per point, each with a name and a styled point.
String PlacemarkKml(int count)
{
    String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                  "<Document>\r\n<name>bench</name>\r\n";
    for (int i = 0; i < count; ++i)
        text += Format("  <Placemark>\r\n    <name>P%d</name>\r\n    <styleUrl>#whitePoint</styleUrl>\r\n"
                       "    <Point>\r\n      <coordinates>29.%08d,41.%08d,%d.%02d</coordinates>\r\n    </Point>\r\n"
                       "  </Placemark>\r\n",
                       i + 1, (i * 7919) % 100000000, (i * 104729) % 100000000, i % 100, i % 97);
    return text + "</Document>\r\n</kml>\r\n";
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    Application->Initialize();
    Answerer::UseScript();
    SetShellLauncher([](const std::vector<String>&) { return true; });
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-kml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("XQM_INI_DIR", folder.c_str(), 1);
    const String path = (folder / "points.kml").string();
    const String kml = PlacemarkKml(count);
    WriteFileAtomically(path, kml);
    std::printf("%d point placemarks, %.1f MB of KML\n", count, kml.size() / 1048576.0);

    auto start = std::chrono::steady_clock::now();
    const TKmlPlacemarks placemarks = ReadKmlPlacemarks(kml);
    std::printf("%-44s %7.3f s   %zu rows\n", "tag search", SecondsSince(start), placemarks.Rows.size());

    CreateZentovaForms();
    Answerer::QueueAnswer({mrOk, path});
    start = std::chrono::steady_clock::now();
    GeoForm->bKMZOpen->Click();
    std::printf("%-44s %7.3f s   peak %7.1f MB\n", "open button (read, grid, caption, CSV)", SecondsSince(start),
                PeakMegabytes());
    std::printf("%s, %d grid rows\n", GeoForm->gKMZView->Caption.Get().c_str(), GeoForm->grdKMZ->RowCount - 1);

    delete fProgressBar;
    delete fTMParameters;
    delete fSV;
    delete formAbout;
    delete fc;
    delete FormUnits;
    delete fd;
    delete GeoForm;
    std::filesystem::remove_all(folder);
    return 0;
}
