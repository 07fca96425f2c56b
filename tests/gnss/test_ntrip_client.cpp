// The NTRIP client against a scripted caster on 127.0.0.1: request texts, caster answers, source tables,
// GGA upload, forwarding to a serial port, reconnection and stopping while the worker waits in a hand-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "gnss/QuarexNTRIPClient.h"
#include "platform/vcl/SysUtils.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SilentSerialPort.h"

namespace {

using Steps = std::vector<TCasterStep>;

std::string ReadFile(const std::string& name)
{
    std::ifstream file(std::string(XQM_TEST_DATA) + "/ntrip/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The RTCM 2 bytes of ntrip/naujoks-ntrip.log: everything after its "ICY 200 OK" answer (1156 bytes; the
// capture lost the CRs of the answer's line ends).
std::string NaujoksCorrections()
{
    const std::string log = ReadFile("naujoks-ntrip.log");
    const std::string answer = "ICY 200 OK\n\n";
    return log.substr(log.find(answer) + answer.size());
}

// The caster reply of ntrip/ntrip_sourcetable.log without its '#' lines, with the CRs the capture lost put
// back (a caster ends its lines with CR LF).
std::string SapossSourceTable()
{
    const std::string log = ReadFile("ntrip_sourcetable.log");
    std::string reply;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.empty() || line[0] != '#')
            reply += line + "\r\n";
        start = end + 1;
    }
    return reply;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class NTRIPClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        Client.Server = "127.0.0.1";
        Client.MountPoint = "MP1";
        Client.AutoReconnect = false;
        Client.OnStatus = [this](TObject*, int status, const AnsiString& text) {
            Statuses.push_back(std::to_string(status) + " " + text);
        };
        Client.OnLog = [this](TObject*, const AnsiString& text) { Logs.push_back(text); };
        Client.OnData = [this](TObject*, const char* data, int length) { Data.append(data, static_cast<size_t>(length)); };
        Client.OnSourceTable = [this](TObject*, TStringList* mountPoints) { Tables.push_back(mountPoints->Text()); };
    }

    void ConnectTo(const TScriptedCaster& caster)
    {
        Client.Port = caster.Port();
        Client.Connect();
    }

    // Pumps until the worker has ended by itself.
    bool WaitEnded() { return PumpUntil([this] { return Client.Worker && bool(Client.Worker->Finished); }); }

    bool LogHas(const std::string& text) const
    {
        return std::find(Logs.begin(), Logs.end(), text) != Logs.end();
    }

    TQuarexNTRIPClient Client{nullptr};
    std::vector<std::string> Statuses;
    std::vector<std::string> Logs;
    std::vector<std::string> Tables;
    std::string Data;
};

const std::string ConnectingText(int port)
{
    return "1 Connecting to 127.0.0.1:" + std::to_string(port);
}

// ---- Requests --------------------------------------------------------------------------------------------------

struct RequestCase {
    int ProtocolVersion;
    std::string Username, Password, MountPoint, Expected;
};

class NTRIPRequestTest : public NTRIPClientTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(NTRIPRequestTest, RequestTextIsExact)
{
    const RequestCase& c = GetParam();
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::CloseConnection()}});
    Client.ProtocolVersion = c.ProtocolVersion;
    Client.Username = c.Username;
    Client.Password = c.Password;
    Client.MountPoint = c.MountPoint;
    ConnectTo(caster);
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(caster.Received(0), c.Expected);
    // The password reaches the caster and nothing the user sees.
    if (!c.Password.empty()) {
        for (const std::string& text : Logs)
            EXPECT_EQ(text.find(c.Password), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NTRIPRequestTest,
    testing::Values(
        RequestCase{0, "", "", "MP1", "GET /MP1 HTTP/1.0\r\nUser-Agent: NTRIP QuarexNTRIPClient/1.0\r\n\r\n"},
        RequestCase{0, "alice", "s3cret", "MP1",
                    "GET /MP1 HTTP/1.0\r\nUser-Agent: NTRIP QuarexNTRIPClient/1.0\r\n"
                    "Authorization: Basic YWxpY2U6czNjcmV0\r\n\r\n"},
        // A user without password: the Base64 of the name and the colon.
        RequestCase{0, "bob", "", "", "GET / HTTP/1.0\r\nUser-Agent: NTRIP QuarexNTRIPClient/1.0\r\n"
                                      "Authorization: Basic Ym9iOg==\r\n\r\n"},
        RequestCase{1, "alice", "s3cret", "MP1",
                    "GET /MP1 HTTP/1.1\r\nHost: 127.0.0.1\r\nNtrip-Version: Ntrip/2.0\r\n"
                    "User-Agent: NTRIP QuarexNTRIPClient/1.0\r\nAuthorization: Basic YWxpY2U6czNjcmV0\r\n\r\n"}));

TEST(NTRIPTexts, Base64AndChecksum)
{
    // RFC 4648 section 10.
    const std::pair<const char*, const char*> base64[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [text, expected] : base64)
        EXPECT_EQ(Base64Encode(text), expected) << text;
    EXPECT_EQ(NMEAChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), "47");
    EXPECT_EQ(NMEAChecksum(""), "00");
}

