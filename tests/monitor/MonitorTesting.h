#pragma once
// Brisko's windows as the program creates them, on a pseudo-terminal that stands for the device on "COM3":
// the data root and the INI folder live in a scratch folder of the test, the clock stands at
// 2024-05-01 09:07:03.250, the answerer is scripted and the shell launcher only records. The test raises the
// component's poll ticks itself.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "monitor/LogPaths.h"
#include "monitor/MonitorIni.h"
#include "monitor/uAbout.h"
#include "monitor/uAverage.h"
#include "monitor/uiomonitor.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/SysUtils.h"
#include "tests/support/PtyPair.h"

namespace monitor_test {

inline std::string ReadBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MonitorTest : public testing::Test {
protected:
    static constexpr int PortNumber = 3;

    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path()
                 / ("xqm-monitor-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "ini");
        SetRoot((Folder / "root").string());
        ::setenv("XQM_INI_DIR", (Folder / "ini").c_str(), 1);
        Answerer::UseScript();
        SetShellLauncher([this](const std::vector<String>& argv) {
            Launched.push_back(argv);
            return true;
        });
        SetNowClock([] { return EncodeDate(2024, 5, 1) + EncodeTime(9, 7, 3, 250); });
        InitLogPaths();
        Pty.MapPort(PortNumber);
        Paused = false;
        GV_SHOW_DATE_TIME = false;
        SampleCount = 0;
        RunningAverage = 0;
        fAbout = new TfAbout(nullptr);
        fAverage = new TfAverage(nullptr);
    }

    void TearDown() override
    {
        delete fIOMonitor;
        delete fAverage;
        delete fAbout;
        fIOMonitor = nullptr;
        fAverage = nullptr;
        fAbout = nullptr;
        SetNowClock({});
        SetShellLauncher({});
        ::unsetenv("XQM_ROOT");
        ::unsetenv("XQM_INI_DIR");
        std::filesystem::remove_all(Folder);
    }

    // The data root (XQM_ROOT); the log paths follow at the next InitLogPaths.
    static void SetRoot(const std::string& root) { ::setenv("XQM_ROOT", root.c_str(), 1); }

    // Writes the INI file before the window starts.
    static void WriteIni(const std::string& text) { std::ofstream(MonitorIniFileName(), std::ios::binary) << text; }

    // Creates the main window and shows it: folders, port list, settings, connect.
    void Start()
    {
        fIOMonitor = new TfIOMonitor(nullptr);
        fIOMonitor->Show();
    }

    // Closes the window (the settings are written), frees it and starts a new one.
    void Restart()
    {
        Close();
        delete fIOMonitor;
        fIOMonitor = nullptr;
        Start();
    }

    void Close()
    {
        fIOMonitor->Close();
        ASSERT_FALSE(fIOMonitor->Visible);
    }

    // The user picks an item of a port combo: the combo's change event follows.
    static void Choose(TComboBox* combo, const String& item)
    {
        combo->ItemIndex = combo->Items->IndexOf(item);
        ASSERT_GE(combo->ItemIndex, 0) << item;
        combo->OnChange(combo);
    }

    static int Queued(const TQuarexSerialGPS& gps)
    {
        return static_cast<int>(gps.Waiting());
    }

    // The device sends bytes; once they are queued the component polls.
    static void Feed(TPtyPair& device, const std::string& bytes)
    {
        TQuarexSerialGPS& gps = *fIOMonitor->zSerial;
        ASSERT_TRUE(gps.Active);
        device.Send(bytes);
        ASSERT_TRUE(WaitUntil([&] { return Queued(gps) >= static_cast<int>(bytes.size()); }));
        gps.PollTimer->OnTimer(gps.PollTimer);
    }
    void Feed(const std::string& bytes) { Feed(Pty, bytes); }

    static std::vector<String> TerminalLines()
    {
        std::vector<String> lines;
        for (int i = 0; i < fIOMonitor->mTerminal->Lines->Count(); ++i)
            lines.push_back(fIOMonitor->mTerminal->Lines->Strings(i));
        return lines;
    }
    static String LastTerminalLine()
    {
        const auto lines = TerminalLines();
        return lines.empty() ? String() : lines.back();
    }

    // The messages shown through the answerer.
    static std::vector<String> Messages()
    {
        std::vector<String> texts;
        for (const TDialogRequest& r : Answerer::Requests())
            if (r.Kind == TDialogKind::Message)
                texts.push_back(r.Text);
        return texts;
    }

    std::filesystem::path Folder;
    TPtyPair Pty;
    std::vector<std::vector<String>> Launched;
};

} // namespace monitor_test
