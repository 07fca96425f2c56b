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
#include "platform/os/SerialPort.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/CNumbers.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;
using survey_test::Split;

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
        survey_test::UseGnssAndDptSounder(11, 12);
        // The surveyor watches the I/O Port Monitor.
        FGPS->Show();
        Gnss.Watch();
        Sounder.Watch();
    }
    void TearDown() override
    {
        if (FNav && FNav->RealtimeRunning)
            FNav->Realtime->Click();
        SetNowClock({});
        VelmoraTest::TearDown();
    }

    // The line reaches the device's port at the clock's `time` and is read there, and nothing handles it: the
    // main thread is held.
    bool ReadAt(survey_test::TSerialDevice& device, TDateTime time, const std::string& line)
    {
        Clock = time;
        TQuarexSerialGPS* gps = FNav->*device.Component;
        const size_t before = gps->Waiting();
        device.Pty.Send(line + "\r\n");
        const std::shared_ptr<ISerialPort> port = SerialPortOf(gps->Handle);
        return WaitUntil([&] {
            unsigned errors = 0;
            TSerialStatus status;
            return port->ClearCommError(errors, status) && status.InQueue == 0 &&
                   gps->Waiting() >= before + line.size() + 2;
        });
    }

    // Each line's write to its device: the time before it began and after it ended.
    struct TWrite {
        TDateTime Began = 0, Ended = 0;
        // The line was read within `seconds` of its write.
        bool ReadWithin(TDateTime read, double seconds) const
        {
            return read >= Began - 0.001 / 86400 && read <= Ended + seconds / 86400;
        }
    };

    // The fix current then: the last one read by the row's time. The file keeps whole milliseconds, so the
    // row was read within the millisecond it names, and a fix read inside that millisecond may or may not be
    // its fix.
    void ExpectFixesCurrentThen(const std::vector<std::vector<std::string>>& rows,
                                const std::vector<TDateTime>& rowTimes, const std::vector<TDateTime>& fixRead,
                                const std::vector<TWrite>& fixWritten, const std::vector<TWrite>& written)
    {
        const TDateTime millisecond = 0.001 / 86400;
        size_t wrong = 0, measured = 0;
        for (size_t i = 0; i < rows.size() && wrong <= 5; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            ASSERT_EQ(rows[i].size(), 18u);
            const TDateTime stamp = rowTimes[i];
            size_t surely = 0, perhaps = 0;
            while (surely < fixRead.size() && fixRead[surely] <= stamp)
                ++surely;
            for (perhaps = surely; perhaps < fixRead.size() && fixRead[perhaps] < stamp + millisecond;)
                ++perhaps;
            bool placed = false;
            for (size_t fixes = surely; fixes <= perhaps && !placed; ++fixes) {
                if (fixes == 0) {
                    placed = rows[i][1].empty() && rows[i][2].empty();
                    continue;
                }
                const int fix = static_cast<int>(fixes - 1);
                placed = !rows[i][1].empty() && !rows[i][2].empty() &&
                         std::fabs(CNumber(rows[i][1]) - Latitude(fix)) < 1e-7 &&
                         std::fabs(CNumber(rows[i][2]) - Longitude(fix)) < 1e-7;
            }
            EXPECT_TRUE(placed) << rows[i][1] << " " << rows[i][2] << " after fix " << surely;
            if (surely > 0) {
                EXPECT_EQ(rows[i][14], "4");
            }
            wrong += !placed;
            // Seen from the devices: a sounding read after its fix and before the next fix was written carries its
            // own fix.
            const size_t own = i;
            if (fixRead[own] < written[own].Began &&
                (own + 1 == rows.size() || stamp + millisecond < fixWritten[own + 1].Began)) {
                ++measured;
                EXPECT_TRUE(std::fabs(CNumber(rows[i][1]) - Latitude(static_cast<int>(own))) < 1e-7)
                    << "not its own fix " << rows[i][1];
            }
        }
        // Most pairs are read so even on a loaded machine; without them the check above proves nothing.
        EXPECT_GE(measured, rows.size() / 2);
    }

    static double Latitude(int i) { return 41.0 + i * 1e-4; }
    static double Longitude(int i) { return 29.5 + i * 1e-4; }

    survey_test::TSerialDevice Gnss{11, &TFNav::ZGPS1};
    survey_test::TSerialDevice Sounder{12, &TFNav::ZSENSOR};
    std::atomic<double> Clock{0};
};

