#include "platform/vcl/Thread.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <deque>
#include <exception>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/SysUtils.h"

namespace {

struct SyncRequest {
    std::function<void()> Method;
    TThread* Thread = nullptr;
    bool Done = false;
};

// One lock and one signal for the waiting Synchronize calls and for threads that finish, so that WaitFor
// wakes for either.
std::mutex SyncMutex;
std::condition_variable SyncSignal;
std::deque<SyncRequest*> SyncQueue;

// Threads created running that wait for the message loop to start them. A thread that frees itself leaves the
// list on its worker, so the list has a lock of its own.
std::mutex PendingMutex;
std::vector<TThread*> PendingStarts;

void AddPendingStart(TThread* thread)
{
    std::lock_guard lock(PendingMutex);
    PendingStarts.push_back(thread);
}

// Takes the thread off the list; false when it was not on it.
bool TakePendingStart(TThread* thread)
{
    std::lock_guard lock(PendingMutex);
    const auto it = std::find(PendingStarts.begin(), PendingStarts.end(), thread);
    if (it == PendingStarts.end())
        return false;
    PendingStarts.erase(it);
    return true;
}

bool OnMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

TThread::TThread(bool CreateSuspended)
{
    EnsureQtApplication();
    if (CreateSuspended)
        return;
    AddPendingStart(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            if (TakePendingStart(this))
                Start();
        },
        Qt::QueuedConnection);
}

TThread::~TThread()
{
    Stop();
}

void TThread::operator delete(TThread* thread, std::destroying_delete_t)
{
    thread->Stop();
    void* memory = dynamic_cast<void*>(thread);
    thread->~TThread();
    ::operator delete(memory);
}

void TThread::Stop()
{
    TakePendingStart(this);
    if (!FThread.joinable())
        return;
    if (FThread.get_id() == std::this_thread::get_id()) {
        FThread.detach(); // a FreeOnTerminate thread freeing itself
        return;
    }
    if (FFreedInOnTerminate) {
        // Freed by its own OnTerminate: the worker waits for that handler and must not touch the thread again.
        *FFreedInOnTerminate = true;
        FThread.detach();
        return;
    }
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    TakePendingStart(this);
    if (FStarted)
        return;
    FStarted = true;
    // The worker waits until FThread holds it: a thread that frees itself at once reads FThread.
    std::lock_guard lock(SyncMutex);
    FThread = std::thread([this] {
        { std::lock_guard gate(SyncMutex); }
        Run();
    });
}

void TThread::Terminate()
{
    FTerminated = true;
}

void TThread::Run()
{
    try {
        Execute();
    } catch (const std::exception& e) {
        FatalException = e.what();
    } catch (...) {
        FatalException = "Unknown exception";
    }
    if (OnTerminate) {
        bool freed = false;
        Synchronize([this, &freed] {
            // The flag is forgotten when the handler returns or fails, unless the thread is gone by then.
            struct Watch {
                TThread* Thread;
                bool& Freed;
                ~Watch()
                {
                    if (!Freed)
                        Thread->FFreedInOnTerminate = nullptr;
                }
            } watch{this, freed};
            FFreedInOnTerminate = &freed;
            // A copy: freeing the thread frees its OnTerminate.
            const TNotifyEvent handler = OnTerminate;
            handler(this);
        });
        if (freed)
            return;
    }
    const bool freeSelf = FreeOnTerminate;
    {
        std::lock_guard lock(SyncMutex);
        FFinished = true;
    }
    SyncSignal.notify_all();
    if (freeSelf)
        delete this;
}

int TThread::WaitFor()
{
    if (!FStarted && TakePendingStart(this))
        Start();
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) {
        const bool main = OnMainThread();
        for (;;) {
            {
                std::unique_lock lock(SyncMutex);
                SyncSignal.wait(lock, [&] { return FFinished.load() || (main && !SyncQueue.empty()); });
                if (FFinished)
                    break;
            }
            CheckSynchronize();
        }
        FThread.join();
    }
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& method)
{
    Synchronize(this, method);
}

void TThread::Synchronize(TThread* thread, const std::function<void()>& method)
{
    if (OnMainThread()) {
        RunGuarded(thread, method);
        return;
    }
    SyncRequest request{method, thread};
    std::unique_lock lock(SyncMutex);
    SyncQueue.push_back(&request);
    SyncSignal.notify_all();
    // Wakes the message loop of the main thread; WaitFor has been woken by the signal.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
    SyncSignal.wait(lock, [&] { return request.Done; });
}

void TThread::CheckSynchronize()
{
    for (;;) {
        SyncRequest* request = nullptr;
        {
            std::lock_guard lock(SyncMutex);
            if (SyncQueue.empty())
                return;
            request = SyncQueue.front();
            SyncQueue.pop_front();
        }
        RunGuarded(request->Thread, request->Method);
        {
            std::lock_guard lock(SyncMutex);
            request->Done = true;
        }
        SyncSignal.notify_all();
    }
}
