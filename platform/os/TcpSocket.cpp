#include "platform/os/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

bool SystemNameLookup(const String& host, uint32_t& ipv4)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return true;
}

std::mutex LookupLock;
TTcpNameLookup NameLookup;

TTcpNameLookup CurrentNameLookup()
{
    std::lock_guard lock(LookupLock);
    return NameLookup ? NameLookup : TTcpNameLookup(SystemNameLookup);
}

} // namespace

void SetTcpNameLookup(TTcpNameLookup lookup)
{
    std::lock_guard lock(LookupLock);
    NameLookup = std::move(lookup);
}

bool TcpResolve(const String& host, int port, TTcpAddress& address)
{
    if (host.empty())
        return false;
    uint32_t ipv4 = 0;
    if (!CurrentNameLookup()(host, ipv4))
        return false;
    address.Ipv4 = ipv4;
    address.Port = port;
    return true;
}

// Shared by the caller and the helper thread, so that whichever ends last frees it.
struct TTcpResolver::TState {
    std::mutex Lock;
    std::condition_variable Signal;
    bool Aborted = false;
    bool Done = false;
    bool Found = false;
    TTcpAddress Address;
};

TTcpResolver::TTcpResolver() : FState(std::make_shared<TState>()) {}

bool TTcpResolver::Resolve(const String& host, int port, TTcpAddress& address)
{
    std::unique_lock lock(FState->Lock);
    if (FState->Aborted)
        return false;
    FState->Done = false;
    std::thread([state = FState, host, port] {
        TTcpAddress found;
        const bool ok = TcpResolve(host, port, found);
        std::lock_guard lock(state->Lock);
        state->Found = ok;
        state->Address = found;
        state->Done = true;
        state->Signal.notify_all();
    }).detach();
    FState->Signal.wait(lock, [this] { return FState->Done || FState->Aborted; });
    if (FState->Aborted || !FState->Found)
        return false;
    address = FState->Address;
    return true;
}

void TTcpResolver::Abort()
{
    std::lock_guard lock(FState->Lock);
    FState->Aborted = true;
    FState->Signal.notify_all();
}

std::unique_ptr<TTcpSocket> TTcpSocket::Create()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<TTcpSocket>(new TTcpSocket(socket, wake));
}

TTcpSocket::TTcpSocket(int socket, int wake) : FSocket(socket), FWake(wake) {}

TTcpSocket::~TTcpSocket()
{
    ::close(FSocket);
    ::close(FWake);
}

bool TTcpSocket::WaitFor(short events, int timeoutMs, bool* timedOut)
{
    pollfd fds[2] = {{FSocket, events, 0}, {FWake, POLLIN, 0}};
    for (;;) {
        if (FAborted)
            return false;
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (timedOut)
            *timedOut = n == 0;
        return n > 0 && fds[1].revents == 0 && !FAborted;
    }
}

bool TTcpSocket::Connect(const TTcpAddress& address, int connectTimeoutMs, int ioTimeoutMs)
{
    if (address.Port < 1 || address.Port > 65535)
        return false;
    FIoTimeoutMs = ioTimeoutMs;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(address.Port));
    peer.sin_addr.s_addr = htonl(address.Ipv4);
    // Non-blocking only while connecting, so that the time-out and Abort can end the wait.
    const int flags = ::fcntl(FSocket, F_GETFL);
    ::fcntl(FSocket, F_SETFL, flags | O_NONBLOCK);
    bool connected = ::connect(FSocket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
    if (!connected && errno == EINPROGRESS && WaitFor(POLLOUT, connectTimeoutMs)) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::getsockopt(FSocket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::fcntl(FSocket, F_SETFL, flags & ~O_NONBLOCK);
    // Bounds a send into a full window; receives wait in WaitFor.
    timeval timeout{ioTimeoutMs / 1000, (ioTimeoutMs % 1000) * 1000};
    ::setsockopt(FSocket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return connected && !FAborted;
}

int TTcpSocket::Send(const void* data, size_t count)
{
    if (FAborted)
        return -1;
    for (;;) {
        const ssize_t n = ::send(FSocket, data, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<int>(n);
    }
}

int TTcpSocket::Receive(void* buffer, size_t count)
{
    const int n = Receive(buffer, count, FIoTimeoutMs);
    return n == TimedOut ? -1 : n;
}

int TTcpSocket::Receive(void* buffer, size_t count, int timeoutMs)
{
    bool timedOut = false;
    if (!WaitFor(POLLIN, timeoutMs, &timedOut))
        return timedOut && !FAborted ? TimedOut : -1;
    for (;;) {
        const ssize_t n = ::recv(FSocket, buffer, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<int>(n);
    }
}

void TTcpSocket::Abort()
{
    FAborted = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(FWake, &one, sizeof one);
    // Also ends a send blocked on a full window.
    ::shutdown(FSocket, SHUT_RDWR);
}
