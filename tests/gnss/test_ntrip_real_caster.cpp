// The NTRIP client against a real caster from Debian, RTKLIB's str2str relaying a TCP input to an NTRIP
// caster output on 127.0.0.1 ("ntripc"), and against a scripted caster that answers as str2str does: one
// table of field cases run on both (a caster restarted, a caster gone, an unknown mount point, no position
// yet, an output port that is missing), and the real-time header time-out. The str2str cases are skipped when
// the rtklib package is not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "gnss/QuarexNTRIPClient.h"
#include "gnss/uNTRIPSettings.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/PtyPair.h"
#include "tests/support/RunCommand.h"
#include "tests/support/Str2StrCaster.h"

namespace {

// RTKLIB's test data: RTCM 3 with GLONASS.
std::string Testglo()
{
    std::ifstream file(std::string(XQM_TEST_DATA) + "/rtcm3/testglo.rtcm3", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(NTRIPRealCaster, Str2StrStreamReachesOnDataUnchanged)
{
    XQM_SKIP_WITHOUT_TOOL(TStr2StrCaster::Installed(), "rtklib (str2str)");
    const std::string stream = Testglo();
    ASSERT_EQ(stream.size(), 57931u); // testglo.rtcm3 of RTKLIB's test data

    TStr2StrCaster caster(TStr2StrCaster::FreePort(), "alice:s3cret");
    ASSERT_TRUE(caster.Running());
    const int casterPort = caster.Port;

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
    caster.Serve(stream);
    EXPECT_TRUE(PumpWhileArriving([&] { return data.size(); }, stream.size()));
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
}

// ---- One table of field cases on str2str and on a scripted caster -----------------------------------------------

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A caster with mount point MP1 on a fixed port of 127.0.0.1 that can be stopped and started again there.
class TTestCaster {
public:
    virtual ~TTestCaster() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // Sends the bytes to the clients of MP1.
    virtual void Serve(const std::string& bytes) = 0;
    // What the clients sent after their requests.
    virtual std::string Uploads() = 0;

    const int Port = TStr2StrCaster::FreePort();
};

// str2str with its output relayed back to its input, so that the uploaded GGA can be read there; a start after a
// stop is a new str2str on the same port.
class TStr2StrTestCaster : public TTestCaster {
public:
    bool Start() override
    {
        FCaster = std::make_unique<TStr2StrCaster>(Port, "", true);
        return FCaster->Running();
    }
    void Stop() override { FCaster.reset(); }
    void Serve(const std::string& bytes) override { FCaster->Serve(bytes); }
    std::string Uploads() override
    {
        if (FCaster)
            FUploads += FCaster->Uploads();
        return FUploads;
    }

private:
    std::unique_ptr<TStr2StrCaster> FCaster;
    std::string FUploads;
};

// Answers as str2str does: "ICY 200 OK" for MP1, its source table (and the end of the connection) for any
// other request.
class TScriptedTestCaster : public TTestCaster {
public:
    ~TScriptedTestCaster() override { Stop(); }
    bool Start() override
    {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(Port));
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(FListener, 8) != 0)
            return false;
        FQuit = false;
        FThread = std::thread([this] { Run(); });
        return true;
    }
    void Stop() override
    {
        if (!FThread.joinable())
            return;
        FQuit = true;
        FThread.join();
        std::lock_guard lock(FLock);
        for (const auto& [connection, request] : FRequests)
            ::close(connection);
        FRequests.clear();
        FStreams.clear();
        ::close(FListener);
    }
    void Serve(const std::string& bytes) override
    {
        std::lock_guard lock(FLock);
        for (const int connection : FStreams)
            ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    std::string Uploads() override
    {
        std::lock_guard lock(FLock);
        return FUploads;
    }

private:
    void Answer(int connection, const std::string& request)
    {
        if (request.rfind("GET /MP1 ", 0) == 0) {
            ::send(connection, "ICY 200 OK\r\n", 12, MSG_NOSIGNAL);
            FStreams.push_back(connection);
            return;
        }
        const std::string table = "SOURCETABLE 200 OK\r\nServer: scripted\r\nConnection: close\r\n"
                                  "Content-Type: text/plain\r\nContent-Length: 26\r\n\r\nSTR;MP1;\r\nENDSOURCETABLE\r\n";
        ::send(connection, table.data(), table.size(), MSG_NOSIGNAL);
        ::close(connection);
        FRequests.erase(connection);
    }

    void Run()
    {
        while (!FQuit) {
            std::vector<pollfd> fds = {{FListener, POLLIN, 0}};
            {
                std::lock_guard lock(FLock);
                for (const auto& [connection, request] : FRequests)
                    fds.push_back({connection, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 10) <= 0)
                continue;
            std::lock_guard lock(FLock);
            if (fds[0].revents & POLLIN) {
                const int connection = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0)
                    FRequests[connection];
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                const int connection = fds[i].fd;
                char buffer[4096];
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    ::close(connection);
                    FRequests.erase(connection);
                    FStreams.erase(std::remove(FStreams.begin(), FStreams.end(), connection), FStreams.end());
                    continue;
                }
                std::string& request = FRequests[connection];
                if (std::find(FStreams.begin(), FStreams.end(), connection) != FStreams.end()) {
                    FUploads.append(buffer, static_cast<size_t>(n));
                    continue;
                }
                request.append(buffer, static_cast<size_t>(n));
                if (const size_t end = request.find("\r\n\r\n"); end != std::string::npos) {
                    FUploads += request.substr(end + 4);
                    Answer(connection, request);
                }
            }
        }
    }

    int FListener = -1;
    std::thread FThread;
    std::atomic<bool> FQuit{false};
    std::mutex FLock;
    std::map<int, std::string> FRequests; // every open connection with its request so far
    std::vector<int> FStreams;
    std::string FUploads;
};

class NTRIPCasterCases : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam() == "str2str") {
            XQM_SKIP_WITHOUT_TOOL(TStr2StrCaster::Installed(), "rtklib (str2str)");
            Caster = std::make_unique<TStr2StrTestCaster>();
        } else {
            Caster = std::make_unique<TScriptedTestCaster>();
        }
        ASSERT_TRUE(Caster->Start());
        GNSS.MapPort(11);
        GNSSPort = SerialOpen("COM11");
        ASSERT_NE(GNSSPort, INVALID_HANDLE_VALUE);
        Client.Server = "127.0.0.1";
        Client.Port = Caster->Port;
        Client.MountPoint = "MP1";
        Client.ReconnectTimer->Interval = ReconnectMs;
        Client.SetSerialPortHandle(GNSSPort);
        Client.OnStatus = [this](TObject*, int status, const AnsiString& text) {
            Statuses.push_back(std::to_string(status) + " " + text);
        };
        Client.OnLog = [this](TObject*, const AnsiString& text) { Logs.push_back(text); };
    }
    void TearDown() override
    {
        Client.Disconnect();
        if (GNSSPort != INVALID_HANDLE_VALUE)
            SerialClose(GNSSPort);
    }

    // What reaches the receiver's port, read while the client's hand-offs are served, until count bytes came or
    // none came for a while.
    std::string ReceiverGets(size_t count)
    {
        std::string bytes;
        PumpWhileArriving([&] {
            bytes += GNSS.Receive(count - bytes.size(), 2);
            return bytes.size();
        }, count);
        return bytes;
    }

    int LogCount(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(Logs.begin(), Logs.end(),
                                              [&](const std::string& log) { return log.rfind(prefix, 0) == 0; }));
    }

    // The reconnect wait, a fiftieth of the program's 5 s.
    static constexpr int ReconnectMs = 100;
    std::unique_ptr<TTestCaster> Caster;
    TPtyPair GNSS;
    THandle GNSSPort = INVALID_HANDLE_VALUE;
    TQuarexNTRIPClient Client{nullptr};
    std::vector<std::string> Statuses;
    std::vector<std::string> Logs;
};

