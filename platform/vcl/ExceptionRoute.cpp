/*
 * Keeps a per-thread stack of routes, with NewestRoute on top: construction pushes and destruction
 * pops, so routes must end in the reverse order of creation. Current skips routes that are
 * reporting, and Report clears FReporting even when report throws.
 */
#include "platform/vcl/ExceptionRoute.h"

namespace {
thread_local TExceptionRoute* NewestRoute = nullptr;
} // namespace

TExceptionRoute::TExceptionRoute(std::function<void(const Exception&)> report)
    : FReport(std::move(report)), FPrevious(NewestRoute)
{
    NewestRoute = this;
}

TExceptionRoute::~TExceptionRoute()
{
    NewestRoute = FPrevious;
}

TExceptionRoute* TExceptionRoute::Current()
{
    TExceptionRoute* route = NewestRoute;
    while (route && route->FReporting)
        route = route->FPrevious;
    return route;
}

void TExceptionRoute::Report(const Exception& e)
{
    FReporting = true;
    try {
        FReport(e);
    } catch (...) {
        FReporting = false;
        throw;
    }
    FReporting = false;
}