// ---- Streams ---------------------------------------------------------------------------------------------------

TEST_F(NTRIPClientTest, IcyAnswerWithCorrectionsGoesToPortAndOnData)
{
    TPtyPair pty;
    pty.MapPort(11);
    const THandle port = SerialOpen("COM11");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    Client.SetSerialPortHandle(port);
    const std::string corrections = NaujoksCorrections();
    ASSERT_EQ(corrections.size(), 1156u);
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\n" + corrections),
                             TCasterStep::ExpectText("\r\n"), TCasterStep::HoldOpen()}});
    Client.SetPosition(48.1173, 11.5166667, 545.4);
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 3; }));
    EXPECT_EQ(Data, corrections);
    EXPECT_EQ(pty.Receive(corrections.size()), corrections);
    EXPECT_EQ(Client.BytesReceived.load(), 1156);
    EXPECT_EQ(Client.ReceiveBuffer(), corrections);
    EXPECT_TRUE(Client.Connected.load());
    ASSERT_TRUE(PumpUntil([&] { return Count(caster.Received(0), "\r\n") == 4; }));
    const std::string gga = caster.Received(0).substr(caster.Received(0).find("\r\n\r\n") + 4);
    EXPECT_TRUE(std::regex_match(gga, std::regex(R"(\$GPGGA,\d{6},4807\.0380,N,01131\.0000,E,1,10,1\.0,545\.4,M,0\.0,M,,\*[0-9A-F]{2}\r\n)")))
        << gga;
    EXPECT_EQ(gga.substr(gga.size() - 4, 2), NMEAChecksum(gga.substr(1, gga.size() - 6)));
    EXPECT_EQ(Client.BytesSent.load(), static_cast<int>(gga.size()));
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), "2 Connected to MP1",
                                               "3 Receiving correction data"};
    EXPECT_EQ(Statuses, expected);
    Client.Disconnect();
    EXPECT_EQ(Client.Status.load(), nsDisconnected);
    EXPECT_EQ(Logs.back(), "Disconnected");
    EXPECT_EQ(Statuses.size(), 3u); // Disconnect raises no OnStatus
    SerialClose(port);
}

// A port whose writes take a while, as a receiver's port does under a burst of corrections; says when it is
// gone, that is when the device would be closed and free to open again.
class TSlowPort : public TSilentSerialPort {
public:
    explicit TSlowPort(std::atomic<bool>& writing, std::atomic<bool>& closed) : FWriting(writing), FClosed(closed) {}
    ~TSlowPort() override { FClosed = true; }
    bool WriteFile(const void*, size_t count, size_t& written) override
    {
        FWriting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        written = count;
        return true;
    }

private:
    std::atomic<bool>& FWriting;
    std::atomic<bool>& FClosed;
};

// Realtime's Stop takes the port from the client and closes it, and Start opens it again at once: the port must
// be free by then, not held by a write of the worker still under way.
TEST_F(NTRIPClientTest, TakingThePortAwayWaitsForTheWriteUnderWay)
{
    std::atomic<bool> writing{false};
    std::atomic<bool> closed{false};
    SetSerialPortFactory([&](const String&) { return std::make_unique<TSlowPort>(writing, closed); });
    const THandle port = SerialOpen("COM12");
    SetSerialPortFactory(nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    Client.SetSerialPortHandle(port);
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return writing.load(); }));
    Client.SetSerialPortHandle(INVALID_HANDLE_VALUE);
    SerialClose(port);
    EXPECT_TRUE(closed);
    Client.Disconnect();
}

