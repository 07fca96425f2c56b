#pragma once
// While a route lives, an exception that a guard of this thread catches (HandlerGuard.h) is handed to its
// `report` instead of being shown: the reader of a stream (a serial port's lines) says a fault of one line its
// own way and goes on with the next, where a message box would hold the stream. EAbort stays silent. Routes
// nest and the newest takes the exception; a fault inside `report` goes to the route before it.
#include <functional>

class Exception;

class TExceptionRoute {
public:
    explicit TExceptionRoute(std::function<void(const Exception&)> report);
    ~TExceptionRoute();
    TExceptionRoute(const TExceptionRoute&) = delete;
    TExceptionRoute& operator=(const TExceptionRoute&) = delete;

    // The newest route of this thread that is not reporting already, or null.
    static TExceptionRoute* Current();
    void Report(const Exception& e);

private:
    std::function<void(const Exception&)> FReport;
    TExceptionRoute* FPrevious;
    bool FReporting = false;
};
