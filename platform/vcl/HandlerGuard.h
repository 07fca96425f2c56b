#pragma once
// The guard around every handler the layer calls: events, timers, painting, Synchronize.
//
// No exception may cross Qt's event loop. An exception leaving a handler is shown as the application object
// shows it (Application->OnException when set, else a message box through the answerer) and the program goes
// on; EAbort is silent; a message identical to one still on screen is not shown a second time.
// Writers of controls raise their events with RaiseEvent:
//     RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
#include "platform/vcl/Object.h"

// Shows the exception being handled. Call it only inside a catch block.
void HandleCurrentException(TObject* Sender) noexcept;

// Runs the handler; false when it ended in an exception (which has been shown).
template <class Handler>
bool RunGuarded(TObject* Sender, Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        HandleCurrentException(Sender);
        return false;
    }
}

// Raises an event when it is set; false when the handler ended in an exception. The event is copied first,
// because a handler may replace it.
template <class Event, class... Args>
bool RaiseEvent(const Event& event, TObject* Sender, Args&&... args) noexcept
{
    if (!event)
        return true;
    Event handler = event;
    return RunGuarded(Sender, [&] { handler(Sender, args...); });
}