TEST_F(NTRIPClientTest, HttpAnswerThenChunksAndOnlyOneGGAWithoutInterval)
{
    Client.GGAInterval = 0;
    Client.SetPosition(1, 2, 3);
    TScriptedCaster caster({{TCasterStep::ExpectRequest(),
                             TCasterStep::SendBytes("HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\n\r\n"),
                             TCasterStep::ExpectText("*"), TCasterStep::SendBytes("abc"), TCasterStep::SendBytes("def"),
                             TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Data == "abcdef" && Statuses.size() == 3; }));
    EXPECT_EQ(Count(caster.Received(0), "$GPGGA"), 1);
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), "2 Connected to MP1",
                                               "3 Receiving correction data"};
    EXPECT_EQ(Statuses, expected);
}

// At an interval of 1 s the position goes up once a second while corrections come, not with every block of them:
// a stream of 3.5 s in 70 blocks gives the first GGA and one after each whole second, however slowly it came.
TEST_F(NTRIPClientTest, GGAGoesUpOnceEachIntervalWhileCorrectionsCome)
{
    Client.GGAInterval = 1;
    Client.SetPosition(1, 2, 3);
    const std::string stream(70, 'x');
    TScriptedCaster caster({{TCasterStep::ExpectRequest(),
                             TCasterStep::SendBytes("HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\n\r\n"),
                             TCasterStep::ExpectText("*"), TCasterStep::TrickleBytes(stream, 50),
                             TCasterStep::HoldOpen()}});
    const auto start = std::chrono::steady_clock::now();
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Data == stream; }, 60000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int uploads = Count(caster.Received(0), "$GPGGA");
    EXPECT_GE(uploads, 3) << "in " << seconds << " s";
    EXPECT_LE(uploads, 1 + static_cast<int>(seconds)) << "in " << seconds << " s";
    Client.Disconnect();
}

TEST_F(NTRIPClientTest, ReceiveBufferKeepsTheNewest8192Bytes)
{
    std::string stream;
    for (int i = 0; i < 10000; ++i)
        stream += static_cast<char>(i * 7);
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\n"),
                             TCasterStep::SendBytes(stream), TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Data.size() == stream.size(); }));
    EXPECT_EQ(Client.ReceiveBuffer(), stream.substr(stream.size() - 8192));
}

// ---- Refused and broken answers ----------------------------------------------------------------------------------

struct AnswerCase {
    std::string Answer;
    std::string Status; // the error status before "0 Disconnected"
    std::string Log;    // an extra log line, or empty
};

class NTRIPAnswerTest : public NTRIPClientTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(NTRIPAnswerTest, RefusedAnswerEndsWithErrorThenDisconnected)
{
    const AnswerCase& c = GetParam();
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes(c.Answer), TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    ASSERT_TRUE(WaitEnded());
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), c.Status, "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
    if (!c.Log.empty()) {
        EXPECT_TRUE(LogHas(c.Log));
    }
    EXPECT_FALSE(Client.Connected.load());
    EXPECT_TRUE(Data.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NTRIPAnswerTest,
    testing::Values(
        AnswerCase{"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"/MP1\"\r\n\r\n",
                   "4 401 - Invalid username or password", ""},
        AnswerCase{"HTTP/1.1 404 Not Found\r\n\r\n", "4 404 - Mount point not found: MP1", ""},
        AnswerCase{"HTTP/1.1 403 Forbidden\r\n\r\n", "4 403 - Access forbidden", ""},
        AnswerCase{"Hello\tthere\r\nX: y\r\n\r\n", "4 Unknown server response", "Server response: Hello there"},
        // A caster that never ends its header must not grow the client's memory without limit.
        AnswerCase{std::string(40000, 'A'), "4 Server response too long", ""}));

TEST_F(NTRIPClientTest, CasterClosingEarlyIsAClosedConnection)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 2"), TCasterStep::CloseConnection()}});
    ConnectTo(caster);
    ASSERT_TRUE(WaitEnded());
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), "0 Connection closed", "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
}

