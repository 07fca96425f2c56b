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

    // A connection to 127.0.0.1:port, tried for about five seconds; -1 when it never succeeded.
    static int ConnectWithin5s(int port)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port));
            if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                return s;
            ::close(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Starts str2str -in tcpsvr://:input -out ntripc://:Port/MP1 and connects to its input; Running() tells
    // whether both the input and the caster port answer.
    TStr2StrCaster()
    {
        const int input = FreePort();
        const std::string in = "tcpsvr://:" + std::to_string(input);
        const std::string out = "ntripc://:" + std::to_string(Port) + "/MP1";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {Program, "-in", in.c_str(), "-out", out.c_str(), nullptr};
        if (::posix_spawn(&FPid, Program, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        FFeed = FPid > 0 ? ConnectWithin5s(input) : -1;
        const int probe = FFeed >= 0 ? ConnectWithin5s(Port) : -1;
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

    const int Port = FreePort();

private:
    pid_t FPid = -1;
    int FFeed = -1;
    bool FRunning = false;
};
