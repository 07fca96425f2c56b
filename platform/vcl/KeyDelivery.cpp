#include "platform/vcl/KeyDelivery.h"

#include <vector>

namespace {

struct TDelivery {
    const QEvent* Event;
    bool Seen;
};

std::vector<TDelivery> Deliveries; // innermost last

} // namespace

TKeyDeliveryScope::TKeyDeliveryScope(const QEvent* event)
{
    Deliveries.push_back({event, false});
}

TKeyDeliveryScope::~TKeyDeliveryScope()
{
    Deliveries.pop_back();
}

bool KeyFirstSeen(const QEvent* event)
{
    for (auto it = Deliveries.rbegin(); it != Deliveries.rend(); ++it) {
        if (it->Event == event) {
            const bool first = !it->Seen;
            it->Seen = true;
            return first;
        }
    }
    return true; // not sent through the application: seen once only
}

bool DeliveringUserInput()
{
    return !Deliveries.empty();
}