TEST_F(NTRIPClientTest, StatusLineThenCloseIsReportedAsTheRefusal)
{
    // RTKLIB's caster answers a wrong password with only "HTTP/1.0 401 Unauthorized\r\n" and closes.
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("HTTP/1.0 401 Unauthorized\r\n"),
                             TCasterStep::CloseConnection()}});
    ConnectTo(caster);
    ASSERT_TRUE(WaitEnded());
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), "4 401 - Invalid username or password",
                                               "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
}

TEST_F(NTRIPClientTest, RefusedConnectionEndsWithErrorOnly)
{
    int port = 0;
    {
        TScriptedCaster closed({});
        port = closed.Port();
    }
    Client.Port = port;
    Client.AutoReconnect = true;
    Client.Connect();
    ASSERT_TRUE(WaitEnded());
    const std::vector<std::string> expected = {ConnectingText(port), "4 Failed to connect to 127.0.0.1"};
    EXPECT_EQ(Statuses, expected);
    EXPECT_FALSE(bool(Client.ReconnectTimer->Enabled)); // status 4 alone does not reconnect
}

TEST_F(NTRIPClientTest, EmptyServerOnlyLogs)
{
    Client.Server = "";
    Client.Status = nsError;
    Client.Connect();
    EXPECT_EQ(Logs, std::vector<std::string>{"Error: Caster address is empty"});
    EXPECT_EQ(Client.Worker, nullptr);
    EXPECT_EQ(Client.Status.load(), nsError);
}

// ---- Source tables ---------------------------------------------------------------------------------------------

TEST_F(NTRIPClientTest, SourceTableInChunksIsCollectedAndParsed)
{
    const std::string reply = SapossSourceTable();
    Steps steps = {TCasterStep::ExpectRequest()};
    for (size_t at = 0; at < reply.size(); at += 500)
        steps.push_back(TCasterStep::SendBytes(reply.substr(at, 500)));
    steps.push_back(TCasterStep::HoldOpen());
    TScriptedCaster caster({steps});
    Client.MountPoint = "OLD";
    Client.Port = caster.Port();
    Client.RequestSourceTable();
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(caster.Received(0), "GET / HTTP/1.0\r\nUser-Agent: NTRIP QuarexNTRIPClient/1.0\r\n\r\n");
    // ntrip_sourcetable.log: four STR records, each with the NMEA flag (field 11) set.
    EXPECT_EQ(Tables, std::vector<std::string>{"VRS_3_2G\r\nMAC_3_2G\r\nFKP_3_2G\r\nEPS\r\n"});
    EXPECT_EQ(Client.MountPointNeedsGGA->Text(), "1\r\n1\r\n1\r\n1\r\n");
    EXPECT_TRUE(LogHas("Source table parsed: 4 mount points"));
    EXPECT_FALSE(Client.AutoReconnect);
    const std::vector<std::string> expected = {ConnectingText(caster.Port()), "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
}

TEST_F(NTRIPClientTest, SourceTableRecordsAndTheirNMEAFlags)
{
    const std::string table = "SOURCETABLE 200 OK\r\n\r\n"
                              "CAS;caster;2101;X;Y;0;DEU;52;13;;0;\r\n"
                              "STR;MP1;id;RTCM 3;1005;2;GPS;NET;DEU;52.5;13.4;1;0;sNTRIP;none;B;N;9600;\r\n"
                              "STR;MP2;id;RTCM 3;1005;2;GPS;NET;DEU;52.5;13.4;0;0;sNTRIP;none;B;N;9600;\r\n"
                              "STR;ELEVEN;a;b;c;d;e;f;g;h;i\r\n"
                              "STR;NOSEMICOLON\n"
                              "STR;MP3;id;RTCM 3;1005;2;GPS;NET;DEU;52.5;13.4; 1;0\r"
                              "ENDSOURCETABLE\r\n";
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes(table), TCasterStep::HoldOpen()}});
    Client.Port = caster.Port();
    Client.RequestSourceTable();
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(Client.MountPoints->Text(), "MP1\r\nMP2\r\nELEVEN\r\nMP3\r\n");
    EXPECT_EQ(Client.MountPointNeedsGGA->Text(), "1\r\n0\r\n0\r\n0\r\n");
}

