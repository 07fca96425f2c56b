#pragma once
// Reads an open serial port on a thread of its own, so that every byte carries the time it came off the port
// however long the main thread is held (a message box, a long job, a busy map). The main thread takes the
// reads in order, each with its time.
//
// A port that offers nothing to wait on (a test's device layer) gets no thread: it is read when the reads are
// taken, and its bytes carry that time.
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/os/SerialPort.h"

// One read of the port: the bytes as they came, and when (Now) they were read.
struct TReceivedBytes {
    String Bytes;
    TDateTime Time = 0;
};

class TSerialReceiver {
public:
    // Starts reading the port at once.
    explicit TSerialReceiver(std::shared_ptr<ISerialPort> port);
    // Stops reading; the port stays open.
    ~TSerialReceiver();
    TSerialReceiver(const TSerialReceiver&) = delete;
    TSerialReceiver& operator=(const TSerialReceiver&) = delete;

    // Appends to `reads`, oldest first, whole reads up to about maxBytes: what was read already, then what the
    // port holds now. False when the port has stopped answering (device gone) and every read before that has
    // been taken.
    bool Take(size_t maxBytes, std::deque<TReceivedBytes>& reads);

    // Bytes received and not yet taken: read already or still in the port's queue.
    size_t Waiting();

private:
    // Reads what the port holds now into the queue, up to maxQueued bytes in it. Called with FLock held.
    void ReadQueued(size_t maxQueued);
    void Run();

    const std::shared_ptr<ISerialPort> FPort;
    std::mutex FLock;
    std::deque<TReceivedBytes> FReads;
    size_t FQueuedBytes = 0;
    bool FLost = false;
    int FWake = -1;  // eventfd that ends the thread's wait
    std::thread FThread;
};
