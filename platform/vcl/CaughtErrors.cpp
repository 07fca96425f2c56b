#include "platform/vcl/CaughtErrors.h"

#include <stdexcept>

namespace {

std::function<void(const std::exception&)>& Handler()
{
    static std::function<void(const std::exception&)> handler;
    return handler;
}

}  // namespace

void NoteCaughtError(const std::exception& error)
{
    if (Handler() && dynamic_cast<const std::logic_error*>(&error))
        Handler()(error);
}

void SetCaughtLogicErrorHandler(std::function<void(const std::exception&)> handler)
{
    Handler() = std::move(handler);
}
