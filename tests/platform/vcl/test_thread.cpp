// Worker threads handing work to the main thread.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/vcl/Thread.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/WorkWhilePainting.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class TWorker : public TThread {
public:
    TWorker(std::function<void(TWorker&)> body, bool suspended = true) : TThread(suspended), Body(std::move(body)) {}
    using TThread::Synchronize;
    std::function<void(TWorker&)> Body;

protected:
    void Execute() override { Body(*this); }
};

class Threads : public VclTest {};

TEST_F(Threads, SynchronizeWhileTheMainThreadWaitsInWaitForDoesNotDeadlock)
{
    const auto mainThread = std::this_thread::get_id();
    std::vector<bool> ranOnMain;
    TWorker worker([&](TWorker& self) {
        for (int i = 0; i < 3; ++i)
            self.Synchronize([&] { ranOnMain.push_back(std::this_thread::get_id() == mainThread); });
        self.ReturnValue = 7;
    });
    worker.Start();
    EXPECT_EQ(worker.WaitFor(), 7);
    EXPECT_EQ(ranOnMain, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(worker.Finished);
}

TEST_F(Threads, SynchronizeIsServedByTheMessageLoop)
{
    std::atomic<int> served{0};
    TWorker worker([&](TWorker& self) {
        while (!self.Terminated) {
            self.Synchronize([&] { ++served; });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    worker.Start();
    EXPECT_TRUE(PumpUntil([&] { return served >= 3; }));
    worker.Terminate();
    worker.WaitFor();
}

TEST_F(Threads, OnTerminateRunsOnTheMainThreadAndFreeOnTerminateFreesIt)
{
    static std::atomic<int> destroyed{0};
    struct TSelfFreeing : TWorker {
        using TWorker::TWorker;
        ~TSelfFreeing() override { ++destroyed; }
    };
    destroyed = 0;
    const auto mainThread = std::this_thread::get_id();
    bool terminatedOnMain = false;
    auto* worker = new TSelfFreeing([](TWorker&) {});
    worker->FreeOnTerminate = true;
    worker->OnTerminate = [&](TObject*) { terminatedOnMain = std::this_thread::get_id() == mainThread; };
    worker->Start();
    EXPECT_TRUE(PumpUntil([&] { return destroyed == 1; }));
    EXPECT_TRUE(terminatedOnMain);
}

// Threads that free themselves on their workers while the main thread creates more (a race the thread
// sanitizer shows).
TEST_F(Threads, ManyThreadsFreeThemselvesWhileMoreAreCreated)
{
    static std::atomic<int> destroyed{0};
    struct TSelfFreeing : TWorker {
        using TWorker::TWorker;
        ~TSelfFreeing() override { ++destroyed; }
    };
    destroyed = 0;
    const int count = 200;
    for (int i = 0; i < count; ++i) {
        auto* worker = new TSelfFreeing([](TWorker&) {}, false);
        worker->FreeOnTerminate = true;
        if (i % 10 == 0)
            QCoreApplication::processEvents();  // starts those created so far
    }
    EXPECT_TRUE(PumpUntil([&] { return destroyed == count; }));
}

TEST_F(Threads, OnTerminateMayFreeItsThread)
{
    auto* worker = new TWorker([](TWorker&) {});
    bool freed = false;
    worker->OnTerminate = [&](TObject* sender) {
        delete static_cast<TWorker*>(sender);
        freed = true;
    };
    worker->Start();
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
    PumpFor(10);
}

TEST_F(Threads, AFailingOnTerminateLeavesTheThreadToItsOwner)
{
    {
        TWorker worker([](TWorker&) {});
        worker.OnTerminate = [](TObject*) { throw Exception("Log file is locked"); };
        worker.Start();
        worker.WaitFor();
    }  // freed by its owner once it has ended
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Log file is locked.");
}

TEST_F(Threads, ExceptionsStayInTheirThread)
{
    TWorker worker([&](TWorker& self) {
        self.Synchronize([] { throw Exception("Caster refused the mount point"); });
        throw Exception("Socket closed");
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(worker.FatalException, "Socket closed");
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Caster refused the mount point.");
}

TEST_F(Threads, ARunningThreadStartsWithTheMessageLoopAndDeleteStopsIt)
{
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    auto* worker = new TWorker(
        [&](TWorker& self) {
            started = true;
            while (!self.Terminated)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = self.Body != nullptr;  // the derived part still lives
        },
        false);
    EXPECT_TRUE(PumpUntil([&] { return started.load(); }));
    delete worker;
    EXPECT_TRUE(stopped);
}

} // namespace

namespace {

class WorkWhilePainting : public VclTest {};

// The work waits until a timer of the main thread has fired: it can only end when the messages run meanwhile.
TEST_F(WorkWhilePainting, TimersFireWhileTheWorkRuns)
{
    std::atomic<int> ticks{0};
    TTimer timer(nullptr);
    timer.Interval = 1;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.Enabled = true;
    const auto mainThread = std::this_thread::get_id();
    bool workOnMain = true;
    int polls = 0;
    bool polledOnMain = true;
    RunWhilePainting(
        [&] {
            workOnMain = std::this_thread::get_id() == mainThread;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (ticks < 3 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] {
            ++polls;
            polledOnMain = polledOnMain && std::this_thread::get_id() == mainThread;
        });
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(workOnMain);
    EXPECT_GE(polls, 1);
    EXPECT_TRUE(polledOnMain);
}

TEST_F(WorkWhilePainting, TheWorksExceptionReachesTheCaller)
{
    EXPECT_THROW(RunWhilePainting([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
}

} // namespace
