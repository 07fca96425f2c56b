// Replays every capture of tests/data/nmea through a pseudo-terminal into the component, in reads that
// split sentences, and compares what the component reported with the capture's golden file
// (<capture>.events). XQM_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gnss/SerialGPSFixture.h"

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
        char course[64];
        std::snprintf(course, sizeof course, "course %.3Lf", FGps.Course());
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

}  // namespace
