// The survey recorder driven directly: the two survey logs while one file, its folder or the disk fails.
// Every sounding ends up once in each log it belongs to, in order, and nothing else is made.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "surveycore/SounderLine.h"
#include "surveycore/SurveyRecorder.h"
#include "tests/support/CNumbers.h"
#include "tests/surveycore/FullDisk.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

namespace fs = std::filesystem;
using survey_test::ReadBytes;

// The field of each row after the header line (rows end with CR LF).
std::vector<std::string> Column(const fs::path& file, size_t field)
{
    std::vector<std::string> values;
    const std::string text = ReadBytes(file);
    size_t start = text.find("\r\n");
    while (start != std::string::npos && start + 2 < text.size()) {
        const size_t end = text.find("\r\n", start + 2);
        std::string row = text.substr(start + 2, end - start - 2);
        for (size_t i = 0; i < field && row.find(',') != std::string::npos; ++i)
            row.erase(0, row.find(',') + 1);
        values.push_back(row.substr(0, row.find(',')));
        start = end;
    }
    return values;
}

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != survey_test::TFullDisk::FillerName)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SurveyRecorderTest : public survey_test::SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        Log = Folder / "LOG";
        XyzFolder = Folder / "XYZ";
        Coordinates = Log / "2025-03-07 Coordinates.csv";
        Xyz = XyzFolder / "2025-03-07 Simple XYZ.csv";
        fs::create_directories(Log);
        fs::create_directories(XyzFolder);
        Recorder.SetPaths(Coordinates.string(), Xyz.string());
    }

    // One sounding of depth "<n>.5" at a fix, with the fix's grid position or without one. Its raw depth
    // names it in "Coordinates.csv", its elevation "-<n>.50" in "Simple XYZ.csv".
    TSurveyRecorder::TOutcome Sound(bool grid = true)
    {
        const std::string name = std::to_string(Next++) + ".5";
        TRowPosition position;
        position.Known = true;
        position.Latitude = 41.5;
        position.Longitude = 29.5;
        position.Quality = 4;
        position.GridKnown = grid;
        position.Easting = grid ? 710223.974 : 0;
        position.Northing = grid ? 4543138.259 : 0;
        TSounderDepths depths;
        depths.RawHigh = depths.TrueHigh = CNumber(name);
        depths.Velocity = 1500;
        const TRowLevels levels;
        Depths.push_back(name);
        if (grid)
            Elevations.push_back("-" + name + "0");
        return Recorder.Record(Now(), CoordinatesRow(Now(), position, depths, "NMEA DPT", levels),
                               SimpleXyzRow(position, depths, levels));
    }

    // Both logs hold every sounding once, in order.
    void ExpectEverySoundingOnce() const
    {
        EXPECT_EQ(Column(Coordinates, 9), Depths);
        EXPECT_EQ(Column(Xyz, 2), Elevations);
    }

    fs::path Log;
    fs::path XyzFolder;
    fs::path Coordinates;
    fs::path Xyz;
    TSurveyRecorder Recorder;
    int Next = 10;
    std::vector<std::string> Depths;
    std::vector<std::string> Elevations;
};

// A fix whose grid position could not be computed: its row goes to "Coordinates.csv" with the latitude and
// longitude and empty grid fields, and no row with a made-up grid position goes to "Simple XYZ.csv".
TEST_F(SurveyRecorderTest, RowWithoutAGridPositionIsInTheCoordinatesLogOnly)
{
    Sound();
    EXPECT_TRUE(Sound(false).GapStarted.empty());
    Sound();
    EXPECT_TRUE(Recorder.Recording());
    ExpectEverySoundingOnce();
    EXPECT_EQ(Column(Coordinates, 1), (std::vector<std::string>{"41.5", "41.5", "41.5"}));
    EXPECT_EQ(Column(Coordinates, 3), (std::vector<std::string>{"710223.97", "", "710223.97"}));
    EXPECT_EQ(Column(Coordinates, 4), (std::vector<std::string>{"4543138.26", "", "4543138.26"}));
    EXPECT_EQ(Column(Xyz, 0), (std::vector<std::string>{"710223.97", "710223.97"}));
    EXPECT_EQ(ReadBytes(Xyz).find("0.00,0.00"), std::string::npos) << ReadBytes(Xyz);
}

