// Every writer that adds to a file, on a disk that fills up after a given number of bytes: the file keeps its
// old contents, or them plus whole entries, and a missing entry is reported. Here because the serial monitor
// links every writer: the events log, the raw NMEA log, the terminal log, text lines and the port mapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "daylogs/EventLog.h"
#include "platform/os/SerialPortNames.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/SysUtils.h"
#include "tests/gnss/SerialGPSFixture.h"

namespace {

namespace fs = std::filesystem;

// A writer: the file at Path holds Old before; Write adds Entries in order and gives false when it reported
// that one was not written.
struct TWriter {
    std::string Name;
    std::string Path;
    std::string Old;
    std::vector<std::string> Entries;
    std::function<bool()> Write;
};

class WholeEntriesTest : public SerialGPSTest {
protected:
    void SetUp() override
    {
        SerialGPSTest::SetUp();
        Folder = fs::temp_directory_path() / ("xqm-whole-" + std::to_string(::getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder / "root");
        ::setenv("XQM_ROOT", (Folder / "root").c_str(), 1);
        SetNowClock([] { return EncodeDate(2024, 5, 17) + EncodeTime(14, 3, 9, 250); });
    }
    void TearDown() override
    {
        SimulateDiskFull(-1);
        SetNowClock(nullptr);
        ::unsetenv("XQM_ROOT");
        fs::remove_all(Folder);
    }
    static std::string Contents(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The serial component logging two received lines in the given build.
    TWriter GpsLog(const std::string& name, TSerialGPSBuild build, const std::string& stamp)
    {
        const std::string path = (Folder / (name + ".log")).string();
        const std::string lines[] = {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
                                     "$SDDBT,7.7,f,2.3,M,1.3,F*05"};
        return {name, path, "earlier run\r\n", {stamp + lines[0] + "\r\n", stamp + lines[1] + "\r\n"},
                [this, path, build, lines] {
                    auto gps = MakeGps(build);
                    gps->NMEALog = true;
                    gps->LogTime = true;
                    gps->LogFileName = path;
                    gps->Open();
                    Feed(*gps, lines[0] + "\r\n" + lines[1] + "\r\n");
                    const bool written = gps->LogFileOpen() && !gps->LogWriteFailed();
                    gps->Close();
                    return written;
                }};
    }

    fs::path Folder;
};

TEST_F(WholeEntriesTest, AFullDiskLeavesTheOldContentsOrWholeEntriesAndIsReported)
{
    const std::string events = (Folder / "2024-05-17 Events.log").string();
    const std::string stamp = DateTimeToStr(Now());
    const std::string lines = (Folder / "lines.txt").string();

    // Two USB adapters that the port scan numbers and remembers in the mapping file.
    const fs::path system = Folder / "system";
    const std::string byId = (system / "dev/serial/by-id").string() + "/";
    fs::create_directories(byId);
    for (const char* node : {"ttyUSB0", "ttyUSB1", "own"})
        std::ofstream(system / "dev" / node).put('\0');
    fs::create_symlink("../../ttyUSB0", byId + "usb-Receiver-if00");
    fs::create_symlink("../../ttyUSB1", byId + "usb-Sounder-if00");
    const std::string own = (system / "dev/own").string();
    std::vector<std::string> numbering;
    const auto scan = [&] {
        std::vector<std::string> got;
        bool remembered = true;
        for (const TSerialPortEntry& entry : ScanSerialPorts(system.string())) {
            got.push_back(entry.Name + " " + entry.Device);
            if (entry.Device.rfind(byId, 0) == 0)
                remembered = remembered && entry.Source == "mapping file";
        }
        numbering = got;
        return remembered;
    };

    const TWriter writers[] = {
        {"text lines", lines, "kept\r\n", {"first\r\n", "second line\r\n"},
         [&] { return AppendTextLine(lines, "first") && AppendTextLine(lines, "second line"); }},
        {"events log", events, "\r\nAuto Event:\tearlier",
         {"\r\nAuto Event:\t" + stamp + "\tNTRIP connected", "\r\nAuto Event:\t" + stamp + "\tline 1\r\nline 2"},
         [&] { return AppendEventLog("NTRIP connected", events) && AppendEventLog("line 1\nline 2", events); }},
        GpsLog("raw NMEA log", TSerialGPSBuild::Navigation, "2024-05-17 14:03:09.250 "),
        GpsLog("terminal log", TSerialGPSBuild::Monitor, "2024-05-17 140309250 "),
        // Replaced whole: the old lines, or them and both new ones.
        {"serial-ports.txt", SerialPortMapFile(), "# mine\r\nCOM9=" + own + "\r\n",
         {"COM1=" + byId + "usb-Receiver-if00\r\nCOM2=" + byId + "usb-Sounder-if00\r\n"}, scan},
    };
    for (const TWriter& writer : writers) {
        size_t total = 0;
        for (const std::string& entry : writer.Entries)
            total += entry.size();
        const size_t first = writer.Entries[0].size();
        // No space at all, a byte, around the end of the first entry, and short of the end by one byte (the
        // whole file for the mapping, which is written whole).
        for (const long long space : {0LL, 1LL, static_cast<long long>(first) - 1, static_cast<long long>(first),
                                      static_cast<long long>(first) + 1, static_cast<long long>(total) - 1,
                                      static_cast<long long>(writer.Old.size() + total) - 1, -1LL}) {
            SCOPED_TRACE(writer.Name + ", space for " + std::to_string(space) + " bytes");
            std::ofstream(writer.Path, std::ios::binary | std::ios::trunc) << writer.Old;
            SimulateDiskFull(space);
            const bool reported = !writer.Write();
            SimulateDiskFull(-1);
            const std::string contents = Contents(writer.Path);
            ASSERT_EQ(contents.compare(0, writer.Old.size(), writer.Old), 0) << contents;
            std::string expected = writer.Old;
            size_t whole = 0;
            while (whole < writer.Entries.size() && contents.size() > expected.size())
                expected += writer.Entries[whole++];
            EXPECT_EQ(contents, expected);
            EXPECT_EQ(reported, whole < writer.Entries.size()) << whole << " whole entries";
            if (space < 0) {
                EXPECT_EQ(whole, writer.Entries.size());
            }
            if (writer.Path == SerialPortMapFile() && reported) {
                // The numbers given out while the file could not be written are the ones the next scan gives.
                const std::vector<std::string> given = numbering;
                scan();
                EXPECT_EQ(numbering, given);
            }
        }
    }
}

}  // namespace
