// Every program of the build starts headless, is closed as a user would close it, and ends with exit status 0:
// no crash while the windows are freed, nothing left behind. The programs themselves run, not a copy of their
// windows, so faults of the exit path (static objects destroyed in the wrong order) show. The same test runs
// against the AddressSanitizer build (scripts/sanitized-programs.sh).
//
// To add a program: one row in Programs below. A program of the build without a row fails.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/os/SerialPort.h"
#include "tests/support/PtyPair.h"

namespace {

struct TProgramRow {
    const char* Name;
    // How a user closes it: "window" (the close button), "menu:File|Exit" (that menu item).
    std::vector<const char*> Closes;
    // The settings file the program finds at its start (empty: none), and what it sets, for the test's name.
    const char* Settings = "";
    const char* SettingsName = "";
};

const TProgramRow Programs[] = {
    {"Brisko", {"window"}}, // its File menu has no Exit
    {"Velmora", {"window", "menu:File|Exit"}},
    {"Zentova", {"window", "menu:File|Exit"}},
    // With "Close To Tray" a close only hides the window; Exit ends the program.
    {"Zentova", {"menu:File|Exit"}, "[CloseToTray]\r\nCloseToTray=1\r\n", "close_to_tray"},
};

// The programs of this build, by name: "Name=path,Name=path" from the build.
std::map<std::string, std::string> BuiltPrograms()
{
    std::map<std::string, std::string> programs;
    std::stringstream list(XQM_PROGRAMS);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos)
            programs[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return programs;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program run in a scratch folder of its own (data root and INI folder), its output in a file there. The port
// COM1 is a pseudo-terminal, so that the program has a device open while it closes.
class TProgramRun {
public:
    TProgramRun(const std::string& name, const std::string& path, const std::string& close,
                const std::string& settings = "")
    {
        Folder = std::filesystem::temp_directory_path()
                 / ("xqm-programs-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(++Runs));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "ini");
        if (!settings.empty())
            std::ofstream(Folder / "ini" / (name + ".INI"), std::ios::binary) << settings;
        Output = Folder / "output.txt";
        Device.MapPort(1);
        Pid = ::fork();
        if (Pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("XQM_ROOT", (Folder / "root").c_str(), 1);
            ::setenv("XQM_INI_DIR", (Folder / "ini").c_str(), 1);
            if (close.empty())
                ::unsetenv("XQM_CLOSE_AFTER_START");
            else
                ::setenv("XQM_CLOSE_AFTER_START", close.c_str(), 1);
            if (!std::freopen(Output.c_str(), "w", stdout) || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
                ::_exit(126);
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~TProgramRun()
    {
        if (Pid > 0 && !Ended) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, &Status, 0);
        }
        std::filesystem::remove_all(Folder);
    }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // Waits for the end; false when the program still runs after `seconds` (it is then killed).
    bool Wait(int seconds)
    {
        Ended = WaitUntil([this] { return ::waitpid(Pid, &Status, WNOHANG) == Pid; }, seconds * 1000);
        return Ended;
    }
    // Whether the program has the pseudo-terminal of COM1 open and locked. The lock follows the open a moment
    // later: a test that tried the port in between would take the lock itself.
    bool HoldsDevice() const
    {
        std::error_code error;
        const std::string proc = "/proc/" + std::to_string(Pid);
        for (const auto& fd : std::filesystem::directory_iterator(proc + "/fd", error))
            if (std::filesystem::read_symlink(fd.path(), error) == Device.SlavePath() &&
                ReadText(proc + "/fdinfo/" + fd.path().filename().string()).find("FLOCK") != std::string::npos)
                return true;
        return false;
    }
    void Kill()
    {
        ::kill(Pid, SIGKILL);
        Wait(10);
    }
    // What the program wrote to stdout and stderr.
    std::string Text() const { return ReadText(Output); }

    pid_t Pid = -1;
    int Status = 0;

private:
    static inline int Runs = 0;
    std::filesystem::path Folder;
    std::filesystem::path Output;
    TPtyPair Device;
    bool Ended = false;
};

struct TCloseCase {
    std::string Program;
    std::string Close;
    std::string Settings;
    std::string SettingsName;
};

void PrintTo(const TCloseCase& c, std::ostream* out)
{
    *out << c.Program << " closed by " << c.Close;
}

std::vector<TCloseCase> CloseCases()
{
    std::vector<TCloseCase> cases;
    for (const TProgramRow& row : Programs)
        for (const char* close : row.Closes)
            cases.push_back({row.Name, close, row.Settings, row.SettingsName});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<TCloseCase>& info)
{
    std::string name = info.param.Program + "_" + info.param.Close;
    if (!info.param.SettingsName.empty())
        name += "_" + info.param.SettingsName;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ProgramStartClose : public testing::TestWithParam<TCloseCase> {};

TEST_P(ProgramStartClose, EndsWithStatusZero)
{
    const auto programs = BuiltPrograms();
    const auto found = programs.find(GetParam().Program);
    if (found == programs.end())
        GTEST_SKIP() << GetParam().Program << " is not part of this build yet";
    TProgramRun run(GetParam().Program, found->second, GetParam().Close, GetParam().Settings);
    ASSERT_TRUE(run.Wait(120)) << "still running after the close:\n" << run.Text();
    const std::string text = run.Text();
    EXPECT_NE(text.find("closing by " + GetParam().Close), std::string::npos)
        << "the program ended before the close:\n" << text;
    ASSERT_TRUE(WIFEXITED(run.Status)) << "ended by signal " << WTERMSIG(run.Status) << ":\n" << text;
    EXPECT_EQ(WEXITSTATUS(run.Status), 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramStartClose, testing::ValuesIn(CloseCases()), CaseName);

TEST(ProgramTable, NamesEveryProgramOfTheBuild)
{
    for (const auto& [name, path] : BuiltPrograms()) {
        bool listed = false;
        for (const TProgramRow& row : Programs)
            listed = listed || name == row.Name;
        EXPECT_TRUE(listed) << name << " is built but has no row in Programs";
    }
}

// The system lets go of a port when its program dies, however it dies: a crashed program leaves no lock.
TEST(ProgramKilled, LeavesItsPortFreeForTheNext)
{
    const auto programs = BuiltPrograms();
    if (!programs.count("Brisko"))
        GTEST_SKIP() << "Brisko is not part of this build";
    TProgramRun run("Brisko", programs.at("Brisko"), "");
    ASSERT_TRUE(WaitUntil([&] { return run.HoldsDevice(); }, 60000)) << run.Text();
    EXPECT_EQ(SerialOpen("COM1"), INVALID_HANDLE_VALUE) << "the running program holds the port";
    run.Kill();
    const THandle handle = SerialOpen("COM1");
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    SerialClose(handle);
}

} // namespace
