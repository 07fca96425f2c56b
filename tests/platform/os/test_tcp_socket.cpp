// The TCP client socket on 127.0.0.1: resolve, connect, send and receive, peer close, refusal, and an abort
// from another thread ending a waiting receive.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/os/TcpSocket.h"

namespace {

// A listening socket on 127.0.0.1 at a port of the system's choice.
class TListener {
public:
    TListener()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FSocket, 4);
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~TListener() { ::close(FSocket); }
    int Accept() const { return ::accept(FSocket, nullptr, nullptr); }

    int Port = 0;

private:
    int FSocket = -1;
};

std::unique_ptr<TTcpSocket> ConnectTo(int port)
{
    TTcpAddress address;
    if (!TcpResolve("127.0.0.1", port, address))
        return nullptr;
    std::unique_ptr<TTcpSocket> socket = TTcpSocket::Create();
    return socket && socket->Connect(address, 2000, 30000) ? std::move(socket) : nullptr;
}

TEST(TcpSocket, ResolvesDottedAddressesAndLocalhost)
{
    TTcpAddress address;
    ASSERT_TRUE(TcpResolve("127.0.0.1", 2101, address));
    EXPECT_EQ(address.Ipv4, 0x7F000001u);
    EXPECT_EQ(address.Port, 2101);
    EXPECT_TRUE(TcpResolve("localhost", 2101, address));
    EXPECT_FALSE(TcpResolve("", 2101, address));
}

TEST(TcpSocket, SendReceiveAndPeerClose)
{
    TListener listener;
    std::unique_ptr<TTcpSocket> socket = ConnectTo(listener.Port);
    ASSERT_NE(socket, nullptr);
    const int peer = listener.Accept();
    EXPECT_EQ(socket->Send("GET /", 5), 5);
    char buffer[16] = {};
    EXPECT_EQ(::recv(peer, buffer, sizeof buffer, 0), 5);
    ::send(peer, "ICY", 3, 0);
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "ICY");
    ::close(peer);
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer), 0);
    // Writing to a closed peer fails instead of raising SIGPIPE.
    socket->Send("x", 1);
    EXPECT_EQ(socket->Send("x", 1), -1);
}

TEST(TcpSocket, RefusedConnectionAndBadPort)
{
    int closedPort = 0;
    {
        TListener gone;
        closedPort = gone.Port;
    }
    EXPECT_EQ(ConnectTo(closedPort), nullptr);
    std::unique_ptr<TTcpSocket> socket = TTcpSocket::Create();
    EXPECT_FALSE(socket->Connect(TTcpAddress{0x7F000001u, 0}, 2000, 30000));
    EXPECT_FALSE(socket->Connect(TTcpAddress{0x7F000001u, 65536}, 2000, 30000));
}

TEST(TcpSocket, AbortEndsAWaitingReceive)
{
    TListener listener;
    std::unique_ptr<TTcpSocket> socket = ConnectTo(listener.Port);
    ASSERT_NE(socket, nullptr);
    const int peer = listener.Accept();
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        socket->Abort();
    });
    char buffer[16];
    // Without the abort this receive would wait 30 s for bytes that never come.
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer), -1);
    aborter.join();
    EXPECT_EQ(socket->Send("x", 1), -1);
    ::close(peer);
}

TEST(TcpSocket, ReceiveWithItsOwnWaitTellsATimeOutFromAnEnd)
{
    TListener listener;
    std::unique_ptr<TTcpSocket> socket = ConnectTo(listener.Port);
    ASSERT_NE(socket, nullptr);
    const int peer = listener.Accept();
    char buffer[16];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer, 50), TTcpSocket::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    ::send(peer, "ab", 2, 0);
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer, 1000), 2);
    ::close(peer);
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer, 1000), 0);
    socket->Abort();
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer, 50), -1);
}

// A resolver that does not answer for ten seconds: Abort from another thread ends the wait at once, and every
// later resolution of that resolver fails without asking.
TEST(TcpSocket, AbortEndsAWaitingResolution)
{
    auto released = std::make_shared<std::atomic<bool>>(false);
    auto asked = std::make_shared<std::atomic<int>>(0);
    SetTcpNameLookup([released, asked](const String&, uint32_t& ipv4) {
        ++*asked;
        for (int i = 0; i < 1000 && !*released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ipv4 = 0x7F000001u;
        return true;
    });
    TTcpResolver resolver;
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        resolver.Abort();
    });
    TTcpAddress address;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(resolver.Resolve("slow.example", 2101, address));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    aborter.join();
    EXPECT_FALSE(resolver.Resolve("slow.example", 2101, address));
    EXPECT_EQ(asked->load(), 1);
    *released = true;
    SetTcpNameLookup({});

    TTcpResolver fresh;
    ASSERT_TRUE(fresh.Resolve("127.0.0.1", 2101, address));
    EXPECT_EQ(address.Ipv4, 0x7F000001u);
    EXPECT_EQ(address.Port, 2101);
    EXPECT_FALSE(fresh.Resolve("", 2101, address));
}

} // namespace
