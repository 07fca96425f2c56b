#include "platform/os/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace {

std::mutex LauncherMutex;
TShellLauncher CustomLauncher;

// posix_spawnp without a shell; a detached thread reaps the child so that no zombie stays behind.
bool Spawn(const std::vector<String>& argv)
{
    if (argv.empty() || argv[0].empty())
        return false;
    std::vector<char*> args;
    for (const String& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool Launch(const std::vector<String>& argv)
{
    TShellLauncher launcher;
    {
        const std::lock_guard lock(LauncherMutex);
        launcher = CustomLauncher;
    }
    return launcher ? launcher(argv) : Spawn(argv);
}

} // namespace

void SetShellLauncher(TShellLauncher launcher)
{
    const std::lock_guard lock(LauncherMutex);
    CustomLauncher = std::move(launcher);
}

bool ShellOpen(const String& target)
{
    return Launch({"xdg-open", target});
}

bool StartProgram(const String& program, const std::vector<String>& arguments)
{
    std::vector<String> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Launch(argv);
}
