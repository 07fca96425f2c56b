// The memory a reader takes to put a file just under its bound into its memo, grid or list: the peak growth of
// the resident set over the program's own, with its windows made, and that growth as a multiple of the file's
// size. Each reader runs in a process of its own, so one reader's peak does not hide another's.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_reader_memory [reader name part] [part of the bound]
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/PeerRounds.h"
#include "daylogs/DataPaths.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/SoundVelocityFile.h"
#include "surveycore/PointListFile.h"
#include "survey/USoundVelocity.h"
#include "transformcore/DatumFile.h"
#include "transformcore/KmlPlacemarks.h"
#include "transformcore/LogLines.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uDatumDef.h"
#include "transform/uFormOutput.h"
#include "transform/uGeoForm.h"

namespace {

// A field of /proc/self/status in KiB.
long long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atoll(line.c_str() + key.size());
    return -1;
}

// The files' size as a part of their bound (second argument): whether the ratio falls with the size.
double Scale = 1;

// Lines made by `line(i)` up to just under `bytes` (times Scale), between a head and a tail.
std::string FillTo(std::uint64_t bytes, const std::string& head, const std::function<std::string(long)>& line,
                   const std::string& tail)
{
    bytes = static_cast<std::uint64_t>(static_cast<double>(bytes) * Scale);
    std::string text = head;
    text.reserve(bytes);
    for (long i = 0;; ++i) {
        const std::string next = line(i);
        if (text.size() + next.size() + tail.size() > bytes)
            break;
        text += next;
    }
    return text + tail;
}

std::string SoundVelocityText()
{
    return FillTo(SoundVelocityFileBounds.MaxBytes - 1, "", [](long i) {
        return Format("%ld.%02ld,%ld.%02ld\r\n", i / 100, i % 100, 1480 + i % 40, i % 97);
    }, "");
}

std::string ReportRtf()
{
    return FillTo((std::uint64_t{16} << 20) - 1, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 ",
                  [](long i) {
                      return Format("P%ld\\tab 500%03ld.123\\tab 4500%03ld.456\\tab 0.012\\par\r\n", i, i % 1000,
                                    (i * 7) % 1000);
                  },
                  "}\r\n");
}

// One line string of just under the grid's rows, as a track exported to KML.
std::string LineStringKml()
{
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                      "<Document><Placemark><name>track</name><LineString><coordinates>\r\n";
    for (size_t i = 0; i + 1 < static_cast<size_t>(static_cast<double>(MaxKmzGridRows) * Scale); ++i)
        kml += Format("29.%08zu,41.%08zu,%zu.%02zu ", (i * 7919) % 100000000, (i * 104729) % 100000000, i % 100,
                      i % 97);
    return kml + "\r\n</coordinates></LineString></Placemark></Document></kml>\r\n";
}

std::string GgaLog()
{
    return FillTo(MaxLogFileBytes - 1, "", [](long i) {
        return Format("%02ld:%02ld:%02ld.%02ld $GPGGA,%06ld.00,4100.%05ld,N,02900.%05ld,E,4,12,0.8,12.3,M,36.1,M,1.0,"
                      "0000*5C\r\n",
                      i / 360000 % 24, i / 6000 % 60, i / 100 % 60, i % 100, i % 240000, i % 100000, (i * 7) % 100000);
    }, "");
}

std::string PointList()
{
    // Points as a total station writes them, and one line just under the longest read.
    const std::string longLine = "1 500000.000 4500000.000 12.000 " + std::string(MaxPointLineBytes - 40, 'x') + "\n";
    return longLine + FillTo(std::uint64_t{16} << 20, "", [](long i) {
        return Format("%ld,%ld.%03ld,%ld.%03ld,%ld.%02ld\r\n", i + 1, 500000 + i % 1000, i % 1000, 4500000 + i / 1000,
                      (i * 7) % 1000, i % 50, i % 100);
    }, "");
}

std::string DatumFile()
{
    std::string text = "WGS84\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n6378137\r\n298.257223563\r\n";
    while (text.size() + 4098 < DatumFileMaxBytes)
        text += std::string(4096, '0') + "\r\n";
    return text;
}

// What a reader adds to its row.
std::string Note;

