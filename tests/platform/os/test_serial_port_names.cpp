// How "COMn" finds its device (environment, mapping file, automatic numbering), the port list, and the
// data root that holds the mapping file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/DataRoot.h"
#include "platform/os/SerialPort.h"
#include "platform/os/SerialPortNames.h"
#include "tests/support/PtyPair.h"

namespace {

namespace fs = std::filesystem;

// A fresh data root (and so an own mapping file) and no XQM_COMn from outside.
class SerialPortNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("xqm-ports-" + std::to_string(::getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root);
        ::setenv("XQM_ROOT", Root.c_str(), 1);
        for (int n = 1; n <= 40; ++n)
            ::unsetenv(("XQM_COM" + std::to_string(n)).c_str());
    }
    void TearDown() override
    {
        ::unsetenv("XQM_ROOT");
        fs::remove_all(Root);
    }

    void WriteMapFile(const std::string& text) const { std::ofstream(SerialPortMapFile()) << text; }

    // A file standing in for a device node.
    std::string MakeDevice(const std::string& relative) const
    {
        const fs::path path = Root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path).put('\0');
        return path.string();
    }

    fs::path Root;
};

TEST_F(SerialPortNamesTest, MappingFileAndEnvironmentNameDevices)
{
    const std::string usb = MakeDevice("dev/ttyUSB0");
    const std::string pts = MakeDevice("dev/pts/4");
    WriteMapFile("# serial ports of this machine\r\n"
                 "\r\n"
                 "COM3=" + usb + "\r\n"
                 "  com5 = " + pts + "  \n"
                 "#COM6=/dev/ttyS5\n"
                 "COM7=/dev/no-such-serial-device\n"
                 "not a mapping\n"
                 "LPT1=/dev/lp0\n");
    EXPECT_EQ(SerialPortMapFile(), Root.string() + "/serial-ports.txt");
    EXPECT_EQ(SerialPortDevice("COM3"), usb);
    EXPECT_EQ(SerialPortDevice("com5"), pts);
    EXPECT_EQ(SerialPortDevice("COM6"), "");
    EXPECT_EQ(SerialPortDevice("COM7"), "/dev/no-such-serial-device") << "so that the open fails";
    EXPECT_EQ(SerialPortDevice("LPT1"), "");
    EXPECT_EQ(SerialPortDevice("COM"), "");
    EXPECT_EQ(SerialPortDevice("COM3x"), "");

    ::setenv("XQM_COM3", pts.c_str(), 1);
    EXPECT_EQ(SerialPortDevice("COM3"), pts) << "the environment wins over the file";
    ::unsetenv("XQM_COM3");
}

TEST_F(SerialPortNamesTest, PortListHoldsTheNamesThatResolveInNumberOrder)
{
    const std::string a = MakeDevice("dev/a");
    const std::string b = MakeDevice("dev/b");
    WriteMapFile("COM10=" + a + "\nCOM2=" + b + "\nCOM4=/dev/no-such-serial-device\n");
    TPtyPair pty;
    pty.MapPort(1);

    std::vector<String> names;
    for (const TSerialPortEntry& entry : ScanSerialPorts(Root.string() + "/empty-system"))
        names.push_back(entry.Name + " " + entry.Device + " " + entry.Source);
    EXPECT_EQ(names, (std::vector<String>{"COM1 " + pty.SlavePath() + " environment", "COM2 " + b + " mapping file",
                                          "COM10 " + a + " mapping file"}));
}

// A pretend system: /dev nodes, the by-id links of USB adapters, and the sysfs type of the built-in ports.
struct TSystemCase {
    const char* What;
    std::vector<std::string> Nodes;                          // under dev/
    std::vector<std::pair<std::string, std::string>> ById;   // link name -> target under dev/
    std::vector<std::pair<int, int>> BuiltInTypes;           // ttyS number -> sysfs type
    std::string MapFile;                                     // "COMn=dev/..." relative to the root
    std::vector<std::string> Expected;                       // "COMn device" with device relative to dev/
};

