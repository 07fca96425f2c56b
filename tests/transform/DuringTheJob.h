#pragma once
// Acting while a Zentova job runs, as a user would: the job lets the window's messages run, so a timer of 1 ms
// fires within it.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Timer.h"
#include "transform/uProgressBar.h"

namespace transform_test {

// Clicks `button` and runs `during` once, at the first tick at which `when` holds (by default: while the progress
// window shows). True when it ran.
inline bool ClickAndActDuringTheJob(
    TSpeedButton* button, const std::function<void()>& during,
    const std::function<bool()>& when = [] { return fProgressBar->Visible == true; })
{
    bool ran = false;
    TTimer tick(nullptr);
    tick.Interval = 1;
    tick.OnTimer = [&](TObject*) {
        if (!ran && when()) {
            ran = true;
            during();
        }
    };
    // The timer is due by the time the job first lets the messages run.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    button->Click();
    return ran;
}

} // namespace transform_test