TEST_P(NTRIPCasterCases, StoppedCasterThatComesBackResumesTheStream)
{
    const std::string stream = Testglo();
    const std::string before = stream.substr(0, 20000), after = stream.substr(20000);
    Client.SetPosition(48.1173, 11.5166667, 545.4);
    Client.AutoReconnect = true;
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return Client.Connected.load(); }));
    Caster->Serve(before);
    EXPECT_EQ(ReceiverGets(before.size()), before);

    // Down until two reconnects failed, the third succeeds. The bound leaves a loaded machine room, and is still
    // short of two of the program's own 5 s waits.
    Caster->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !Client.Connected; }));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return LogCount("Reconnect attempt ") >= 2 &&
                   std::count(Statuses.begin(), Statuses.end(), "4 Failed to connect to 127.0.0.1") >= 2;
        },
        ReconnectMs * 40));
    ASSERT_TRUE(Caster->Start());
    ASSERT_TRUE(PumpUntil([&] { return Client.Connected.load(); }));
    EXPECT_GE(LogCount("Reconnect attempt "), 2);
    EXPECT_GE(std::count(Statuses.begin(), Statuses.end(), "4 Failed to connect to 127.0.0.1"), 1);
    EXPECT_EQ(Client.ReconnectAttempts.load(), 0);
    Caster->Serve(after);
    EXPECT_EQ(ReceiverGets(after.size()), after);
}

TEST_P(NTRIPCasterCases, CasterGoneForGoodEndsAfterTheLastAttempt)
{
    Client.MaxReconnectAttempts = 3;
    Client.AutoReconnect = true;
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return Client.Connected.load(); }));
    Caster->Stop();
    ASSERT_TRUE(PumpUntil([&] { return Statuses.back() == "4 Reconnect stopped after 3 attempts"; }));
    // No reconnect is armed any more, so no fourth attempt can come.
    EXPECT_EQ(LogCount("Reconnect attempt "), 3);
    EXPECT_EQ(Logs.back(), "Reconnect stopped after 3 attempts");
    EXPECT_EQ(Client.Status.load(), nsError);
    EXPECT_FALSE(bool(Client.ReconnectTimer->Enabled));
}

