#pragma once
// A TCP client connection over IPv4 for the NTRIP client: resolve, connect with a time-out, send and
// receive with time-outs, and an abort that any thread may call to end a resolution, connect or receive in
// progress.
//
// The socket is closed once only, by the destructor; Abort only wakes the calls in progress and makes every
// later call fail, so a worker blocked in Receive returns at once and the descriptor is never closed under it.
// Writes never raise SIGPIPE.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vcl/Types.h"

// An IPv4 address and port, in host byte order.
struct TTcpAddress {
    uint32_t Ipv4 = 0;
    int Port = 0;
};

// The first IPv4 address of a host name or dotted address, with the port; false when the name does not
// resolve.
bool TcpResolve(const String& host, int port, TTcpAddress& address);

// The name lookup behind TcpResolve: the first IPv4 address (host byte order) of a host name or dotted
// address. Tests put a slow or failing stand-in in place of the system's resolver; an empty function restores
// it.
using TTcpNameLookup = std::function<bool(const String& host, uint32_t& ipv4)>;
void SetTcpNameLookup(TTcpNameLookup lookup);

// One resolution that another thread may abandon. The system's resolver cannot be interrupted, so it runs on
// a helper thread of its own; Abort makes Resolve return false at once, and the helper finishes later by
// itself without touching the abandoned caller.
class TTcpResolver {
public:
    TTcpResolver();
    // TcpResolve, given up when Abort was called before or during it.
    bool Resolve(const String& host, int port, TTcpAddress& address);
    // From any thread: ends a waiting Resolve and fails every later one.
    void Abort();

private:
    struct TState;
    std::shared_ptr<TState> FState;
};

class TTcpSocket {
public:
    // A new unconnected socket; nullptr when the system refuses one.
    static std::unique_ptr<TTcpSocket> Create();
    ~TTcpSocket();
    TTcpSocket(const TTcpSocket&) = delete;
    TTcpSocket& operator=(const TTcpSocket&) = delete;

    // Connects within connectTimeoutMs; later sends and receives wait at most ioTimeoutMs each.
    // False on refusal, time-out, abort or a port outside 1..65535.
    bool Connect(const TTcpAddress& address, int connectTimeoutMs, int ioTimeoutMs);
    // One send of up to count bytes: the number sent, or -1 on error, time-out or abort.
    int Send(const void* data, size_t count);
    // Waits for bytes and reads up to count of them: their number, 0 when the peer closed, -1 on error,
    // time-out or abort.
    int Receive(void* buffer, size_t count);
    // Receive waiting at most timeoutMs instead of the connection's time-out; TimedOut when no byte came.
    int Receive(void* buffer, size_t count, int timeoutMs);
    static constexpr int TimedOut = -2;
    // From any thread: ends a waiting Connect or Receive and fails every later call.
    void Abort();

private:
    TTcpSocket(int socket, int wake);
    // Waits until the socket is ready for events or the wait ends; false on time-out (*timedOut set when
    // given), error or abort.
    bool WaitFor(short events, int timeoutMs, bool* timedOut = nullptr);

    int FSocket = -1;
    int FWake = -1; // eventfd written by Abort
    int FIoTimeoutMs = 30000;
    std::atomic<bool> FAborted{false};
};
