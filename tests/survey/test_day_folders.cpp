// The day-folder paths of a run and the creation of today's day folders.
#include <filesystem>

#include <gtest/gtest.h>

#include "daylogs/DataPaths.h"
#include "survey/DayFolders.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

namespace fs = std::filesystem;
using survey_test::SurveyFolderTest;
using DayFolders = SurveyFolderTest;

TEST_F(DayFolders, PathsOfTheStartUpDay)
{
    InitDataPaths();
    const String day = Root.string() + "/2025-03-07/";
    EXPECT_EQ(DataPaths.DayFolder, day);
    EXPECT_EQ(DataPaths.XqmFolder, day + "XQM/");
    EXPECT_EQ(DataPaths.LogFolder, day + "LOG/");
    EXPECT_EQ(DataPaths.XyzFolder, day + "XYZ/");
    EXPECT_EQ(DataPaths.SvpFolder, day + "SVP/");
    EXPECT_EQ(DataPaths.DateText, "2025-03-07");
    EXPECT_EQ(DataPaths.CoordinatesPath, day + "LOG/2025-03-07 Coordinates.csv");

    // Past midnight the run keeps the start-up day; only a fresh reading gives the new one.
    SetClock(2025, 3, 8, 0, 0, 1, 0);
    EXPECT_EQ(DataPaths.DateText, "2025-03-07");
    EXPECT_EQ(DataPathsFor(Now()).LogFolder, Root.string() + "/2025-03-08/LOG/");
}

TEST_F(DayFolders, CreatesTodaysXqmLogAndSvpFoldersUnderADeepRoot)
{
    Root = Folder / "not" / "yet" / "there";
    ::setenv("XQM_ROOT", Root.c_str(), 1);
    InitDataPaths();
    SetClock(2025, 3, 8, 0, 0, 1, 0);  // just past midnight: today's folders, not the start-up day's

    EXPECT_TRUE(EnsureDayFolders());

    for (const char* sub : {"XQM", "LOG", "SVP"})
        EXPECT_TRUE(fs::is_directory(Root / "2025-03-08" / sub)) << sub;
    EXPECT_FALSE(fs::exists(Root / "2025-03-08" / "XYZ"));
    EXPECT_FALSE(fs::exists(Root / "2025-03-07"));
    EXPECT_TRUE(Answerer::Requests().empty());

    // Folders already there are no failure.
    EXPECT_TRUE(EnsureDayFolders());
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(DayFolders, AFolderThatCannotBeMadeIsReportedByName)
{
    fs::create_directories(Root / "2025-03-07" / "XQM");
    survey_test::WriteBytes(Root / "2025-03-07" / "LOG", "a file where the LOG folder belongs");

    EXPECT_FALSE(EnsureDayFolders());

    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Cannot create log folder " + Root.string() +
                                                "/2025-03-07/LOG/. Check if you are authorized create folder at "
                                                "this address.");
    EXPECT_TRUE(fs::is_directory(Root / "2025-03-07" / "SVP"));
}

}  // namespace