TEST_P(NTRIPCasterCases, UnknownMountPointIsA404)
{
    Client.MountPoint = "NOPE";
    Client.AutoReconnect = false;
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return Client.Worker && bool(Client.Worker->Finished); }));
    const std::vector<std::string> expected = {"1 Connecting to 127.0.0.1:" + std::to_string(Caster->Port),
                                               "4 404 - Mount point not found: NOPE", "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
    EXPECT_EQ(Client.MountPoints->Count(), 0);
}

TEST_P(NTRIPCasterCases, NoGGAUntilTheFirstPosition)
{
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return Client.Connected.load(); }));
    const std::string stream = Testglo().substr(0, 5000);
    Caster->Serve(stream);
    EXPECT_EQ(ReceiverGets(stream.size()), stream);
    // The client counts what it sends; the GGA after the header goes before any data is handed over.
    EXPECT_EQ(Client.BytesSent.load(), 0);
    EXPECT_EQ(Caster->Uploads(), "");
    Client.SetPosition(48.1173, 11.5166667, 545.4);
    ASSERT_TRUE(PumpUntil([&] { return Count(Caster->Uploads(), "\r\n") == 1; }));
    // Everything the client counts as sent has arrived: a second GGA would be among it.
    ASSERT_TRUE(PumpUntil([&] { return static_cast<int64_t>(Caster->Uploads().size()) == Client.BytesSent.load(); }));
    const std::string uploads = Caster->Uploads();
    EXPECT_EQ(Count(uploads, "$GPGGA,"), 1);
    EXPECT_NE(uploads.find(",4807.0380,N,01131.0000,E,1,10,1.0,545.4,M,0.0,M,,*"), std::string::npos) << uploads;
    EXPECT_EQ(Client.BytesSent.load(), static_cast<int64_t>(uploads.size()));
}

TEST_P(NTRIPCasterCases, MissingOutputPortLeavesTheReceiverFed)
{
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("xqm-caster-" + std::to_string(::getpid()) + "-" + GetParam());
    std::filesystem::create_directories(folder);
    ::setenv("XQM_INI_DIR", folder.c_str(), 1);
    ::setenv("XQM_ROOT", folder.c_str(), 1);
    auto output = std::make_unique<TPtyPair>();
    output->MapPort(12);
    auto* form = new TfrmNTRIPSettings(nullptr);
    form->DoCreate();
    // Listed at start-up, unplugged before the box is ticked.
    const int index = form->boxOutputPort->Items->IndexOf("COM12");
    ASSERT_GT(index, 0);
    output.reset();
    form->boxOutputPort->ItemIndex = index;
    form->chkOutputPort->Checked = true;
    EXPECT_FALSE(form->chkOutputPort->Checked);
    EXPECT_FALSE(form->OutputOpen);
    EXPECT_TRUE(form->Client->ForwardToSerial.load());
    const std::string log = form->memoLog->Lines->Text();
    EXPECT_NE(log.find("Failed to open output port: COM12"), std::string::npos) << log;

    form->SetGPSPort(GNSSPort, "COM11");
    form->edtServer->Text = "127.0.0.1";
    form->edtPort->Text = IntToStr(Caster->Port);
    form->boxMountpoint->Items->Add("MP1");
    form->boxMountpoint->ItemIndex = 0;
    form->btnConnect->Click();
    ASSERT_TRUE(PumpUntil([&] { return form->Client->Connected.load(); }));
    const std::string stream = Testglo();
    Caster->Serve(stream);
    EXPECT_EQ(ReceiverGets(stream.size()), stream);
    delete form;
    ::unsetenv("XQM_INI_DIR");
    ::unsetenv("XQM_ROOT");
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Casters, NTRIPCasterCases, testing::Values("str2str", "scripted"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The one real-time check of the header time-out: a caster that trickles its header, a byte a second.
TEST(NTRIPHeaderTimeout, ThirtySecondsInRealTime)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::TrickleBytes(std::string(40, 'x'), 1000)}});
    TQuarexNTRIPClient client(nullptr);
    std::vector<std::string> statuses;
    client.OnStatus = [&](TObject*, int status, const AnsiString& text) {
        statuses.push_back(std::to_string(status) + " " + text);
    };
    client.Server = "127.0.0.1";
    client.Port = caster.Port();
    client.MountPoint = "MP1";
    client.AutoReconnect = false;
    const auto start = std::chrono::steady_clock::now();
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return statuses.size() >= 2; }, 40000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(statuses[1], "4 Server response timeout");
    EXPECT_GE(elapsed, std::chrono::seconds(30));
    EXPECT_LT(elapsed, std::chrono::seconds(32));
}

} // namespace
