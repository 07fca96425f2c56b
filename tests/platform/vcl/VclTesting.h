#pragma once
// Shared helpers of the class-library tests: a scripted answerer, the Qt application, and waiting for
// something that the event loop brings.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Forms.h"

// Runs the event loop until `done` holds or `ms` milliseconds passed; returns whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

class VclTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Answerer::UseScript();
    }
};
