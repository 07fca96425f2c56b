#pragma once
// The progress window around one long loop of the main thread, or around a job whose work runs on other threads.
//
// The window shows with its bar from 0 to the number of items n; the bar moves to item i after each i that is a
// multiple of the step n div 100 + 1, so it moves at most about a hundred times. The loops do not let the
// message queue run unless asked, so the window does not repaint between those updates on a busy loop. The
// window is hidden when the loop object goes, also when the loop ends by an exception.
//
//     TProgressLoop progress(rows);
//     for (int i = 1; i <= rows; ++i) { ...; progress.ItemDone(i); }
//     progress.ResetBar();
#include <functional>

#include "platform/vcl/InputHeld.h"

#include "platform/vcl/WorkWhilePainting.h"

class TProgressLoop {
public:
    // Shows fProgressBar with the bar's minimum 0 and maximum itemCount. With letMessagesRun the message queue
    // runs at each move of the bar; with canStop the window offers "Cancel".
    explicit TProgressLoop(int itemCount, bool letMessagesRun = false, bool canStop = false);
    ~TProgressLoop();
    TProgressLoop(const TProgressLoop&) = delete;
    TProgressLoop& operator=(const TProgressLoop&) = delete;

    // After item `item` (counted from 1): moves the bar there when item is a multiple of the step.
    void ItemDone(int item);
    // For a job whose work runs on other threads, called every few hundredths of a second: moves the bar to the
    // last step at or below `itemsDone` and lets the message queue run, so the windows keep painting. False
    // once the user asked to stop.
    bool Running(long long itemsDone);
    // Puts the bar back to 0, as the grid conversions, the fit appliers and the merge leave it.
    void ResetBar();

    // The step of a loop of itemCount items: itemCount div 100 + 1.
    static int StepOf(int itemCount) { return itemCount / 100 + 1; }

private:
    int FItemCount;
    int FStep;
    bool FLetMessagesRun;
    TInputHeld FHeld;
};

// Runs `work` on a thread of its own while the progress window shows and the windows keep painting; gives its
// result, or throws what it threw. `work` must not touch the windows.
template <class T>
T WhilePainting(const std::function<T()>& work)
{
    TProgressLoop progress(1, true);
    return RunWhilePainting(work, [&] { progress.Running(0); });
}
