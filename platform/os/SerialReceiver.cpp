#include "platform/os/SerialReceiver.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/vcl/SysUtils.h"

namespace {

constexpr size_t ReadChunk = 1023;
// What the thread keeps for a main thread that takes nothing: minutes of the fastest line.
constexpr size_t MaxQueuedBytes = 64u << 20;

}  // namespace

TSerialReceiver::TSerialReceiver(std::shared_ptr<ISerialPort> port) : FPort(std::move(port))
{
    if (FPort->WaitDescriptor() < 0)
        return;
    FWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FWake >= 0)
        FThread = std::thread([this] { Run(); });
}

TSerialReceiver::~TSerialReceiver()
{
    if (FThread.joinable()) {
        const std::uint64_t one = 1;
        while (::write(FWake, &one, sizeof one) < 0 && errno == EINTR) {
        }
        FThread.join();
    }
    if (FWake >= 0)
        ::close(FWake);
}

void TSerialReceiver::ReadQueued(size_t maxQueued)
{
    while (!FLost && FQueuedBytes < maxQueued) {
        unsigned errors = 0;
        TSerialStatus status;
        if (!FPort->ClearCommError(errors, status)) {
            FLost = true;
            return;
        }
        if (status.InQueue <= 0)
            return;
        TReceivedBytes received;
        received.Bytes.resize(std::min(static_cast<size_t>(status.InQueue), ReadChunk));
        size_t read = 0;
        if (!FPort->ReadFile(received.Bytes.data(), received.Bytes.size(), read) || read == 0)
            return;
        received.Bytes.resize(read);
        received.Time = Now();
        FQueuedBytes += read;
        FReads.push_back(std::move(received));
    }
}

void TSerialReceiver::Run()
{
    pollfd waits[2] = {{FPort->WaitDescriptor(), POLLIN, 0}, {FWake, POLLIN, 0}};
    for (;;) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[1].revents != 0)
            return;
        const std::lock_guard<std::mutex> lock(FLock);
        ReadQueued(MaxQueuedBytes);
        // A device that is gone stays readable: waiting on it again would only spin.
        if (FLost)
            return;
        // So would a full queue: the main thread takes it, and reads the port meanwhile itself.
        if (FQueuedBytes >= MaxQueuedBytes)
            return;
    }
}

bool TSerialReceiver::Take(size_t maxBytes, std::deque<TReceivedBytes>& reads)
{
    const std::lock_guard<std::mutex> lock(FLock);
    ReadQueued(maxBytes);
    for (size_t taken = 0; taken < maxBytes && !FReads.empty();) {
        taken += FReads.front().Bytes.size();
        FQueuedBytes -= FReads.front().Bytes.size();
        reads.push_back(std::move(FReads.front()));
        FReads.pop_front();
    }
    return !(FLost && FReads.empty());
}

size_t TSerialReceiver::Waiting()
{
    const std::lock_guard<std::mutex> lock(FLock);
    unsigned errors = 0;
    TSerialStatus status;
    const bool answering = !FLost && FPort->ClearCommError(errors, status);
    return FQueuedBytes + (answering && status.InQueue > 0 ? static_cast<size_t>(status.InQueue) : 0);
}
