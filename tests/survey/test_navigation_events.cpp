// Survey event marks: numbering across marks, resets and a declined reset, the events-log entry, and a mark
// whose entry cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;

class NavigationEvents : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        // The run's fix, RTK fixed, on UTM zone 35 north (cs2cs: 710223.9749 4543138.2587).
        survey_test::UseWgs84Utm("27");
        survey_test::TakeFix(41.0123456789, 29.5, 4);
        GridHeading = 91.006;
    }
    static std::string EventsLog()
    {
        return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    }
    std::vector<int> LabelNumbers() const
    {
        std::vector<int> numbers;
        for (const auto& label : FNav->fcad->EventLabels)
            numbers.push_back(label.Number);
        return numbers;
    }
};

TEST_F(NavigationEvents, NumbersRestartAfterAnAcceptedReset)
{
    FNav->btEventAdd->Click();
    FNav->MarkEvent1->Click();
    Answerer::QueueAnswer({mrNo});
    FNav->btEventReset->Click();
    EXPECT_EQ(Ini().ReadInteger("EVENTS", "Event Number", -1), 2) << "a declined reset keeps the counter";
    Answerer::QueueAnswer({mrYes});
    FNav->btEventReset->Click();
    EXPECT_EQ(Answerer::Requests().back().Text, "Event ID will restart from 1 again. Continue?");
    EXPECT_EQ(Answerer::Requests().back().Type, mtWarning);
    FNav->btEventAdd->Click();

    EXPECT_EQ(LabelNumbers(), (std::vector<int>{1, 2, 1})) << "the reset keeps the labels";
    EXPECT_EQ(Ini().ReadInteger("EVENTS", "Event Number", -1), 1);
    const std::string log = EventsLog();
    const size_t one = log.find("Event No:1,");
    const size_t two = log.find("Event No:2,");
    const size_t reset = log.find("Event number was reset.");
    const size_t again = log.find("Event No:1,", one + 1);
    ASSERT_NE(again, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_LT(two, reset);
    EXPECT_LT(reset, again);
}

// The entry as it stands in the log, before any depth; it ends without a line break.
TEST_F(NavigationEvents, EntryCarriesPositionDepthsAndHeading)
{
    FNav->btEventAdd->Click();
    const std::string entry = "\r\nEvent No:1,Date & Time:2025-03-07 142305123,Easting:710223.97,"
                              "Northing:4543138.26,True Depth:---,True Depth:---,Heading:91.01";
    EXPECT_EQ(EventsLog(), entry);
    ASSERT_EQ(FNav->fcad->EventLabels.size(), 1u);
    EXPECT_NEAR(FNav->fcad->EventLabels[0].X, 710223.9749, 0.001);
    EXPECT_NEAR(FNav->fcad->EventLabels[0].Y, 4543138.2587, 0.001);
    EXPECT_EQ(FNav->fcad->EventLabels[0].Note, "");
}

// An entry that cannot be written is said in the message window each time; label and counter still move.
TEST_F(NavigationEvents, MarkWhoseEntryCannotBeWrittenIsReported)
{
    std::filesystem::remove_all(std::string(DataPaths.LogFolder));
    survey_test::WriteBytes(std::filesystem::path(std::string(DataPaths.LogFolder)).parent_path(), "x");
    FNav->btEventAdd->Click();
    FNav->btEventAdd->Click();
    EXPECT_EQ(LabelNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ini().ReadInteger("EVENTS", "Event Number", -1), 2);
    EXPECT_TRUE(FMsg->Visible);
    const std::string messages = std::string(FMsg->Msg->Text);
    EXPECT_NE(messages.find("Event 1 could not be written to the events log"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Event 2 could not be written to the events log"), std::string::npos) << messages;
}

}  // namespace