TEST_F(NTRIPClientTest, EndlessSourceTableIsRefused)
{
    Steps steps = {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("SOURCETABLE 200 OK\r\n\r\n")};
    const std::string line = "STR;" + std::string(1000, 'x') + "\r\n";
    std::string block;
    for (int i = 0; i < 1024; ++i)
        block += line;
    for (size_t sent = 0; sent <= TQuarexNTRIPClient::MaxSourceTableLength; sent += block.size())
        steps.push_back(TCasterStep::SendBytes(block));
    steps.push_back(TCasterStep::HoldOpen());
    TScriptedCaster caster({steps});
    Client.Port = caster.Port();
    Client.RequestSourceTable();
    ASSERT_TRUE(WaitEnded());
    EXPECT_TRUE(Tables.empty());
    EXPECT_EQ(Statuses.at(1), "4 Source table too long");
}

// ---- GGA sentence ---------------------------------------------------------------------------------------------

TEST_F(NTRIPClientTest, GGACoordinates)
{
    struct Case {
        double Latitude, Longitude, Altitude;
        const char* Fields; // from the latitude to the altitude
    };
    const Case cases[] = {
        {48.1173, 11.5166667, 545.4, "4807.0380,N,01131.0000,E,1,10,1.0,545.4,M"},
        {-33.5, -70.25, -12.34, "3330.0000,S,07015.0000,W,1,10,1.0,-12.3,M"},
        {0.0, 179.5, 0.0, "0000.0000,N,17930.0000,E,1,10,1.0,0.0,M"},
        // The minutes round up to 60.0000 and are not carried into the degrees.
        {10.999999999, -0.999999999, 1.0, "1060.0000,N,00060.0000,W,1,10,1.0,1.0,M"},
    };
    SetNowClock([] { return EncodeDate(2025, 3, 7) + EncodeTime(12, 35, 19, 0); });
    const std::string time = FormatDateTime("hhnnss", LocalTimeToUTC(EncodeDate(2025, 3, 7) + EncodeTime(12, 35, 19, 0)));
    TNTRIPWorkerThread worker(&Client, 0);
    for (const Case& c : cases) {
        Client.SetPosition(c.Latitude, c.Longitude, c.Altitude);
        const std::string body = "GPGGA," + time + "," + c.Fields + ",0.0,M,,";
        EXPECT_EQ(worker.BuildGGA(), "$" + body + "*" + NMEAChecksum(body));
    }
    Client.UseManualPosition = true;
    Client.SetPosition(1, 2, 3);
    EXPECT_EQ(Client.Latitude.load(), 10.999999999);
    SetNowClock({});
}

// ---- Reconnection and stopping ---------------------------------------------------------------------------------

TEST_F(NTRIPClientTest, ReconnectsAfterADroppedStream)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::ExpectText("*"), TCasterStep::CloseConnection()},
                            {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\ncd"),
                             TCasterStep::HoldOpen()}});
    Client.AutoReconnect = true;
    Client.ReconnectTimer->Interval = 50;
    Client.SetPosition(1, 2, 3);
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 8; }));
    EXPECT_EQ(Data, "abcd");
    EXPECT_TRUE(LogHas("Reconnect attempt 1/10"));
    EXPECT_EQ(Client.ReconnectAttempts.load(), 0); // an accepted stream starts the count again
    const std::string connecting = ConnectingText(caster.Port());
    const std::vector<std::string> expected = {connecting, "2 Connected to MP1", "3 Receiving correction data",
                                               "0 Connection closed", "0 Disconnected", connecting,
                                               "2 Connected to MP1", "3 Receiving correction data"};
    EXPECT_EQ(Statuses, expected);
}

TEST_F(NTRIPClientTest, ReconnectsStopAtTheLimit)
{
    const Steps closing = {TCasterStep::ExpectRequest(), TCasterStep::CloseConnection()};
    TScriptedCaster caster({closing, closing, closing, closing});
    Client.AutoReconnect = true;
    Client.MaxReconnectAttempts = 2;
    Client.ReconnectTimer->Interval = 20;
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return LogHas("Reconnect attempt 2/2") && bool(Client.Worker->Finished); }));
    ASSERT_TRUE(PumpUntil([&] { return caster.Connections() == 3; }));
    // With the worker ended and no reconnect armed, no fourth connection can come.
    EXPECT_FALSE(bool(Client.ReconnectTimer->Enabled));
    EXPECT_FALSE(LogHas("Reconnect attempt 3/2"));
}

