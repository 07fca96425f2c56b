#pragma once
// RTKLIB's str2str as an NTRIP caster on 127.0.0.1: the test writes a correction stream into its TCP input and
// the caster serves it on mount point MP1. Header-only, for tests and benchmarks.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class TStr2StrCaster {
public:
    static constexpr const char* Program = "/usr/bin/str2str";
    static bool Installed() { return ::access(Program, X_OK) == 0; }

    // A TCP port on 127.0.0.1 that nothing listens on just now.
    static int FreePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

    // Starts str2str -in tcpsvr://:input -out ntripc://[login@]:port/MP1 (login "user:password", or none) and
    // waits until both its input and its caster port accept; Running() tells whether they did. With
    // relayUploads (-b 1) what the clients send comes back on the input, for Uploads().
    explicit TStr2StrCaster(int port = FreePort(), const std::string& login = "", bool relayUploads = false)
        : Port(port)
    {
        const int input = FreePort();
        const std::string in = "tcpsvr://:" + std::to_string(input);
        const std::string user = login.empty() ? "" : login + "@";
        const std::string out = "ntripc://" + user + ":" + std::to_string(Port) + "/MP1";
        std::vector<const char*> argv = {Program, "-in", in.c_str(), "-out", out.c_str()};
        if (relayUploads)
            argv.insert(argv.end(), {"-b", "1"});
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&FPid, Program, &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        FFeed = ConnectWhenAccepting(input);
        const int probe = FFeed >= 0 ? ConnectWhenAccepting(Port) : -1;
        if (probe >= 0)
            ::close(probe);
        FRunning = probe >= 0;
    }
    ~TStr2StrCaster()
    {
        if (FFeed >= 0)
            ::close(FFeed);
        if (FPid > 0) {
            // str2str does not always leave at SIGTERM while a client waits on it.
            ::kill(FPid, SIGTERM);
            for (int i = 0; i < 100 && ::waitpid(FPid, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::kill(FPid, SIGKILL) == 0)
                ::waitpid(FPid, nullptr, 0);
        }
    }
    TStr2StrCaster(const TStr2StrCaster&) = delete;
    TStr2StrCaster& operator=(const TStr2StrCaster&) = delete;

    bool Running() const { return FRunning; }
    // Sends the bytes to the clients of MP1.
    void Serve(const std::string& bytes) const { ::send(FFeed, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // What the clients sent since the last call (with relayUploads).
    std::string Uploads() const
    {
        std::string uploads;
        char buffer[4096];
        for (ssize_t n; FFeed >= 0 && (n = ::recv(FFeed, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            uploads.append(buffer, static_cast<size_t>(n));
        return uploads;
    }

    const int Port;

private:
    // A connection to 127.0.0.1:port, tried until the port accepts, for as long as str2str runs (a busy machine
    // may take long to start it) and at most a minute; -1 when it never accepted.
    int ConnectWhenAccepting(int port)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (FPid > 0 && std::chrono::steady_clock::now() < deadline) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port));
            if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                return s;
            ::close(s);
            if (::waitpid(FPid, nullptr, WNOHANG) == FPid)
                FPid = -1;  // it ended: nothing will accept
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    pid_t FPid = -1;
    int FFeed = -1;
    bool FRunning = false;
};
