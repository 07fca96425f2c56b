// The main window's Import of placemarks: a KML file and the same document in a KMZ archive, each with
// 100,000 named point placemarks and 1,000 ten-point line strings, converted to a UTM grid and drawn into a
// layer. The time of each import, median of three, and the shapes it drew.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_kml_import [placemarks]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <zip.h>

#include "bench/VelmoraMainWindow.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/SysUtils.h"
#include "survey/UGPS.h"
#include "survey/unavigation.h"

namespace {

using Clock = std::chrono::steady_clock;

// Point placemarks around 49 N 3 E, then line strings through them, as exporters write them.
std::string PlacemarkKml(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                       "\r\n<Document>\r\n";
    char buffer[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "<Placemark>\r\n<name>P%d</name>\r\n<Point><coordinates>%.8f,%.8f,0</coordinates></Point>\r\n"
                      "</Placemark>\r\n",
                      i + 1, 2.5 + (i % 1000) * 1e-4, 48.9 + (i / 1000) * 1e-4);
        text += buffer;
    }
    for (int i = 0; i < count / 100; ++i) {
        text += "<Placemark><name>L" + std::to_string(i + 1) + "</name><LineString><coordinates>";
        for (int k = 0; k < 10; ++k) {
            std::snprintf(buffer, sizeof buffer, "%.8f,%.8f,0 ", 2.5 + k * 1e-3, 48.9 + i * 1e-4);
            text += buffer;
        }
        text += "</coordinates></LineString></Placemark>\r\n";
    }
    return text + "</Document>\r\n</kml>\r\n";
}

void WriteKmz(const std::filesystem::path& path, const std::string& kml)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_file_add(archive, "doc.kml", zip_source_buffer(archive, kml.data(), kml.size(), 0), ZIP_FL_ENC_UTF_8);
    zip_close(archive);
}

// Median seconds of three imports of the file into its layer, and the shapes the last one drew.
std::pair<double, size_t> ImportSeconds(const std::filesystem::path& path)
{
    std::vector<double> rounds;
    for (int round = 0; round < 3; ++round) {
        FNav->fcad->CadClearShapes(-1);
        Answerer::QueueAnswer(TDialogAnswer(mrOk, path.string()));
        const auto start = Clock::now();
        FNav->Import1Click(FNav);
        rounds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(rounds.begin(), rounds.end());
    return {rounds[1], FNav->fcad->Shapes.size()};
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const bench::TVelmoraMainWindow window("kml-import");
    const std::filesystem::path& folder = window.Folder;
    const std::pair<TLabeledEdit*, const char*> utm31[] = {
        {FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"}, {FGPS->edPPM, "0"}, {FGPS->edRX, "0"},
        {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},  {FGPS->edSX, "0"},  {FGPS->edSY, "0"},  {FGPS->edSZ, "0"},
        {FGPS->edCM, "3"},        {FGPS->edRL, "0"},  {FGPS->edSF, "0.9996"}, {FGPS->edFE, "500000"},
        {FGPS->edFN, "0"}};
    for (const auto& [edit, text] : utm31)
        edit->Text = text;

    const std::string kml = PlacemarkKml(count);
    const std::filesystem::path kmlPath = folder / "placemarks.kml", kmzPath = folder / "placemarks.kmz";
    WriteFileAtomically(kmlPath.string(), kml);
    WriteKmz(kmzPath, kml);
    std::printf("%d point placemarks and %d line strings: %.1f MB of KML, %.1f MB of KMZ\n", count, count / 100,
                kml.size() / 1e6, std::filesystem::file_size(kmzPath) / 1e6);

    int status = 0;
    for (const auto& path : {kmlPath, kmzPath}) {
        const auto [seconds, shapes] = ImportSeconds(path);
        std::printf("import %-5s %7.3f s  (%zu shapes, median of 3)\n", path.extension().c_str(), seconds, shapes);
        // Every point and its name, every line and its name: anything less and the time means nothing.
        if (shapes < static_cast<size_t>(2 * count + 2 * (count / 100)))
            status = 1;
    }
    return status;
}
