// The day's events log: the bytes of its entries, appending to a log already there, and the failures.
#include <filesystem>

#include <gtest/gtest.h>

#include "daylogs/DataPaths.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/SysUtils.h"
#include "survey/DayFolders.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

namespace fs = std::filesystem;
using survey_test::ReadBytes;
using survey_test::SurveyFolderTest;

class EventLog : public SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        InitDataPaths();
        EnsureDayFolders();
    }
};

TEST_F(EventLog, EachEntryBeginsOnANewLineAndNoneEndsWithOne)
{
    EXPECT_TRUE(AppendEventLog("Realtime started", EventsLogFileName()));
    SetClock(2025, 3, 7, 14, 23, 6, 7);
    EXPECT_TRUE(AppendEventLog("Realtime stopped", EventsLogFileName()));

    EXPECT_EQ(ReadBytes(Root / "2025-03-07" / "LOG" / "2025-03-07 Events.log"),
              "\r\nAuto Event:\t2025-03-07 142305123\tRealtime started"
              "\r\nAuto Event:\t2025-03-07 142306007\tRealtime stopped");
}

TEST_F(EventLog, AppendsToTheLogOfTheOtherWriters)
{
    // As the event marks and the NTRIP settings window leave it.
    const std::string before =
        "\r\nEvent No: 1\tmark\r\nAuto Event:\t2025-03-07 090501000\tNTRIP Base Station #2401\r\n";
    survey_test::WriteBytes(EventsLogFileName(), before);

    EXPECT_TRUE(AppendEventLog("Offsets saved", EventsLogFileName()));

    EXPECT_EQ(ReadBytes(EventsLogFileName()), before + "\r\nAuto Event:\t2025-03-07 142305123\tOffsets saved");
}

TEST_F(EventLog, LineBreaksInsideTheMessageAreCrLfAndMidnightHasNoTime)
{
    SetClock(2025, 3, 8, 0, 0, 0, 0);
    EXPECT_TRUE(AppendEventLog("one\ntwo\r\nthree\rfour", EventsLogFileName()));

    EXPECT_EQ(ReadBytes(EventsLogFileName()), "\r\nAuto Event:\t2025-03-08\tone\r\ntwo\r\nthree\r\nfour");
}

TEST_F(EventLog, ARunPastMidnightKeepsItsEntriesInTheStartUpDaysFolder)
{
    // Started a moment before midnight: the LOG folder of the start-up day was never made, since the day
    // folders are made with the date they are made on.
    SetClock(2025, 3, 7, 23, 59, 59, 900);
    InitDataPaths();
    fs::remove_all(Root);
    SetClock(2025, 3, 8, 0, 0, 0, 100);
    EnsureDayFolders();
    ASSERT_FALSE(fs::exists(Root / "2025-03-07"));

    EXPECT_TRUE(AppendEventLog("Realtime started", EventsLogFileName()));

    EXPECT_EQ(ReadBytes(Root / "2025-03-07" / "LOG" / "2025-03-08 Events.log"),
              "\r\nAuto Event:\t2025-03-08 000000100\tRealtime started");
}

TEST_F(EventLog, AnUnwritableFolderLosesOnlyThatEntry)
{
    // A file stands where the folder belongs: nothing can be created there (whoever runs the test).
    const fs::path blocked = Root / "2025-03-07" / "blocked";
    survey_test::WriteBytes(blocked, "");
    const String unwritable = blocked.string() + "/2025-03-07 Events.log";

    EXPECT_FALSE(AppendEventLog("Realtime started", unwritable));
    EXPECT_EQ(ReadBytes(blocked), "");
    EXPECT_TRUE(Answerer::Requests().empty());

    // The next writable call is not disturbed.
    EXPECT_TRUE(AppendEventLog("Realtime stopped", EventsLogFileName()));
    EXPECT_EQ(ReadBytes(EventsLogFileName()), "\r\nAuto Event:\t2025-03-07 142305123\tRealtime stopped");
}

// The events log's name taken by a symbolic link (to a file outside the data folder, or to nothing): no entry
// goes through it, and nothing is made where it points.
TEST_F(EventLog, NoEntryIsWrittenThroughALink)
{
    const fs::path outside = Folder / "outside.log";
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
        fs::remove(outside);
        if (!dangling)
            survey_test::WriteBytes(outside, "someone else's\n");
        fs::remove(std::string(EventsLogFileName()));
        fs::create_symlink(outside, std::string(EventsLogFileName()));
        EXPECT_FALSE(AppendEventLog("Realtime started", EventsLogFileName()));
        EXPECT_EQ(fs::exists(outside), !dangling);
        if (!dangling) {
            EXPECT_EQ(ReadBytes(outside), "someone else's\n");
        }
    }
}

}  // namespace
