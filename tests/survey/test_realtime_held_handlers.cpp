// A survey run at the devices' own pace through the real handlers and their timers, with the settings window
// open so that the monitor memos fill and empty themselves: no error box, no line lost, and every row carries
// the time its sounder line was read and the fix current then, also while a message box or a long job holds the
// main thread. A fault while one line is handled is said once and the next lines go on.
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "daylogs/EventLog.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The rows of a survey log after its header, each split at its commas.
std::vector<std::vector<std::string>> Rows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Split(ReadBytes(path), "\r\n");
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty())
            rows.push_back(Split(lines[i], ","));
    return rows;
}

// A row's "YYYY-MM-DD hhnnsszzz" as a date and time.
TDateTime RowTime(const std::string& text)
{
    const auto number = [&](size_t at, size_t count) { return std::stoi(text.substr(at, count)); };
    return EncodeDate(number(0, 4), number(5, 2), number(8, 2)) +
           EncodeTime(number(11, 2), number(13, 2), number(15, 2), number(17, 3));
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class RealtimeHeldHandlers : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        survey_test::UseOffsets("1500");
        Offsets->Hide();
        survey_test::UseWgs84Utm("27");
        FGPS->Port->Text = "COM11";
        FGPS->GyroEnabled->Checked = false;
        FGPS->SPort->Text = "COM12";
        FGPS->SensorEnabled->Checked = true;
        FGPS->cSBESMessage->Text = "NMEA DPT";
        FGPS->cSBESMessageChange(FGPS);
        // The surveyor watches the I/O Port Monitor.
        FGPS->Show();
        Gnss.Watch();
        Sounder.Watch();
    }
    void TearDown() override
    {
        if (FNav && FNav->RealtimeRunning)
            FNav->Realtime->Click();
        VelmoraTest::TearDown();
    }

    static double Latitude(int i) { return 41.0 + i * 1e-4; }
    static double Longitude(int i) { return 29.5 + i * 1e-4; }

    survey_test::TSerialDevice Gnss{11, &TFNav::ZGPS1};
    survey_test::TSerialDevice Sounder{12, &TFNav::ZSENSOR};
};

enum class THold { None, MessageBox, LongJob };

// 150 fixes and 150 soundings at 10 Hz, each sounding 50 ms after its fix, through the ports' own timers; the
// 40th sounder line holds the main thread for 5 s in the way the case says.
TEST_F(RealtimeHeldHandlers, EveryRowHasItsLinesTimeAndTheFixCurrentThen)
{
    constexpr int Lines = 150;
    constexpr int HeldLine = 40;
    const struct {
        const char* name;
        THold hold;
    } cases[] = {{"nothing held", THold::None},
                 {"a message box held open", THold::MessageBox},
                 {"a long job on the main thread", THold::LongJob}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetNowClock({});
        std::filesystem::remove(std::string(DataPaths.CoordinatesPath));
        Answerer::UseScript();
        Gnss.Received = Sounder.Received = 0;
        // The box "thinks" for 5 s with the program's events going on, as a modal box does; the long job
        // holds everything.
        Answerer::SetResponder([](const TDialogRequest&) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < end) {
                Application->ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return TDialogAnswer(mrOk);
        });
        TQuarexSerialGPS* sounder = FNav->ZSENSOR;
        const TSerialGPSCommandEvent handler = sounder->OnNewCommand;
        sounder->OnNewCommand = [&](TObject* sender, const AnsiString& line) {
            if (Sounder.Received == HeldLine && c.hold == THold::MessageBox)
                ShowMessage("Held");
            if (Sounder.Received == HeldLine && c.hold == THold::LongJob)
                std::this_thread::sleep_for(std::chrono::seconds(5));
            handler(sender, line);
        };

        FNav->Realtime->Click();
        ASSERT_EQ(FNav->RealtimeRunning, 1);
        ASSERT_TRUE(FNav->ZGPS1->Active && FNav->ZSENSOR->Active);
        std::vector<TDateTime> written(Lines);
        std::atomic<bool> sent{false};
        std::thread devices([&] {
            const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            for (int i = 0; i < Lines; ++i) {
                const auto at = start + std::chrono::milliseconds(100 * i);
                std::this_thread::sleep_until(at);
                Gnss.Pty.Send(survey_test::Gga(Latitude(i), Longitude(i), 4) + "\r\n");
                std::this_thread::sleep_until(at + std::chrono::milliseconds(50));
                written[static_cast<size_t>(i)] = Now();
                Sounder.Pty.Send(NmeaSentenceOf("SDDPT," + std::to_string(5 + i % 7) + ".5,0.0") + "\r\n");
            }
            sent = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((!sent || Sounder.Received < Lines || Gnss.Received < Lines) &&
               std::chrono::steady_clock::now() < deadline) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        devices.join();
        FNav->Realtime->Click();
        sounder->OnNewCommand = handler;
        EXPECT_EQ(Sounder.Received, static_cast<size_t>(Lines));
        EXPECT_EQ(Gnss.Received, static_cast<size_t>(Lines));

        // The one box is the one held; nothing else asked the surveyor anything.
        const std::vector<TDialogRequest>& requests = Answerer::Requests();
        ASSERT_EQ(requests.size(), c.hold == THold::MessageBox ? 1u : 0u)
            << (requests.empty() ? std::string() : std::string(requests.front().Text));
        EXPECT_EQ(std::string(FMsg->Msg->Text).find("could not be handled"), std::string::npos);

        const std::vector<std::vector<std::string>> rows = Rows(std::string(DataPaths.CoordinatesPath));
        ASSERT_EQ(rows.size(), static_cast<size_t>(Lines));
        int late = 0, misplaced = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            ASSERT_EQ(rows[i].size(), 18u);
            const double lateBy = (RowTime(rows[i][0]) - written[i]) * 86400;
            late += std::fabs(lateBy) > 0.1;
            EXPECT_LE(std::fabs(lateBy), 0.1) << rows[i][0];
            const bool placed = std::fabs(std::stod(rows[i][1]) - Latitude(static_cast<int>(i))) < 1e-7 &&
                                std::fabs(std::stod(rows[i][2]) - Longitude(static_cast<int>(i))) < 1e-7;
            misplaced += !placed;
            EXPECT_TRUE(placed) << rows[i][1] << " " << rows[i][2];
            EXPECT_EQ(rows[i][14], "4");
            if (late + misplaced > 5)
                break;
        }
    }
}

// A fault inside the handling of one sounder line (here the monitor memo's own change event) is said once, in
// the message window and the events log, with its text; no box holds the port and every line gives its row.
TEST_F(RealtimeHeldHandlers, AFaultWhileALineIsHandledIsSaidOnceAndTheNextLinesGoOn)
{
    FGPS->MemoSensor->OnChange = [](TObject*) { throw Exception("Monitor out of order"); };
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(Gnss.Feed(survey_test::Gga(Latitude(0), Longitude(0), 4)));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Sounder.Feed(NmeaSentenceOf("SDDPT,7.5,0.0")));
    FNav->Realtime->Click();

    EXPECT_TRUE(Answerer::Requests().empty()) << Answerer::Requests().front().Text;
    EXPECT_EQ(Rows(std::string(DataPaths.CoordinatesPath)).size(), 5u);
    const std::string said = "A sounder line could not be handled (Monitor out of order); the next lines are handled.";
    EXPECT_EQ(Count(std::string(FMsg->Msg->Text), said), 1u) << std::string(FMsg->Msg->Text);
    EXPECT_EQ(Count(ReadBytes(std::string(EventsLogFileName())), said), 1u);
}

}  // namespace
