// Throughput of the serial NMEA component through a pseudo-terminal pair.
//
// 1. Flood: 100,000 GGA lines (--lines N) sent as fast as the terminal takes them, with the port set to
//    115200 baud and the poll at 1 ms; every line must arrive once, in order, and be parsed. Reports lines/s,
//    bytes/s and the baud rate that corresponds to.
// 2. Paced like a UART: --paced-seconds S (default 10) of lines at 115200 and at 230400 baud (10 bits a byte)
//    with the poll at the default 50 ms, written without blocking so that bytes the terminal cannot take are
//    dropped, as a UART overrun drops them. Every line must arrive.
//
// Run by hand: build-*/bench/bench_serial_throughput [--lines N] [--paced-seconds S]
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "gnss/QuarexSerialGPS.h"
#include "tests/support/PtyPair.h"

namespace {

using TClock = std::chrono::steady_clock;

std::string Sentence(long n)
{
    char text[128];
    std::snprintf(text, sizeof text, "$GPGGA,%06ld.00,48%02ld.%03ld,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
                  n % 1000000, n % 60, n % 1000);
    return text;
}

// Lines received in order, checked by their sequence number.
struct TCounter {
    long Lines = 0;
    long OutOfOrder = 0;
    long Positions = 0;
};

void Count(TQuarexSerialGPS& gps, TCounter& counter)
{
    gps.OnNewCommand = [&counter](TObject*, const AnsiString& line) {
        if (std::atol(line.c_str() + 7) != counter.Lines % 1000000)
            ++counter.OutOfOrder;
        ++counter.Lines;
    };
    gps.OnPosition3DChange = [&counter](TObject*, long double, long double, long double) { ++counter.Positions; };
}

double Seconds(TClock::time_point since)
{
    return std::chrono::duration<double>(TClock::now() - since).count();
}

bool Flood(long lines)
{
    TPtyPair pty;
    pty.MapPort(9);
    TQuarexSerialGPS gps(nullptr);
    gps.Port = 9;
    gps.BaudRate = 115200;
    gps.Delay = 1;
    TCounter counter;
    Count(gps, counter);
    gps.Open();
    if (!gps.Active) {
        std::printf("flood: the port did not open\n");
        return false;
    }
    long bytes = 0;
    for (long n = 0; n < lines; ++n)
        bytes += static_cast<long>(Sentence(n).size());

    const TClock::time_point start = TClock::now();
    std::thread device([&] {
        std::string block;
        for (long n = 0; n < lines; ++n) {
            block += Sentence(n);
            if (block.size() > 4000 || n + 1 == lines) {
                pty.Send(block);
                block.clear();
            }
        }
    });
    long polls = 0;
    const TClock::time_point deadline = start + std::chrono::seconds(120);
    while (counter.Lines < lines && TClock::now() < deadline) {
        gps.PollTimer->OnTimer(gps.PollTimer);
        ++polls;
        ::usleep(1000);
    }
    const double seconds = Seconds(start);
    device.join();

    const bool ok = counter.Lines == lines && counter.OutOfOrder == 0 && counter.Positions == lines;
    std::printf("flood: %ld of %ld lines in %.3f s (%ld polls at 1 ms), %ld out of order, %ld positions: %s\n",
                counter.Lines, lines, seconds, polls, counter.OutOfOrder, counter.Positions, ok ? "none lost" : "LOST");
    std::printf("flood: %.0f lines/s, %.0f bytes/s = %.0f baud at 10 bits a byte (115200 baud is 11520 bytes/s)\n",
                counter.Lines / seconds, bytes / seconds, bytes * 10 / seconds);
    return ok;
}

bool Paced(int baud, double seconds)
{
    TPtyPair pty;
    pty.MapPort(10);
    ::fcntl(pty.Master(), F_SETFL, ::fcntl(pty.Master(), F_GETFL) | O_NONBLOCK);
    TQuarexSerialGPS gps(nullptr);
    gps.Port = 10;
    gps.BaudRate = baud;
    TCounter counter;
    Count(gps, counter);
    gps.Open();
    if (!gps.Active) {
        std::printf("paced %d: the port did not open\n", baud);
        return false;
    }
    const double bytesPerSecond = baud / 10.0;
    std::atomic<long> sent{0};
    std::atomic<long> dropped{0};
    std::atomic<bool> done{false};
    const TClock::time_point start = TClock::now();
    std::thread device([&] {
        // Writes each line when the line's last byte would have left a UART at this rate.
        double due = 0;
        for (long n = 0; Seconds(start) < seconds; ++n) {
            const std::string line = Sentence(n);
            due += line.size() / bytesPerSecond;
            std::this_thread::sleep_until(start + std::chrono::duration_cast<TClock::duration>(
                                                      std::chrono::duration<double>(due)));
            const ssize_t written = ::write(pty.Master(), line.data(), line.size());
            if (written != static_cast<ssize_t>(line.size()))
                ++dropped;  // a UART would have overrun
            else
                ++sent;
        }
        done = true;
    });
    const int delay = gps.PollTimer->Interval;
    while (!done || counter.Lines < sent) {
        gps.PollTimer->OnTimer(gps.PollTimer);
        if (done && Seconds(start) > seconds + 5)
            break;
        ::usleep(static_cast<useconds_t>(delay) * 1000);
    }
    device.join();
    const bool ok = dropped == 0 && counter.Lines == sent && counter.OutOfOrder == 0;
    std::printf("paced %d baud, poll %d ms: %ld lines sent in %.1f s, %ld received, %ld overrun, %ld out of order: "
                "%s\n",
                baud, delay, sent.load(), seconds, counter.Lines, dropped.load(), counter.OutOfOrder,
                ok ? "none lost" : "LOST");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    long lines = 100000;
    double pacedSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--lines") == 0)
            lines = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--paced-seconds") == 0)
            pacedSeconds = std::atof(argv[i + 1]);
    }
    bool ok = Flood(lines);
    ok = Paced(115200, pacedSeconds) && ok;
    ok = Paced(230400, pacedSeconds) && ok;
    return ok ? 0 : 1;
}
