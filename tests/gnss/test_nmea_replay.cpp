// Replays every capture of tests/data/nmea through a pseudo-terminal into the component, in reads that
// split sentences, and compares what the component reported with the capture's golden file
// (<capture>.events). XQM_UPDATE_GOLDEN=1 rewrites the golden files from the current output, so their
// positions are checked against gpsd's own decoder as well.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "platform/vcl/CLocaleScope.h"
#include "tests/gnss/SerialGPSFixture.h"
#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

const fs::path CaptureFolder = fs::path(XQM_TEST_DATA) / "nmea";

// The capture without its comment lines, byte for byte (CR LF stays where the receiver sent it).
std::string DeviceBytes(const fs::path& capture)
{
    std::ifstream file(capture, std::ios::binary);
    std::string bytes;
    for (std::string line; std::getline(file, line);)
        if (line.empty() || line[0] != '#')
            bytes += line + "\n";
    return bytes;
}

std::vector<std::string> FileLines(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The component's report: position and speed events as raised, changes of fix quality, satellites and
// course as seen between lines, and the line count.
class TReplayRecorder {
public:
    explicit TReplayRecorder(TQuarexSerialGPS& gps) : FGps(gps)
    {
        gps.OnNewCommand = [this](TObject*, const AnsiString&) {
            NoteFix();
            ++FLines;
        };
        gps.OnPosition3DChange = [this](TObject*, long double lat, long double lon, long double alt) {
            FReport.push_back(PositionText(lat, lon, alt));
        };
        gps.OnSpeedChange = [this](TObject*, long double speed) { FReport.push_back(SpeedText(speed)); };
    }
    std::vector<std::string> Finish()
    {
        NoteFix();
        FReport.push_back("lines " + std::to_string(FLines));
        return FReport;
    }

private:
    void NoteFix()
    {
        const std::string fix = "fix " + std::to_string(FGps.FixQuality()) + " satellites " +
                                std::to_string(FGps.Satellites());
        if (fix != FLastFix)
            FReport.push_back(FLastFix = fix);
        const std::string course = CFormat("course %.3Lf", FGps.Course());
        if (course != FLastCourse)
            FReport.push_back(FLastCourse = course);
    }

    TQuarexSerialGPS& FGps;
    std::vector<std::string> FReport;
    std::string FLastFix = "fix 0 satellites 0";
    std::string FLastCourse = "course 0.000";
    int FLines = 0;
};

TEST_F(SerialGPSTest, CapturesReplayToTheirGoldenReports)
{
    std::vector<fs::path> captures;
    for (const auto& entry : fs::directory_iterator(CaptureFolder))
        if (entry.path().extension() == ".log")
            captures.push_back(entry.path());
    std::sort(captures.begin(), captures.end());
    ASSERT_GE(captures.size(), 3u);

    for (const fs::path& capture : captures) {
        SCOPED_TRACE(capture.filename().string());
        auto gps = MakeGps();
        TReplayRecorder recorder(*gps);
        gps->Open();
        ASSERT_TRUE(gps->Active);
        // 997-byte reads: sentences are cut at every place a slow poll may cut them.
        const std::string bytes = DeviceBytes(capture);
        for (size_t at = 0; at < bytes.size(); at += 997)
            Feed(*gps, bytes.substr(at, 997));
        const std::vector<std::string> report = recorder.Finish();

        const fs::path golden = fs::path(capture).concat(".events");
        if (std::getenv("XQM_UPDATE_GOLDEN")) {
            std::ofstream out(golden, std::ios::binary);
            for (const std::string& line : report)
                out << line << "\n";
        }
        const std::vector<std::string> expected = FileLines(golden);
        ASSERT_EQ(report.size(), expected.size());
        for (size_t i = 0; i < report.size(); ++i)
            ASSERT_EQ(report[i], expected[i]) << "report line " << i + 1;
    }
}

// The first positions gpsd's decoder (gpsdecode) reports for the RTK capture are the golden file's, to the
// rounding of the ninth decimal of a degree and the millimetre of the altitude above sea level.
TEST(NmeaGolden, PositionsAgreeWithGpsdecode)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v gpsdecode >/dev/null").second == 0, "gpsd-clients");
    const fs::path capture = CaptureFolder / "nmea-rtk.log";
    const auto [json, status] = RunCommand("gpsdecode < '" + capture.string() + "'");
    ASSERT_EQ(status, 0) << json;
    std::vector<std::array<double, 3>> golden;
    for (const std::string& line : FileLines(fs::path(capture).concat(".events"))) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string kind;
        std::array<double, 3> p{};
        if (fields >> kind && kind == "position" && fields >> p[0] >> p[1] >> p[2])
            golden.push_back(p);
    }
    const auto number = [](const std::string& report, const char* key) {
        const TCLocaleScope c;
        const size_t at = report.find(std::string("\"") + key + "\":");
        return at == std::string::npos ? NAN : std::strtod(report.c_str() + at + std::strlen(key) + 3, nullptr);
    };
    size_t checked = 0;
    std::istringstream reports(json);
    for (std::string report; checked < 3 && std::getline(reports, report);) {
        if (report.find("\"class\":\"TPV\"") == std::string::npos || report.find("\"lat\":") == std::string::npos)
            continue;
        const double lat = number(report, "lat"), lon = number(report, "lon"), alt = number(report, "altMSL");
        const bool found = std::any_of(golden.begin(), golden.end(), [&](const std::array<double, 3>& p) {
            return std::fabs(p[0] - lat) < 2e-9 && std::fabs(p[1] - lon) < 2e-9 && std::fabs(p[2] - alt) < 1e-3;
        });
        EXPECT_TRUE(found) << report;
        ++checked;
    }
    EXPECT_EQ(checked, 3u) << json;
}

}  // namespace
