// The timer: restart on a new interval, no piled-up ticks, and failing handlers that do not pile up messages.
#include "platform/vcl/Timer.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class Timers : public VclTest {};

TEST_F(Timers, SettingADifferentIntervalRestartsTheCount)
{
    TTimer timer(nullptr);
    timer.Interval = 10000;
    QThread::msleep(300);
    const int before = timer.RemainingTime();
    EXPECT_LE(before, 9750);
    timer.Interval = 10000;  // the same value: the count goes on
    EXPECT_LE(timer.RemainingTime(), before);
    timer.Interval = 20000;
    EXPECT_GT(timer.RemainingTime(), 19900);
    timer.Enabled = false;
    EXPECT_EQ(timer.RemainingTime(), -1);
    timer.Interval = 0;
    timer.Enabled = true;
    EXPECT_EQ(timer.RemainingTime(), -1);
}

TEST_F(Timers, TicksRunOnTheMainThreadAndDoNotNest)
{
    TTimer timer(nullptr);
    timer.Interval = 5;
    int ticks = 0;
    int depth = 0;
    int maxDepth = 0;
    const auto mainThread = std::this_thread::get_id();
    bool onMainThread = true;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        PumpFor(30);  // a handler that processes messages for several intervals
        --depth;
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    timer.Enabled = false;
    EXPECT_EQ(maxDepth, 1);
    EXPECT_TRUE(onMainThread);
}

TEST_F(Timers, AFailingTimerShowsOneMessageAtATime)
{
    TTimer timer(nullptr);
    timer.Interval = 5;
    TTimer twin(nullptr);  // fails with the same message
    twin.Interval = 5;
    int fails = 0;
    timer.OnTimer = twin.OnTimer = [&](TObject*) {
        ++fails;
        throw Exception("Port COM3 is not available");
    };
    int shown = 0;
    Answerer::SetResponder([&](const TDialogRequest&) {
        ++shown;
        PumpFor(100);  // the user reads the message while the timers go on
        timer.Enabled = false;
        twin.Enabled = false;
        return TDialogAnswer(mrOk);
    });
    EXPECT_TRUE(PumpUntil([&] { return shown > 0 && !timer.Enabled; }));
    // Both timers are stopped, so only a message already posted could still come.
    EXPECT_FALSE(twin.Enabled);
    PumpPending();
    EXPECT_EQ(shown, 1);
    EXPECT_GE(fails, 2);
    EXPECT_EQ(Answerer::Requests().back().Text, "Port COM3 is not available.");
}

TEST_F(Timers, AbortIsSilentAndTheTimerGoesOn)
{
    TTimer timer(nullptr);
    timer.Interval = 2;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        Abort();
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(Timers, AHandlerMayFreeItsTimer)
{
    auto* timer = new TTimer(nullptr);
    timer->Interval = 1;
    bool freed = false;
    timer->OnTimer = [&](TObject* sender) {
        delete static_cast<TTimer*>(sender);
        freed = true;
    };
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
    PumpFor(10);
}

} // namespace
