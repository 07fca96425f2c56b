#pragma once
// A scripted NTRIP caster on 127.0.0.1 for the client tests: a thread with a listening socket that serves
// each accepted connection with the next script, step by step, and records every byte the client sent.
// The main thread pumps the client's hand-offs meanwhile (PumpUntil).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/Thread.h"

// One step of a connection's script.
struct TCasterStep {
    enum TKind { Expect, Send, Close, Hold, Trickle } Kind;
    std::string Bytes; // Expect: text the client must have sent; Send, Trickle: bytes to send
    int IntervalMs = 0; // Trickle: the pause before each byte

    // Waits until everything the client sent on this connection contains text.
    static TCasterStep ExpectText(std::string text) { return {Expect, std::move(text)}; }
    // Waits for the request's empty line.
    static TCasterStep ExpectRequest() { return {Expect, "\r\n\r\n"}; }
    static TCasterStep SendBytes(std::string bytes) { return {Send, std::move(bytes)}; }
    // Sends the bytes one at a time, each after a pause, while the client keeps the connection.
    static TCasterStep TrickleBytes(std::string bytes, int intervalMs) { return {Trickle, std::move(bytes), intervalMs}; }
    // Closes the connection (a script's end closes it too).
    static TCasterStep CloseConnection() { return {Close, {}}; }
    // Keeps the connection open until the client closes it or the test calls Release.
    static TCasterStep HoldOpen() { return {Hold, {}}; }
};

class TScriptedCaster {
public:
    explicit TScriptedCaster(std::vector<std::vector<TCasterStep>> scripts) : FScripts(std::move(scripts))
    {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FListener, 8) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket on 127.0.0.1");
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Run(); });
    }

    ~TScriptedCaster()
    {
        FQuit = true;
        FThread.join();
        ::close(FListener);
    }

    int Port() const { return FPort; }
    // Connections accepted so far.
    int Connections() const { return FConnections; }
    // Everything the client sent on connection `index` (from 0).
    std::string Received(int index) const
    {
        std::lock_guard lock(FLock);
        return index < static_cast<int>(FReceived.size()) ? FReceived[static_cast<size_t>(index)] : std::string();
    }
    // Ends a HoldOpen step by closing the connection from the caster's side.
    void Release() { FReleased = true; }
    // True when every script has run to its end.
    bool Done() const { return FDone; }

private:
    // Waits for the client's bytes for up to timeoutMs; false when the client closed the connection.
    bool ReadSome(int connection, int index, int timeoutMs)
    {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        std::lock_guard lock(FLock);
        FReceived[static_cast<size_t>(index)].append(buffer, static_cast<size_t>(n));
        return true;
    }

    void Serve(int connection, int index, const std::vector<TCasterStep>& script)
    {
        for (const TCasterStep& step : script) {
            switch (step.Kind) {
            case TCasterStep::Expect:
                while (!FQuit && Received(index).find(step.Bytes) == std::string::npos)
                    if (!ReadSome(connection, index, 20))
                        return;
                break;
            case TCasterStep::Send:
                ::send(connection, step.Bytes.data(), step.Bytes.size(), MSG_NOSIGNAL);
                break;
            case TCasterStep::Trickle:
                for (const char c : step.Bytes) {
                    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.IntervalMs);
                    while (!FQuit && std::chrono::steady_clock::now() < next)
                        if (!ReadSome(connection, index, 10))
                            return;
                    if (FQuit || ::send(connection, &c, 1, MSG_NOSIGNAL) != 1)
                        return;
                }
                break;
            case TCasterStep::Close:
                return;
            case TCasterStep::Hold:
                while (!FQuit && !FReleased)
                    if (!ReadSome(connection, index, 20))
                        return;
                FReleased = false;
                break;
            }
        }
    }

    void Run()
    {
        for (size_t index = 0; index < FScripts.size() && !FQuit; ++index) {
            int connection = -1;
            while (!FQuit && connection < 0) {
                pollfd p{FListener, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0)
                    connection = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
            }
            if (connection < 0)
                return;
            {
                std::lock_guard lock(FLock);
                FReceived.emplace_back();
            }
            ++FConnections;
            Serve(connection, static_cast<int>(index), FScripts[index]);
            ::close(connection);
        }
        FDone = true;
    }

    std::vector<std::vector<TCasterStep>> FScripts;
    int FListener = -1;
    int FPort = 0;
    std::thread FThread;
    std::atomic<bool> FQuit{false};
    std::atomic<bool> FReleased{false};
    std::atomic<bool> FDone{false};
    std::atomic<int> FConnections{0};
    mutable std::mutex FLock;
    std::vector<std::string> FReceived;
};

// Runs the main thread's messages and hand-offs until condition() holds or timeoutMs passed; true when it holds.
template <class TCondition>
bool PumpUntil(TCondition condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Application->ProcessMessages();
        TThread::CheckSynchronize();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the main thread's messages and hand-offs until arrived() reaches count, for as long as it keeps growing:
// false only when it stood still for stillMs. A busy machine slows a stream; only a stopped one fails.
template <class TArrived>
bool PumpWhileArriving(TArrived arrived, size_t count, int stillMs = 10000)
{
    for (size_t seen = arrived(); seen < count; seen = arrived())
        if (!PumpUntil([&] { return arrived() > seen; }, stillMs))
            return false;
    return true;
}

