#pragma once
// TThread: a worker thread with the class library's life cycle.
//
// A thread created running starts at the next turn of the main thread's message loop (or at WaitFor), since
// Execute of a half-built object cannot run. Freeing a running thread with delete terminates it and waits
// for it before any part of it is destroyed. Execute runs on the worker; an exception leaving it ends the thread quietly (FatalException keeps its
// message). Synchronize runs a method on the main thread and blocks the worker until it ran; called on the
// main thread it runs the method at once. The main thread runs pending Synchronize calls in its message loop
// and also while it waits in WaitFor, so a worker that synchronizes while the main thread waits for it does
// not deadlock. OnTerminate runs on the main thread (through Synchronize) after Execute and may free the
// thread; a FreeOnTerminate thread then frees itself. Synchronized methods and OnTerminate run inside the
// layer's handler guard.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include "platform/vcl/Object.h"
#include "platform/vcl/Property.h"

class TThread : public TObject {
public:
    // A suspended thread waits for Start; otherwise it starts at once.
    explicit TThread(bool CreateSuspended);
    // Terminates the thread and waits for it, unless it is the thread freeing itself.
    ~TThread() override;
    // Terminates and waits while the whole object still lives.
    void operator delete(TThread* thread, std::destroying_delete_t);
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Sets Terminated; Execute is expected to look at it and return.
    void Terminate();
    // Waits until Execute returned, running Synchronize calls meanwhile; returns ReturnValue.
    int WaitFor();

    ComputedProperty<bool> Terminated{[this] { return FTerminated.load(); }, [this](bool t) { if (t) Terminate(); }};
    ComputedProperty<bool> Finished{[this] { return FFinished.load(); }, [](bool) {}};
    Property<bool> FreeOnTerminate{false};
    TNotifyEvent OnTerminate;
    int ReturnValue = 0;
    // The message of the exception that ended Execute; empty when none did.
    String FatalException;

    void Synchronize(const std::function<void()>& method);
    static void Synchronize(TThread* thread, const std::function<void()>& method);
    // Runs the Synchronize calls waiting for the main thread; the message loop does this by itself.
    static void CheckSynchronize();

protected:
    virtual void Execute() = 0;

private:
    void Run();
    void Stop();

    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FStarted = false;
    // While OnTerminate runs on the main thread: the worker's flag that the handler freed the thread.
    bool* FFreedInOnTerminate = nullptr;
};