// A caster refusing the password at every attempt: the refusal is said once, and its count when the attempts
// end; a connect the user asks for says it again.
TEST_F(NTRIPClientTest, RefusalRepeatedAtEachAttemptIsSaidOnceThenCounted)
{
    const Steps refusing = {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("HTTP/1.0 401 Unauthorized\r\n"),
                            TCasterStep::CloseConnection()};
    TScriptedCaster caster({refusing, refusing, refusing, refusing});
    Client.AutoReconnect = true;
    Client.MaxReconnectAttempts = 2;
    Client.ReconnectTimer->Interval = 20;
    ConnectTo(caster);
    const std::string refusal = "401 - Invalid username or password";
    ASSERT_TRUE(PumpUntil([&] { return LogHas("Reconnect stopped after 2 attempts"); }));
    EXPECT_TRUE(LogHas("\"" + refusal + "\" 3 times"));
    EXPECT_EQ(std::count(Logs.begin(), Logs.end(), refusal), 1);

    Client.ReconnectAttempts = 0;
    Client.AutoReconnect = false;
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return caster.Connections() == 4 && bool(Client.Worker->Finished); }));
    EXPECT_EQ(std::count(Logs.begin(), Logs.end(), refusal), 2);
}

TEST_F(NTRIPClientTest, DisconnectDuringTheReconnectWaitPreventsIt)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::CloseConnection()},
                            {TCasterStep::ExpectRequest(), TCasterStep::HoldOpen()}});
    Client.AutoReconnect = true;
    Client.ReconnectTimer->Interval = 100;
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return bool(Client.ReconnectTimer->Enabled); }));
    Client.Disconnect();
    // The armed reconnect is disarmed at once: nothing is left that could connect again.
    EXPECT_FALSE(bool(Client.ReconnectTimer->Enabled));
    EXPECT_EQ(caster.Connections(), 1);
    EXPECT_FALSE(LogHas("Reconnect attempt 1/10"));
}

TEST_F(NTRIPClientTest, DisconnectWhileTheWorkerWaitsInAHandOff)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::HoldOpen(), TCasterStep::SendBytes("cd"), TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 3; }));
    caster.Release();
    // The worker counts the bytes before it hands them over, then waits for the main thread.
    ASSERT_TRUE(WaitUntil([&] { return Client.BytesReceived == 4; }));
    Client.Disconnect();
    EXPECT_EQ(Client.Worker, nullptr);
    EXPECT_EQ(Data, "ab"); // a stopped worker raises nothing, not even the hand-off it waited in
    EXPECT_FALSE(Client.Connected.load());
}

TEST_F(NTRIPClientTest, DisconnectFromInsideOnData)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::HoldOpen()}});
    Client.OnData = [this](TObject*, const char*, int) { Client.Disconnect(); };
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Client.Worker == nullptr && LogHas("Disconnected"); }));
    EXPECT_EQ(Client.Status.load(), nsDisconnected);
    // The stopped worker is freed by the next connection or by the client's end.
    PumpUntil([] { return false; }, 100);
}

// ---- Answers that once ended the worker, short and cut answers ---------------------------------------------

// Every answer through the scripted caster, which then closes: the worker must end the connection as the caster
// did (never of an exception), and a stream request is tried again.
TEST_F(NTRIPClientTest, ShortAndCutAnswersEndTheConnectionAndReconnect)
{
    std::vector<std::string> answers = {"SOURCETABLE ICY 200 OK\r\n", "ICY 200 OK\r\nSOURCETABLE",
                                        "SOURCETABLE 200 OK\r\nICY 200 OK\r\n", "\r\n\r\nICY 200 OK\r\n"};
    for (const std::string whole : {"ICY 200 OK\r\n", "SOURCETABLE 200 OK\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\n"})
        for (size_t n = 1; n <= whole.size(); ++n)
            answers.push_back(whole.substr(0, n));
    Client.AutoReconnect = true;
    Client.ReconnectTimer->Interval = 10;
    for (const std::string& answer : answers) {
        SCOPED_TRACE(testing::PrintToString(answer));
        Statuses.clear();
        TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes(answer),
                                 TCasterStep::CloseConnection()},
                                {TCasterStep::ExpectRequest(), TCasterStep::HoldOpen()}});
        Client.ReconnectAttempts = 0;
        Client.AutoReconnect = true; // Disconnect switched it off
        ConnectTo(caster);
        ASSERT_TRUE(PumpUntil([&] { return caster.Connections() == 2; }));
        for (const std::string& status : Statuses)
            EXPECT_EQ(status.find("Connection error"), std::string::npos) << status;
        // The connection ended (with so short a reconnect wait the final "Disconnected" may be overtaken).
        EXPECT_TRUE(std::any_of(Statuses.begin(), Statuses.end(), [](const std::string& s) { return s[0] == '0'; }));
        Client.Disconnect();
    }
}

