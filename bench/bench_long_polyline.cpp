// A day's track as one polyline: the main window's Open of a project file and Import of a KML file that hold
// one polyline of 1,000,000 and 3,000,000 vertices, each against the time of reading the same file's bytes and
// every number in it (the least any reader must do). Rounds alternate reader and baseline; the ratio is taken
// per round and the median printed, with the machine's load before and after.
//
// The import is timed twice: with the grid on WGS-84, and on a shifted datum, where each point also takes the
// datum shift.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_long_polyline [vertices...] [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/PeerRounds.h"
#include "bench/VelmoraMainWindow.h"
#include "canvas/ProjectStream.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/SysUtils.h"
#include "survey/UGPS.h"
#include "survey/unavigation.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every number of the text read as the readers read theirs; the sum keeps the work from being dropped.
double SumOfNumbers(const String& text)
{
    double sum = 0;
    const char* p = text.c_str();
    const char* const end = p + text.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* after = nullptr;
            sum += std::strtod(p, &after);
            p = after > p ? after : p + 1;
        } else {
            ++p;
        }
    }
    return sum;
}

// The bytes of the file and every number in it; a project file's text is inflated first, as Open does.
double ReadBytesAndNumbers(const std::filesystem::path& path, bool project)
{
    String bytes, text;
    ReadFileBytes(path.string(), bytes);
    if (project)
        UnpackProjectText(bytes, text);
    return SumOfNumbers(project ? text : bytes);
}

// A track along a survey line near 41 N: grid metres for the project, degrees for the KML.
double TrackX(int i) { return 500000 + i * 0.05; }
double TrackY(int i) { return 4540000 + (i % 1000) * 0.01; }

std::filesystem::path WriteProject(const std::filesystem::path& folder, int vertices)
{
    TQuarexCanvas canvas(nullptr);
    TPointPairVector points;
    points.reserve(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i)
        points.emplace_back(TrackX(i), TrackY(i));
    canvas.DrawPolyline(points, canvas.LayerOpen("Track"), false);
    const auto path = folder / ("track-" + std::to_string(vertices) + ".xqm");
    canvas.CadSave(path.string(), -1);
    return path;
}

std::filesystem::path WriteKml(const std::filesystem::path& folder, int vertices)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                       "<Document><Placemark><name>Track</name><LineString><coordinates>\n";
    // Centimetres and no altitude, as a logger writes a track: 3,000,000 vertices stay within the KML limit.
    char buffer[64];
    for (int i = 0; i < vertices; ++i) {
        std::snprintf(buffer, sizeof buffer, "%.7f,%.7f ", 3 + i * 6e-7, 41 + (i % 1000) * 1e-7);
        text += buffer;
    }
    text += "\n</coordinates></LineString></Placemark></Document></kml>\n";
    const auto path = folder / ("track-" + std::to_string(vertices) + ".kml");
    WriteFileAtomically(path.string(), text);
    return path;
}

// Whether the drawing holds the track whole: a polyline of that many vertices.
bool HoldsTrack(const TQuarexCanvas& canvas, int vertices)
{
    return std::any_of(canvas.Shapes.begin(), canvas.Shapes.end(), [&](const auto& shape) {
        const auto* polyline = dynamic_cast<const TQPolyline*>(shape.get());
        return polyline && polyline->Points.size() == static_cast<size_t>(vertices);
    });
}

// The median of the per-round ratios of reader to baseline, the rounds alternating.
void Compare(const char* what, const std::filesystem::path& path, int rounds, const std::function<bool()>& read,
             bool project)
{
    std::vector<double> ratios, readerSeconds, baseSeconds;
    bool whole = true;
    for (int round = 0; round < rounds; ++round) {
        const double base = SecondsOf([&] { ReadBytesAndNumbers(path, project); });
        const double reader = SecondsOf([&] { whole = read() && whole; });
        baseSeconds.push_back(base);
        readerSeconds.push_back(reader);
        ratios.push_back(reader / base);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(readerSeconds.begin(), readerSeconds.end());
    std::sort(baseSeconds.begin(), baseSeconds.end());
    const size_t mid = ratios.size() / 2;
    std::printf("%-7s %-18s %6.1f MB  reader %7.3f s  bytes+numbers %7.3f s  ratio %5.2f (median of %d)%s\n", what,
                path.filename().c_str(), std::filesystem::file_size(path) / 1e6, readerSeconds[mid], baseSeconds[mid],
                ratios[mid], rounds, whole ? "" : "  FAILED");
}

// The local datum of the settings window: ellipsoid and shifts to WGS-84.
struct TLocalDatum {
    const char* A;
    const char* F;
    const char* Shift[3];
};
constexpr TLocalDatum Wgs84{"6378137", "0.0033528106647474", {"0", "0", "0"}};
constexpr TLocalDatum Ed50{"6378388", "0.0033670033670034", {"-87", "-98", "-121"}};

void SetLocalDatum(const TLocalDatum& datum)
{
    FGPS->edSMA->Text = datum.A;
    FGPS->edIF->Text = datum.F;
    FGPS->edSX->Text = datum.Shift[0];
    FGPS->edSY->Text = datum.Shift[1];
    FGPS->edSZ->Text = datum.Shift[2];
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    std::vector<int> sizes;
    for (const double number : bench::CommandLineNumbers(argc, argv, rounds))
        sizes.push_back(static_cast<int>(number));
    if (sizes.empty())
        sizes = {1000000, 3000000};

    const bench::TVelmoraMainWindow window("long-polyline");
    const std::pair<TLabeledEdit*, const char*> utm31[] = {
        {FGPS->edPPM, "0"}, {FGPS->edRX, "0"}, {FGPS->edRY, "0"}, {FGPS->edRZ, "0"}, {FGPS->edCM, "3"},
        {FGPS->edRL, "0"},  {FGPS->edSF, "0.9996"}, {FGPS->edFE, "500000"}, {FGPS->edFN, "0"}};
    for (const auto& [edit, text] : utm31)
        edit->Text = text;

    std::printf("before: %s\n", bench::LoadText().c_str());
    for (const int vertices : sizes) {
        const auto project = WriteProject(window.Folder, vertices);
        Compare("open", project, rounds, [&] {
            FNav->fcad->CadClearShapes(-1);
            Answerer::QueueAnswer(TDialogAnswer(mrOk, project.string()));
            FNav->Open1Click(FNav);
            return HoldsTrack(*FNav->fcad, vertices);
        }, true);
        const auto kml = WriteKml(window.Folder, vertices);
        const auto import = [&] {
            FNav->fcad->CadClearShapes(-1);
            Answerer::QueueAnswer(TDialogAnswer(mrOk, kml.string()));
            FNav->Import1Click(FNav);
            return HoldsTrack(*FNav->fcad, vertices);
        };
        SetLocalDatum(Wgs84);
        Compare("import", kml, rounds, import, false);
        // A grid on another datum: every point also goes through the datum shift.
        SetLocalDatum(Ed50);
        Compare("import*", kml, rounds, import, false);
    }
    std::printf("import*: the grid on ED50 (International 1924, shifted), the others on WGS-84\n");
    std::printf("after:  %s\n", bench::LoadText().c_str());
    return 0;
}