// Only "Simple XYZ.csv" fails while "Coordinates.csv" is fine: the row whose XYZ row failed is in
// "Coordinates.csv" once, not again at every line of the gap; the rows after it wait, and both logs get every
// row once, in order, when writing works again.
TEST_F(SurveyRecorderTest, OnlyTheXyzLogFailingWritesNoCoordinatesRowTwice)
{
    const fs::path kept = Folder / "kept";
    struct TFault {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
        const char* reason;
    } faults[] = {
        {"the file's place taken by a folder",
         [&] {
             fs::rename(Xyz, kept);
             fs::create_directories(Xyz);
         },
         [&] {
             fs::remove(Xyz);
             fs::rename(kept, Xyz);
         },
         "Is a directory"},
        {"its folder gone, a file in its place",
         [&] {
             fs::rename(XyzFolder, kept);
             survey_test::WriteBytes(XyzFolder, "a file where the folder belongs");
         },
         [&] {
             fs::remove(XyzFolder);
             fs::rename(kept, XyzFolder);
         },
         "its folder cannot be made: Not a directory"},
    };
    for (const TFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Sound();
        fault.begin();
        const TSurveyRecorder::TOutcome first = Sound();
        const std::vector<std::string> beforeGap = Depths;
        EXPECT_NE(first.GapStarted.find(Xyz.string() + " cannot be written: " + fault.reason), std::string::npos)
            << first.GapStarted;
        for (int i = 0; i < 3; ++i) {
            const TSurveyRecorder::TOutcome next = Sound();
            EXPECT_TRUE(next.GapStarted.empty() && next.GapEnded.empty()) << "said once per gap";
        }
        EXPECT_FALSE(Recorder.Recording());
        EXPECT_EQ(Recorder.Waiting(), 4u);
        // The first row of the gap is in "Coordinates.csv" once; the later ones wait behind it, in order.
        EXPECT_EQ(Column(Coordinates, 9), beforeGap);
        fault.end();
        const TSurveyRecorder::TOutcome back = Sound();
        EXPECT_NE(back.GapEnded.find("the 4 soundings kept since 14:23:05 are in them"), std::string::npos)
            << back.GapEnded;
        EXPECT_TRUE(Recorder.Recording());
        EXPECT_EQ(Recorder.Waiting(), 0u);
        ExpectEverySoundingOnce();
        EXPECT_EQ(FileNames(Log), std::vector<std::string>{"2025-03-07 Coordinates.csv"}) << "no fallback name";
    }
}

// A full disk under the LOG folder: the rows wait and are written once the space is back; the day's file keeps
// its name (a full disk is no reason for "Coordinates_1.csv") and no other file is made.
TEST_F(SurveyRecorderTest, FullDiskMakesNoOtherFile)
{
    survey_test::TFullDisk disk(Log);
    Sound();
    disk.Fill();
    for (int i = 0; i < 200 && Recorder.Recording(); ++i)
        Sound();
    ASSERT_FALSE(Recorder.Recording()) << "the disk never filled";
    EXPECT_NE(Recorder.Failure().find("No space left on device"), std::string::npos) << Recorder.Failure();
    Sound();
    Sound();
    EXPECT_EQ(FileNames(Log), std::vector<std::string>{"2025-03-07 Coordinates.csv"});
    disk.Free();
    EXPECT_FALSE(Sound().GapEnded.empty());
    ExpectEverySoundingOnce();
    EXPECT_EQ(FileNames(Log), std::vector<std::string>{"2025-03-07 Coordinates.csv"});
}

} // namespace
