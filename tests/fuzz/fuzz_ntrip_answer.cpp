// libFuzzer entry for the NTRIP client's reading of a caster's answer: a one-shot caster on 127.0.0.1 reads the
// request and answers with the input, in sends of varying size, then closes; the client goes through the
// header, source-table and stream phases exactly as with a real caster and must end the connection without
// crashing, hanging or tripping a sanitizer, and without an exception escaping its reading of the answer (the
// worker would end the connection as "Connection error: ..."). The first input byte chooses the send size.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "gnss/QuarexNTRIPClient.h"
#include "platform/vcl/Application.h"

namespace {

int Listener = -1;
volatile char Sink = 0;
int ListenerPort = 0;

void Listen()
{
    Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(Listener, 4) != 0 ||
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    ListenerPort = ntohs(address.sin_port);
}

// Serves one connection: waits for the request's empty line, sends the answer in pieces, closes.
void Answer(const std::string& answer, size_t piece)
{
    const int connection = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            break;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    for (size_t at = 0; at < answer.size(); at += piece)
        ::send(connection, answer.data() + at, std::min(piece, answer.size() - at), MSG_NOSIGNAL);
    ::close(connection);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Listen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] * 31u;
    const std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);

    static TQuarexNTRIPClient* client = [] {
        auto* c = new TQuarexNTRIPClient(nullptr);
        c->Server = "127.0.0.1";
        c->Port = ListenerPort;
        c->MountPoint = "MP1";
        c->AutoReconnect = false;
        c->SetPosition(48.1173, 11.5166667, 545.4);
        c->OnStatus = [](TObject*, int, const AnsiString& text) {
            if (text.rfind("Connection error:", 0) == 0) {
                std::fprintf(stderr, "exception in the worker: %s\n", text.c_str());
                std::abort();
            }
        };
        c->OnData = [](TObject*, const char* bytes, int length) {
            // The bytes must be readable for the whole handler.
            char sum = 0;
            for (int i = 0; i < length; ++i)
                sum = static_cast<char>(sum ^ bytes[i]);
            Sink = sum;
        };
        return c;
    }();
    std::thread caster([&] { Answer(answer, piece); });
    client->Connect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(client->Worker && client->Worker->Finished)) {
        if (std::chrono::steady_clock::now() > deadline)
            std::abort(); // the client hangs on this answer
        Application->ProcessMessages();
        TThread::CheckSynchronize();
        // A short nap between the looks: spinning would take a core from the worker and the caster.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    caster.join();
    if (!client->Worker->FatalException.empty())
        std::abort(); // the worker died of the answer
    client->Disconnect();
    return 0;
}