TEST_F(SerialPortNamesTest, AutomaticNumbering)
{
    const TSystemCase cases[] = {
        {"nothing", {}, {}, {}, "", {}},
        {"built-in ports without hardware are left out", {"ttyS0", "ttyS1"}, {}, {{0, 0}, {1, 0}}, "", {}},
        {"built-in ttySn is COM(n+1); adapters take the lowest free numbers",
         {"ttyS0", "ttyS1", "ttyS2", "ttyUSB0"}, {}, {{0, 4}, {1, 0}, {2, 4}}, "",
         {"COM1 ttyS0", "COM2 ttyUSB0", "COM3 ttyS2"}},
        {"adapters in by-id order, each once; ACM before USB among the rest",
         {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyUSB2"},
         {{"usb-Prolific_B-if00-port0", "ttyUSB0"}, {"usb-FTDI_A-if00-port0", "ttyUSB1"}}, {}, "",
         {"COM1 serial/by-id/usb-FTDI_A-if00-port0", "COM2 serial/by-id/usb-Prolific_B-if00-port0", "COM3 ttyACM0",
          "COM4 ttyUSB2"}},
        {"numbers by device number, not by name", {"ttyUSB10", "ttyUSB9"}, {}, {}, "",
         {"COM1 ttyUSB9", "COM2 ttyUSB10"}},
        {"a mapped device is not numbered again and its number is skipped",
         {"ttyS0", "ttyUSB0", "ttyUSB1"}, {}, {{0, 4}}, "COM2=dev/ttyUSB1\nCOM1=dev/ttyUSB0\n",
         {"COM1 ttyUSB0", "COM2 ttyUSB1", "COM3 ttyS0"}},
        // Lines that a full disk cut short while an older version appended them hold no number; the whole
        // name of an unplugged adapter keeps its number.
        {"a device path cut short within a name", {"ttyUSB0"}, {{"usb-FTDI_A-if00-port0", "ttyUSB0"}}, {},
         "COM1=dev/serial/by-id/usb-FT\n", {"COM1 serial/by-id/usb-FTDI_A-if00-port0"}},
        {"a device path cut short after a separator", {"ttyUSB0"}, {{"usb-FTDI_A-if00-port0", "ttyUSB0"}}, {},
         "COM1=dev/serial/\r\n", {"COM1 serial/by-id/usb-FTDI_A-if00-port0"}},
        {"an unplugged adapter", {"ttyUSB0"}, {{"usb-FTDI_A-if00-port0", "ttyUSB0"}}, {},
         "COM1=dev/serial/by-id/usb-Gone-if00-port0\n", {"COM2 serial/by-id/usb-FTDI_A-if00-port0"}},
    };
    for (const TSystemCase& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path system = Root / "system";
        fs::remove_all(system);
        const std::string dev = (system / "dev").string() + "/";
        for (const std::string& node : c.Nodes)
            MakeDevice("system/dev/" + node);
        fs::create_directories(system / "dev/serial/by-id");
        for (const auto& [link, target] : c.ById)
            fs::create_symlink("../../" + target, system / "dev/serial/by-id" / link);
        for (const auto& [number, type] : c.BuiltInTypes) {
            const fs::path folder = system / ("sys/class/tty/ttyS" + std::to_string(number));
            fs::create_directories(folder);
            std::ofstream(folder / "type") << type << "\n";
        }
        std::string mapFile = c.MapFile;
        for (size_t at = 0; (at = mapFile.find("=dev/", at)) != std::string::npos; at += dev.size())
            mapFile.replace(at + 1, 4, dev);
        WriteMapFile(mapFile);

        std::vector<std::string> got;
        for (const TSerialPortEntry& entry : ScanSerialPorts(system.string()))
            got.push_back(entry.Name + " " + entry.Device.substr(dev.size()));
        EXPECT_EQ(got, c.Expected);
    }
}

// An adapter keeps its first number while others come and go, as Windows keeps a COM number per device: a
// program that saved "COM2" for its echo sounder must not open the GNSS receiver under that name later.
TEST_F(SerialPortNamesTest, AdaptersKeepTheirNumbersWhenOthersComeAndGo)
{
    const fs::path system = Root / "system";
    const std::string byId = (system / "dev/serial/by-id").string() + "/";
    fs::create_directories(byId);
    const auto plug = [&](const std::string& id, const std::string& node) {
        MakeDevice("system/dev/" + node);
        fs::create_symlink("../../" + node, byId + id);
    };
    const auto unplug = [&](const std::string& id, const std::string& node) {
        fs::remove(byId + id);
        fs::remove(system / "dev" / node);
    };
    const auto scan = [&] {
        std::vector<std::string> got;
        for (const TSerialPortEntry& entry : ScanSerialPorts(system.string()))
            if (entry.Device.rfind(byId, 0) == 0)
                got.push_back(entry.Name + " " + entry.Device.substr(byId.size()));
        return got;
    };
    // The user's own line, left without its line break.
    WriteMapFile("COM9=" + MakeDevice("dev/own"));

    plug("usb-Sounder-if00", "ttyUSB0");
    plug("usb-Receiver-if00", "ttyUSB1");
    EXPECT_EQ(scan(), (std::vector<std::string>{"COM1 usb-Receiver-if00", "COM2 usb-Sounder-if00"}));
    EXPECT_EQ(SerialPortDevice("COM9"), (Root / "dev/own").string()) << "the user's line is kept whole";

    // The receiver goes; a new adapter whose name sorts first comes: the sounder stays COM2, COM1 waits for
    // the receiver.
    unplug("usb-Receiver-if00", "ttyUSB1");
    plug("usb-Antenna-if00", "ttyUSB2");
    EXPECT_EQ(scan(), (std::vector<std::string>{"COM2 usb-Sounder-if00", "COM3 usb-Antenna-if00"}));
    plug("usb-Receiver-if00", "ttyUSB1");
    EXPECT_EQ(scan(), (std::vector<std::string>{"COM1 usb-Receiver-if00", "COM2 usb-Sounder-if00",
                                                "COM3 usb-Antenna-if00"}));

    // Without a data root nothing is remembered and nothing fails.
    ::setenv("XQM_ROOT", (Root / "no such root").c_str(), 1);
    unplug("usb-Receiver-if00", "ttyUSB1");
    EXPECT_EQ(scan(), (std::vector<std::string>{"COM1 usb-Antenna-if00", "COM2 usb-Sounder-if00"}));
    EXPECT_FALSE(fs::exists(Root / "no such root"));
}

TEST_F(SerialPortNamesTest, PseudoTerminalOpensThroughItsName)
{
    TPtyPair pty;
    pty.MapPort(12);
    EXPECT_EQ(SerialPortDevice("COM12"), pty.SlavePath());
    const THandle handle = SerialOpen("COM12");
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    SerialClose(handle);
}

TEST(DataRoot, FromTheEnvironmentElseTheHomeFolder)
{
    const std::string home = fs::temp_directory_path().string();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XQM_ROOT", "/data/xqm", 1);
    EXPECT_EQ(DataRoot(), "/data/xqm/");
    ::setenv("XQM_ROOT", "/data/xqm/", 1);
    EXPECT_EQ(DataRoot(), "/data/xqm/");
    ::setenv("XQM_ROOT", "", 1);
    EXPECT_EQ(DataRoot(), home + "/XQM/");
    ::unsetenv("XQM_ROOT");
    EXPECT_EQ(DataRoot(), home + "/XQM/");
}

// A user without a home folder gets a data root of its own, never a shared folder that another user could
// have made first (to read the logs, or to plant a mapping file that sends a port elsewhere). The user is
// nobody, whose home does not exist, in a child process: the superuser drops to it.
TEST(DataRoot, WithoutAHomeFolderIsPrivateToTheUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to run as a user without a home folder";
    const uid_t nobody = 65534;
    const fs::path tmp = fs::temp_directory_path() / ("xqm-nohome-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    const fs::path planted = tmp / "planted";
    fs::create_directories(planted);
    fs::permissions(planted, fs::perms::all);

    // The data root as the child process of nobody sees it, with $TMPDIR set to the test's folder and $HOME
    // unset or naming a folder that is not there.
    std::string notice;  // what the child's start said of its home
    const auto rootOfNobody = [&](const char* home = nullptr) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
            if (home)
                ::setenv("HOME", home, 1);
            else
                ::unsetenv("HOME");
            ::unsetenv("XQM_ROOT");
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const String root = DataRoot();
            const String said = root + "\n" + DataRootNotice();
            ::_exit(::write(fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
        }
        ::close(fds[1]);
        std::string root;
        char buffer[512];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            root.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        notice = root.substr(std::min(root.size(), root.find('\n') + 1));
        return root.substr(0, root.find('\n'));
    };
    const auto expectPrivate = [&](const std::string& root) {
        struct stat info {};
        const fs::path home = fs::path(root).parent_path().parent_path();
        ASSERT_EQ(::lstat(home.c_str(), &info), 0) << root;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << root;
        EXPECT_EQ(info.st_uid, nobody) << root;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << root;
    };

    const std::string own = (tmp / "XQM-65534").string();
    std::string root = rootOfNobody();
    EXPECT_EQ(root, own + "/XQM/");
    expectPrivate(root);
    EXPECT_EQ(rootOfNobody(), root) << "the same folder on the next start";
    EXPECT_EQ(rootOfNobody("/nonexistent-home-of-nobody"), root) << "HOME naming no folder is no home folder";
    EXPECT_EQ(notice, "There is no home folder (HOME names /nonexistent-home-of-nobody, which is no folder): the "
                      "data root is in " + own + "/XQM/, readable by this user only.");
    // A home the user cannot enter is none either, and the notice names the folder used instead.
    const fs::path closed = tmp / "closed-home";
    fs::create_directories(closed);
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(rootOfNobody(closed.c_str()), root);
    EXPECT_EQ(notice, "There is no home folder (HOME names " + closed.string() + ", which this user cannot enter): "
                      "the data root is in " + own + "/XQM/, readable by this user only.");
    fs::remove(closed);

    // Another user made the name first, as a link to a folder open to all: not used.
    fs::remove_all(own);
    fs::create_directory_symlink(planted, own);
    root = rootOfNobody();
    EXPECT_EQ(root.rfind(own + "-", 0), 0u) << root;
    expectPrivate(root);
    EXPECT_EQ(rootOfNobody(), root) << "the user's own folder again on the next start, not a new one";
    // Another user's folder of that pattern is never taken.
    const fs::path others = tmp / "XQM-65534-0";
    fs::create_directory(others);
    fs::permissions(others, fs::perms::owner_all);
    EXPECT_EQ(rootOfNobody(), root);
    fs::remove(others);

    // The name taken, the user's own folder gone and nothing else can be made there: the planted folder is
    // still not used, and no folder can be made below the root the program gets.
    fs::remove_all(fs::path(root).parent_path().parent_path());
    fs::permissions(tmp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    root = rootOfNobody();
    EXPECT_NE(root.rfind(tmp.string(), 0), 0u) << root;
    std::error_code error;
    EXPECT_FALSE(fs::create_directories(fs::path(root) / "2026-12-13" / "LOG", error)) << root;
    EXPECT_TRUE(fs::is_empty(planted));
    fs::remove_all(tmp);
}

}  // namespace