TEST_F(NTRIPClientTest, SourceTableAnswersForTheirRequestAndAsA404ToAStream)
{
    // "SOURCETABLE ICY 200 OK" once threw out of the worker: now a source table whose header ends at once.
    TScriptedCaster tableCaster({{TCasterStep::ExpectRequest(),
                                  TCasterStep::SendBytes("SOURCETABLE ICY 200 OK\r\nSTR;MP9;x\r\nENDSOURCETABLE\r\n"),
                                  TCasterStep::HoldOpen()}});
    Client.Port = tableCaster.Port();
    Client.RequestSourceTable();
    ASSERT_TRUE(WaitEnded());
    EXPECT_EQ(Client.MountPoints->Text(), "MP9\r\n");
    EXPECT_TRUE(Client.Worker->FatalException.empty());

    // The same caster's way of saying that it has no such mount point.
    Statuses.clear();
    Tables.clear();
    TScriptedCaster streamCaster({{TCasterStep::ExpectRequest(),
                                   TCasterStep::SendBytes("SOURCETABLE 200 OK\r\nContent-Length: 26\r\n\r\n"
                                                          "STR;MP9;\r\nENDSOURCETABLE\r\n"),
                                   TCasterStep::CloseConnection()}});
    Client.MountPoint = "MP1";
    ConnectTo(streamCaster);
    ASSERT_TRUE(WaitEnded());
    const std::vector<std::string> expected = {ConnectingText(streamCaster.Port()), "4 404 - Mount point not found: MP1",
                                               "0 Disconnected"};
    EXPECT_EQ(Statuses, expected);
    EXPECT_TRUE(Tables.empty());
    EXPECT_EQ(Client.MountPoints->Text(), "MP9\r\n");
}

// ---- Header time-out -----------------------------------------------------------------------------------------

TEST_F(NTRIPClientTest, TrickledHeaderTimesOutThenReconnects)
{
    Client.HeaderTimeoutMs = 400;
    Client.AutoReconnect = true;
    Client.ReconnectTimer->Interval = 10;
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::TrickleBytes(std::string(100, 'x'), 50)},
                            {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::HoldOpen()}});
    const auto start = std::chrono::steady_clock::now();
    ConnectTo(caster);
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() >= 2; }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(400));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 6; }));
    EXPECT_EQ(Data, "ab");
    const std::string connecting = ConnectingText(caster.Port());
    const std::vector<std::string> expected = {connecting, "4 Server response timeout", "0 Disconnected",
                                               connecting, "2 Connected to MP1", "3 Receiving correction data"};
    EXPECT_EQ(Statuses, expected);
}

// ---- Position before the first GGA -------------------------------------------------------------------------

