#pragma once
// Private to the platform layer. Qt hands a key event that a widget leaves to each parent widget in turn, as
// the same object; the next key is often built at the same address. The application brackets each delivery so
// that the controls can tell the first sight of a key from its way up through the parents (and, with the
// mouse's clicks, the user's doing from the program's own).
#include <QEvent>

// Marks `event` as being delivered until the scope ends (deliveries nest when a handler opens a dialog).
class TKeyDeliveryScope {
public:
    explicit TKeyDeliveryScope(const QEvent* event);
    ~TKeyDeliveryScope();
    TKeyDeliveryScope(const TKeyDeliveryScope&) = delete;
    TKeyDeliveryScope& operator=(const TKeyDeliveryScope&) = delete;
};

// True the first time a control sees `event` in its delivery, false on its way up through the parents.
bool KeyFirstSeen(const QEvent* event);

// True while one of the user's keys, shortcuts or mouse clicks is being delivered: a window shown then is one
// the user asked for.
bool DeliveringUserInput();
