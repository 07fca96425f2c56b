#pragma once
// A benchmark against a peer tool on the same input in the same run: our work in a child process (so that its
// memory is its own) and the peer as its own process, alternating for a number of rounds, with medians, peak
// resident memory and the machine's load.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The numbers of a benchmark's command line (sizes, bounds) in order, and `rounds` from "--rounds N" (at
// least 1; left as it is when not given).
inline std::vector<double> CommandLineNumbers(int argc, char** argv, int& rounds)
{
    std::vector<double> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            numbers.push_back(std::atof(argv[i]));
    }
    return numbers;
}

// Resident bytes of this process now.
inline long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Processor seconds of this process so far, user and system, all its threads.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Highest resident bytes of this process so far.
inline long PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// One run: the seconds of the timed part and the processor seconds it took (on a busy machine the one that
// says what a quiet core would take), the peak resident memory of the process and how far the timed part
// raised it above what the process held before it.
struct TRun {
    double Seconds = 0;
    double CpuSeconds = 0;
    long PeakBytes = 0;
    long RiseBytes = 0;
    bool Ok = false;
};

// Times `work` in a child: what comes before it (setting up windows) is not timed, `work` returns whether it
// did what it should.
inline TRun OurRun(const std::function<void()>& setUp, const std::function<bool()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        setUp();
        const long before = ResidentBytes();
        const double cpuBefore = CpuSeconds();
        const auto start = Clock::now();
        TRun run;
        run.Ok = work();
        run.Seconds = SecondsSince(start);
        run.CpuSeconds = CpuSeconds() - cpuBefore;
        run.PeakBytes = PeakResidentBytes();
        run.RiseBytes = run.PeakBytes - before;
        const bool sent = write(channel[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        std::_Exit(sent ? 0 : 1);
    }
    close(channel[1]);
    TRun run;
    if (child < 0 || read(channel[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run))
        run = {};
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

// Runs the peer's command line with its output dropped: its whole run's seconds and its peak resident memory.
// Ok when it exited with 0.
inline TRun PeerRun(const std::vector<std::string>& command)
{
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    TRun run;
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.Seconds = SecondsSince(start);
        run.PeakBytes = usage.ru_maxrss * 1024L;
        run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "load 11.63 6.67 2.81 on 8 cores", as uptime gives it.
inline std::string LoadText()
{
    double load[3] = {};
    getloadavg(load, 3);
    char text[96];
    std::snprintf(text, sizeof text, "load %.2f %.2f %.2f on %ld cores", load[0], load[1], load[2],
                  sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

// The medians of `rounds` rounds of ours and the peer's, one after the other in each round.
struct TComparison {
    double OurSeconds = 0;
    double PeerSeconds = 0;
    double OurPeakBytes = 0;
    double OurRiseBytes = 0;
    double PeerPeakBytes = 0;
    bool Ok = true;
};

inline TComparison Compare(int rounds, const std::function<TRun()>& ours, const std::vector<std::string>& peer)
{
    std::vector<double> ourSeconds, peerSeconds, ourPeak, ourRise, peerPeak;
    TComparison result;
    for (int round = 1; round <= rounds; ++round) {
        const TRun our = ours();
        const TRun their = PeerRun(peer);
        result.Ok = result.Ok && our.Ok && their.Ok;
        std::printf("  round %d: ours %.3f s (peak %.1f MB, +%.1f MB), peer %.3f s (peak %.1f MB)%s; %s\n", round,
                    our.Seconds, our.PeakBytes / 1e6, our.RiseBytes / 1e6, their.Seconds, their.PeakBytes / 1e6,
                    our.Ok && their.Ok ? "" : " FAILED", LoadText().c_str());
        ourSeconds.push_back(our.Seconds);
        peerSeconds.push_back(their.Seconds);
        ourPeak.push_back(static_cast<double>(our.PeakBytes));
        ourRise.push_back(static_cast<double>(our.RiseBytes));
        peerPeak.push_back(static_cast<double>(their.PeakBytes));
    }
    result.OurSeconds = Median(ourSeconds);
    result.PeerSeconds = Median(peerSeconds);
    result.OurPeakBytes = Median(ourPeak);
    result.OurRiseBytes = Median(ourRise);
    result.PeerPeakBytes = Median(peerPeak);
    return result;
}

// The medians of a comparison: our time against the peer's with the speed-up, and the peak memories beside the
// size of the input.
inline void PrintComparison(const char* ours, const char* peer, int rounds, const TComparison& result,
                            double inputBytes)
{
    std::printf("median of %d rounds: %s %.3f s, %s %.3f s: %s %.2f times faster\n", rounds, ours,
                result.OurSeconds, peer, result.PeerSeconds, ours, result.PeerSeconds / result.OurSeconds);
    std::printf("peak memory: %s %.1f MB (raised by %.1f MB = %.2f x the input), %s %.1f MB\n", ours,
                result.OurPeakBytes / 1e6, result.OurRiseBytes / 1e6, result.OurRiseBytes / inputBytes, peer,
                result.PeerPeakBytes / 1e6);
}

} // namespace bench
