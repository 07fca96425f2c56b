#pragma once
// The root of the class hierarchy and the plain event type.
#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

class TPersistent : public TObject {};

// Events are nullable callables, raised only when set.
using TNotifyEvent = std::function<void(TObject* Sender)>;