TEST_F(NTRIPClientTest, NoGGABeforeAPositionIsKnown)
{
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                             TCasterStep::HoldOpen()}});
    ConnectTo(caster);
    // The worker uploads the GGA owed after the header before it hands the first data over, and counts what it
    // sends: with the data here, the count says no GGA went.
    ASSERT_TRUE(PumpUntil([&] { return Data == "ab"; }));
    EXPECT_EQ(Client.BytesSent.load(), 0);
    EXPECT_EQ(caster.Received(0).find("$GPGGA"), std::string::npos);
    // The first position: one GGA with it, without waiting for more corrections.
    Client.SetPosition(48.1173, 11.5166667, 545.4);
    ASSERT_TRUE(PumpUntil([&] { return caster.Received(0).find("\r\n", caster.Received(0).find("$GPGGA")) != std::string::npos; }));
    // Everything the client counts as sent (the GGAs, not the request) has arrived: a second GGA would be in it.
    ASSERT_TRUE(PumpUntil([&] {
        const std::string received = caster.Received(0);
        return static_cast<int64_t>(received.size() - received.find("$GPGGA")) == Client.BytesSent.load();
    }));
    EXPECT_EQ(Count(caster.Received(0), "$GPGGA"), 1);
    EXPECT_NE(caster.Received(0).find(",4807.0380,N,01131.0000,E,1,10,1.0,545.4,M,"), std::string::npos);
}

TEST_F(NTRIPClientTest, GGAIsTheSameWithADecimalCommaLocale)
{
    // Desktops and libraries may switch LC_NUMERIC; the sentence sent to the caster must not change.
    const char* const locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    std::string chosen;
    for (const char* name : locales)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (chosen.empty())
        GTEST_SKIP() << "no decimal-comma locale is installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    Client.SetPosition(-33.5, -70.25, -12.34);
    TNTRIPWorkerThread worker(&Client, 0);
    const std::string gga = worker.BuildGGA();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(std::string(probe), "1,5") << chosen;
    EXPECT_NE(gga.find(",3330.0000,S,07015.0000,W,1,10,1.0,-12.3,M,0.0,M,,*"), std::string::npos) << gga;
}

// ---- Stopping never waits on the network -----------------------------------------------------------------------

// A name server that takes ten seconds, in place of the system's resolver.
// A name lookup that holds until the test releases it (or 10 s passed).
class TSlowResolver {
public:
    TSlowResolver()
    {
        SetTcpNameLookup([state = FState](const String&, uint32_t&) {
            std::unique_lock lock(state->Lock);
            ++state->Entered;
            state->Signal.wait_for(lock, std::chrono::seconds(10), [&] { return state->Released; });
            ++state->Returned;
            return false;
        });
    }
    ~TSlowResolver()
    {
        SetTcpNameLookup({});
        Release();
    }
    void Release()
    {
        std::lock_guard lock(FState->Lock);
        FState->Released = true;
        FState->Signal.notify_all();
    }
    int Entered() const
    {
        std::lock_guard lock(FState->Lock);
        return FState->Entered;
    }
    int Returned() const
    {
        std::lock_guard lock(FState->Lock);
        return FState->Returned;
    }

private:
    struct TState {
        std::mutex Lock;
        std::condition_variable Signal;
        int Entered = 0;
        int Returned = 0;
        bool Released = false;
    };
    std::shared_ptr<TState> FState = std::make_shared<TState>();
};

TEST_F(NTRIPClientTest, StoppingDuringASlowNameResolutionReturnsAtOnce)
{
    TSlowResolver resolver;
    // At once: while the lookup still holds.
    const auto atOnce = [&](const std::function<void()>& call) {
        call();
        return resolver.Returned() == 0;
    };
    Client.Server = "slow.caster.test";
    Client.AutoReconnect = true;
    Client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return resolver.Entered() == 1 && Statuses.size() == 1; }));
    EXPECT_TRUE(atOnce([&] { Client.Disconnect(); }));
    EXPECT_EQ(Client.Worker, nullptr);

    // A new connection over a worker waiting for the resolver, and the client's end, alike.
    auto* client = new TQuarexNTRIPClient(nullptr);
    client->Server = "slow.caster.test";
    client->OnStatus = Client.OnStatus;
    client->Connect();
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 2; }));
    EXPECT_TRUE(atOnce([&] { client->Connect(); }));
    ASSERT_TRUE(PumpUntil([&] { return Statuses.size() == 3; }));
    EXPECT_TRUE(atOnce([&] { delete client; }));
    // The stopped workers raise nothing more, also once their lookups end: stopping waited for the workers, so
    // all they handed on is queued by now.
    resolver.Release();
    ASSERT_TRUE(PumpUntil([&] { return resolver.Returned() == resolver.Entered(); }));
    Application->ProcessMessages();
    TThread::CheckSynchronize();
    EXPECT_EQ(Statuses.size(), 3u);
}

} // namespace
