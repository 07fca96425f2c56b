#include "platform/vcl/Timer.h"

#include <QPointer>
#include <QTimer>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"

struct TTimer::TTimerQt {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FQt(std::make_unique<TTimerQt>())
{
    EnsureQtApplication();
    FQt->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FQt->Timer, &QTimer::timeout, [this] { Tick(); });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::Restart()
{
    FQt->Timer.stop();
    if (Enabled && Interval > 0)
        FQt->Timer.start(Interval.Get());
}

int TTimer::RemainingTime() const
{
    return FQt->Timer.isActive() ? FQt->Timer.remainingTime() : -1;
}

void TTimer::Tick()
{
    // A tick that arrives while the handler still runs (a message box, ProcessMessages) is dropped.
    if (FInTick)
        return;
    // The handler may free its timer.
    QPointer<QTimer> alive(&FQt->Timer);
    FInTick = true;
    RaiseEvent(OnTimer, this);
    if (alive)
        FInTick = false;
}
