#pragma once
// One long job of the main window on its drawing (an import, a project opened or saved). While it runs a
// progress bar lies over the status bar's free panels, the menus, tool bars and the canvas take no input and
// the map timer leaves the drawing alone (CanvasJobRunning), so nothing changes the drawing under the job;
// the message queue runs on the way, so the window keeps painting.
//
//     TCanvasJob job(this);
//     fcad->DXFLoad(path, job.Progress());              // a read of the canvas on this thread
//     RunWhilePainting([&] { ... }, [&] { job.Show(part); });  // work on a thread of its own
#include <chrono>
#include <memory>
#include <vector>

#include "canvas/QuarexCanvas.h"

class TFNav;
class TControl;
class TMenuItem;
class TProgressBar;

class TCanvasJob {
public:
    explicit TCanvasJob(TFNav* nav);
    ~TCanvasJob();
    TCanvasJob(const TCanvasJob&) = delete;
    TCanvasJob& operator=(const TCanvasJob&) = delete;

    // Moves the bar to the part done (0 to 1); a negative part shows a bar that runs without an end.
    void Show(double part);
    // Show, and lets the message queue run when 50 ms have passed since it last ran: for a job on the main
    // thread.
    void Moved(double part);
    TReadProgress Progress()
    {
        return [this](double part) { Moved(part); };
    }

private:
    TFNav* FNav;
    bool FOuterJobRunning;
    std::unique_ptr<TProgressBar> FBar;
    std::vector<TControl*> FControls;
    std::vector<TMenuItem*> FMenus;
    std::chrono::steady_clock::time_point FMessagesRan;
};
