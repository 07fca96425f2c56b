// The day-folder paths of a run and the creation of today's day folders.
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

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

// A save killed half-way leaves its temporary beside the file; the next start removes those of ended processes
// from every day folder, an earlier day's included, and leaves a running save's and every other file.
TEST_F(DayFolders, TemporariesOfKilledSavesAreRemovedAtTheNextStart)
{
    const pid_t ended = [] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    const std::string dead = std::to_string(ended);
    const fs::path stale[] = {Root / "2025-03-01" / "XQM" / (".2025-03-01 0931.xqm.tmp-" + dead + "-0"),
                              Root / "2025-03-06" / (".Track.mp4.tmp-" + dead + "-3"),
                              Root / (".serial ports.tmp-" + dead + "-1")};
    const fs::path kept[] = {Root / "2025-03-01" / "XQM" / ".2025-03-01 0931.xqm.tmp-1-0",
                             Root / "2025-03-01" / "XQM" / "2025-03-01 0931.xqm"};
    const auto write = [](const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        survey_test::WriteBytes(file, bytes);
    };
    for (const auto& file : stale)
        write(file, "part of a drawing");
    for (const auto& file : kept)
        write(file, "kept");

    RemoveTemporariesOfEndedSaves();

    for (const auto& file : stale)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const auto& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
}

}  // namespace
