// The NTRIP client against a real caster from Debian: RTKLIB's str2str relaying a TCP input to an NTRIP
// caster output on 127.0.0.1 ("ntripc"). Skipped when the rtklib package is not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "gnss/QuarexNTRIPClient.h"
#include "tests/gnss/ScriptedCaster.h"

extern char** environ;

namespace {

const char* const Str2Str = "/usr/bin/str2str";

// A TCP port on 127.0.0.1 that nothing listens on just now.
int FreePort()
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

// A connection to 127.0.0.1:port, tried until it succeeds or about five seconds passed; -1 when it never did.
int ConnectWithin5s(int port)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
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

// str2str -in tcpsvr://:input -out ntripc://user:password@:caster/mountPoint, ended with the test.
class TStr2StrCaster {
public:
    TStr2StrCaster(int input, int caster, const std::string& output)
    {
        const std::string in = "tcpsvr://:" + std::to_string(input);
        const std::string out = "ntripc://" + output.substr(0, output.find('@') + 1) + ":" + std::to_string(caster) +
                                output.substr(output.find('/'));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {Str2Str, "-in", in.c_str(), "-out", out.c_str(), nullptr};
        if (::posix_spawn(&FPid, Str2Str, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TStr2StrCaster()
    {
        if (FPid > 0) {
            ::kill(FPid, SIGTERM);
            ::waitpid(FPid, nullptr, 0);
        }
    }
    bool Running() const { return FPid > 0; }

private:
    pid_t FPid = -1;
};

TEST(NTRIPRealCaster, Str2StrStreamReachesOnDataUnchanged)
{
    if (::access(Str2Str, X_OK) != 0)
        GTEST_SKIP() << "rtklib (str2str) is not installed";
    std::ifstream file(std::string(XQM_TEST_DATA) + "/rtcm3/testglo.rtcm3", std::ios::binary);
    const std::string stream{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(stream.size(), 57931u); // testglo.rtcm3 of RTKLIB's test data

    const int input = FreePort();
    const int casterPort = FreePort();
    TStr2StrCaster caster(input, casterPort, "alice:s3cret@/MP1");
    ASSERT_TRUE(caster.Running());
    const int feed = ConnectWithin5s(input);
    ASSERT_GE(feed, 0);

    TQuarexNTRIPClient client(nullptr);
    std::vector<int> statuses;
    std::string data;
    client.OnStatus = [&](TObject*, int status, const AnsiString&) { statuses.push_back(status); };
    client.OnData = [&](TObject*, const char* bytes, int length) { data.append(bytes, static_cast<size_t>(length)); };
    client.Server = "127.0.0.1";
    client.Port = casterPort;
    client.MountPoint = "MP1";
    client.Username = "alice";
    client.Password = "s3cret";
    client.AutoReconnect = false;
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected.load(); }));
    ::send(feed, stream.data(), stream.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(PumpUntil([&] { return data.size() >= stream.size(); }, 10000));
    EXPECT_EQ(data, stream);
    EXPECT_EQ(statuses, (std::vector<int>{nsConnecting, nsConnected, nsReceiving}));
    client.Disconnect();

    // A wrong password is refused by the caster.
    statuses.clear();
    std::vector<std::string> texts;
    client.OnStatus = [&](TObject*, int, const AnsiString& text) { texts.push_back(text); };
    client.Password = "wrong";
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Worker && bool(client.Worker->Finished); }));
    EXPECT_EQ(texts, (std::vector<std::string>{"Connecting to 127.0.0.1:" + std::to_string(casterPort),
                                               "401 - Invalid username or password", "Disconnected"}));
    ::close(feed);
}

} // namespace