// The rule itself, on a clock the test sets. While the main thread is held, the ports read a sounding between
// two fixes, then a sounding after a newer fix; then only the sounder's port is polled. Each row is dated when
// its line was read, not when it was handled, and carries the fix current then: the receiver's lines read before
// it are handled first, and a fix read after it does not move it.
TEST_F(RealtimeHeldHandlers, ARowIsDatedWhenItsLineWasReadAndPlacedByTheFixCurrentThen)
{
    const TDateTime start = EncodeDate(2025, 6, 3) + EncodeTime(10, 0, 0, 0);
    const auto at = [start](int milliseconds) { return start + milliseconds / 86400000.0; };
    Clock = start;
    SetNowClock([this] { return Clock.load(); });
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(ReadAt(Gnss, at(0), survey_test::Gga(Latitude(0), Longitude(0), 4)));
    FNav->ZGPS1->Poll();
    ASSERT_EQ(Gnss.Received, 1u);

    ASSERT_TRUE(ReadAt(Sounder, at(50), NmeaSentenceOf("SDDPT,7.5,0.0")));
    ASSERT_TRUE(ReadAt(Gnss, at(100), survey_test::Gga(Latitude(1), Longitude(1), 4)));
    ASSERT_TRUE(ReadAt(Sounder, at(150), NmeaSentenceOf("SDDPT,8.5,0.0")));
    ASSERT_TRUE(ReadAt(Gnss, at(200), survey_test::Gga(Latitude(2), Longitude(2), 4)));
    Clock = at(5000);
    FNav->ZSENSOR->Poll();
    ASSERT_EQ(Sounder.Received, 2u);
    FNav->Realtime->Click();

    const std::vector<std::vector<std::string>> rows = Rows(std::string(DataPaths.CoordinatesPath));
    ASSERT_EQ(rows.size(), 2u);
    const struct {
        int read, fix;
    } expected[] = {{50, 0}, {150, 1}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ASSERT_EQ(rows[i].size(), 18u);
        EXPECT_NEAR((RowTime(rows[i][0]) - at(expected[i].read)) * 86400, 0, 0.0005) << rows[i][0];
        EXPECT_NEAR(CNumber(rows[i][1]), Latitude(expected[i].fix), 1e-7) << rows[i][1];
        EXPECT_NEAR(CNumber(rows[i][2]), Longitude(expected[i].fix), 1e-7) << rows[i][2];
        EXPECT_EQ(rows[i][14], "4");
    }
}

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
        // When the program read each fix's sentence.
        std::vector<TDateTime> fixRead;
        TQuarexSerialGPS* receiver = FNav->ZGPS1;
        const TSerialGPSCommandEvent gnssHandler = receiver->OnNewCommand;
        receiver->OnNewCommand = [&](TObject* sender, const AnsiString& line) {
            if (line.find("GGA") != std::string::npos)
                fixRead.push_back(receiver->LineStamp());
            gnssHandler(sender, line);
        };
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
        std::vector<TWrite> fixWritten(Lines), written(Lines);
        std::atomic<bool> sent{false};
        std::thread devices([&] {
            const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            for (int i = 0; i < Lines; ++i) {
                const auto at = start + std::chrono::milliseconds(100 * i);
                std::this_thread::sleep_until(at);
                TWrite& fix = fixWritten[static_cast<size_t>(i)];
                fix.Began = Now();
                Gnss.Pty.Send(survey_test::Gga(Latitude(i), Longitude(i), 4) + "\r\n");
                fix.Ended = Now();
                std::this_thread::sleep_until(at + std::chrono::milliseconds(50));
                TWrite& sounding = written[static_cast<size_t>(i)];
                sounding.Began = Now();
                Sounder.Pty.Send(NmeaSentenceOf("SDDPT," + std::to_string(5 + i % 7) + ".5,0.0") + "\r\n");
                sounding.Ended = Now();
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
        receiver->OnNewCommand = gnssHandler;
        EXPECT_EQ(Sounder.Received, static_cast<size_t>(Lines));
        EXPECT_EQ(Gnss.Received, static_cast<size_t>(Lines));

        // The one box is the one held; nothing else asked the surveyor anything.
        const std::vector<TDialogRequest>& requests = Answerer::Requests();
        ASSERT_EQ(requests.size(), c.hold == THold::MessageBox ? 1u : 0u)
            << (requests.empty() ? std::string() : std::string(requests.front().Text));
        EXPECT_EQ(std::string(FMsg->Msg->Text).find("could not be handled"), std::string::npos);

        // Every line is stamped as it is read, within 0.5 s of its write, not when its handler gets to it (a held
        // handler gets to 45 of them 0.5 to 5 s late). The bound leaves room for a machine loaded by other work.
        const auto readInTime = [](const std::vector<TWrite>& writes, const std::vector<TDateTime>& reads) {
            for (size_t i = 0; i < reads.size(); ++i)
                EXPECT_TRUE(writes[i].ReadWithin(reads[i], 0.5)) << "line " << i;
        };
        ASSERT_EQ(fixRead.size(), static_cast<size_t>(Lines));
        readInTime(fixWritten, fixRead);

        const std::vector<std::vector<std::string>> rows = Rows(std::string(DataPaths.CoordinatesPath));
        ASSERT_EQ(rows.size(), static_cast<size_t>(Lines));
        std::vector<TDateTime> rowTimes;
        for (const std::vector<std::string>& row : rows)
            rowTimes.push_back(RowTime(row.at(0)));
        readInTime(written, rowTimes);
        ASSERT_NO_FATAL_FAILURE(ExpectFixesCurrentThen(rows, rowTimes, fixRead, fixWritten, written));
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
