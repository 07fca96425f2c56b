#pragma once
// TTimer: a component that raises OnTimer every Interval milliseconds on the main thread.
//
// | set from code                         | effect                                                   |
// |---------------------------------------|----------------------------------------------------------|
// | Enabled false -> true                 | starts counting from zero                                |
// | Enabled true -> false                 | stops; a pending tick is dropped                         |
// | Interval to a different value         | restarts the count from zero (when enabled)              |
// | Interval or Enabled to the same value | nothing                                                  |
// | Interval 0                            | no ticks                                                 |
//
// Ticks do not pile up: a tick that comes while OnTimer still runs (the handler shows a message box or
// processes messages) is dropped, and a late tick is raised once, not once per lost interval. OnTimer runs
// inside the layer's handler guard: an exception shows its message and the timer goes on.
#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Property.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    Property<bool> Enabled{true, [this] { Restart(); }};
    Property<int> Interval{1000, [this] { Restart(); }}; // milliseconds
    TNotifyEvent OnTimer;

    // How many milliseconds remain until the next tick; -1 when the timer does not run.
    int RemainingTime() const;

private:
    struct TTimerQt;
    void Restart();
    void Tick();

    std::unique_ptr<TTimerQt> FQt;
    bool FInTick = false;
};