struct TReader {
    const char* Name;
    const char* FileName;
    std::function<std::string()> Text;
    // The windows the reader fills, made before the read. Velmora's sound velocity window is made alone: the
    // two programs' windows of the same names cannot be made in one process.
    std::function<void()> Windows;
    std::function<void(const String& path)> Read;
};

// Velmora's and Zentova's readers, each through the button the user presses where there is one.
std::vector<TReader> Readers()
{
    const auto choose = [](const String& path) { Answerer::QueueAnswer({mrOk, path}); };
    const auto velmora = [] { Application->CreateForm(fSVP); };
    const auto zentova = [] { CreateZentovaForms(); };
    const auto none = [] {};
    return {
        {"sound velocity, Velmora's window", "raw.svp", SoundVelocityText, velmora,
         [=](const String& path) {
             choose(path);
             fSVP->BitBtn1Click(fSVP->BitBtn1);
         }},
        {"sound velocity, Zentova's window", "raw.svp", SoundVelocityText, zentova,
         [=](const String& path) {
             choose(path);
             fSV->SpeedButton55Click(nullptr);
         }},
        {"report window (RTF)", "report.rtf", ReportRtf, zentova,
         [=](const String& path) {
             auto* report = new TFormOutput(nullptr);
             choose(path);
             report->FileOpen->Click();
         }},
        {"KMZ grid (one line string)", "track.kml", LineStringKml, zentova,
         [=](const String& path) {
             choose(path);
             GeoForm->bKMZOpen->Click();
         }},
        {"merge log (GNSS)", "gps.log", GgaLog, zentova,
         [=](const String& path) {
             choose(path);
             GeoForm->SpeedButton55Click(nullptr);
         }},
        {"point list", "points.txt", PointList, none,
         [](const String& path) {
             std::ifstream in(path, std::ios::binary);
             const TPointList list = ReadPointList(in, nullptr);
             Note = std::to_string(list.Points.size()) + " points";
         }},
        {"datum file", "long.datum", DatumFile, zentova,
         [=](const String& path) {
             choose(path);
             fd->Datum1OpenClick(fd->Datum1Open);
         }},
    };
}

// In a process of its own: the windows, then the read; prints the growth of the peak over the resident set
// just before the read.
void Measure(const TReader& reader, const std::filesystem::path& folder, std::uint64_t size)
{
    InitDataPaths();
    Application->Initialize();
    Answerer::UseScript();
    SetShellLauncher([](const std::vector<String>&) { return true; });
    reader.Windows();
    Application->ProcessMessages();
    // Heap pages the parent freed stay resident in this copy of it; given back, the read cannot reuse them
    // unseen.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const long long before = StatusKiB("VmRSS");
    std::printf("  %-36s", reader.Name);
    reader.Read((folder / reader.FileName).string());
    Application->ProcessMessages();
    const long long growth = StatusKiB("VmHWM") - before;
    const double input = static_cast<double>(size) / 1024;
    std::printf(" %9.1f MiB %9.1f MiB %6.2fx    %s", input / 1024, growth / 1024.0, growth / input, Note.c_str());
    for (const TDialogRequest& said : Answerer::Requests())
        if (said.Kind == TDialogKind::Message)
            std::printf("    said: %.80s", said.Text.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // A name on the command line runs only the readers whose name contains it; a number after it makes the
    // files that part of their bound.
    const std::string only = argc > 1 ? argv[1] : "";
    if (argc > 2)
        Scale = std::atof(argv[2]);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-readers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "ini");
    ::setenv("XQM_ROOT", (folder / "root").c_str(), 1);
    ::setenv("XQM_INI_DIR", (folder / "ini").c_str(), 1);
    std::printf("%s\n", bench::LoadText().c_str());
    std::printf("  %-36s %13s %13s %7s\n", "reader", "file", "peak growth", "ratio");
    std::fflush(stdout);
    for (const TReader& reader : Readers()) {
        if (std::string(reader.Name).find(only) == std::string::npos)
            continue;
        const std::string text = reader.Text();
        std::ofstream(folder / reader.FileName, std::ios::binary) << text;
        // No window exists in this process: each child makes its own, from the start.
        const pid_t child = ::fork();
        if (child == 0) {
            Measure(reader, folder, text.size());
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("  %-36s ended with status %d\n", reader.Name, status);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
