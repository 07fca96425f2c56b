#include "survey/CanvasJob.h"

#include <cmath>

#include "platform/os/LargeBlocks.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "survey/unavigation.h"

namespace {

// Steps of the bar: fine enough for a smooth bar, coarse enough that a step is a change worth drawing.
constexpr int BarSteps = 200;

} // namespace

TCanvasJob::TCanvasJob(TFNav* nav)
    : FNav(nav), FOuterJobRunning(nav->CanvasJobRunning), FMessagesRan(std::chrono::steady_clock::now())
{
    FNav->CanvasJobRunning = true;
    for (TControl* control : std::initializer_list<TControl*>{FNav->tRealtime, FNav->tDraw, FNav->tShape, FNav->fcad})
        if (control && control->Enabled) {
            control->Enabled = false;
            FControls.push_back(control);
        }
    TMenuItem* menus = FNav->MainMenu1->Items;
    for (int i = 0; i < menus->Count(); ++i)
        if (TMenuItem* menu = menus->Items[i]; menu->Enabled) {
            menu->Enabled = false;
            FMenus.push_back(menu);
        }
    FBar = std::make_unique<TProgressBar>(FNav->pRealtime);
    FBar->Parent = FNav->pRealtime;
    FBar->Align = alRight;
    FBar->Width = 220;
    FBar->Max = BarSteps;
    FNav->pRealtime->Update();
}

TCanvasJob::~TCanvasJob()
{
    FBar.reset();
    for (TControl* control : FControls)
        control->Enabled = true;
    for (TMenuItem* menu : FMenus)
        menu->Enabled = true;
    // A job started from another window while one ran (a save during an import) leaves the outer one running.
    FNav->CanvasJobRunning = FOuterJobRunning;
    // The job's own arrays (the points read, the lines of a file) are gone by now: their memory goes back.
    ReturnFreeHeap();
}

void TCanvasJob::Show(double part)
{
    if (part < 0) {
        FBar->Max = 0;
        return;
    }
    FBar->Max = BarSteps;
    FBar->Position = static_cast<int>(std::lround(std::min(part, 1.0) * BarSteps));
}

void TCanvasJob::Moved(double part)
{
    Show(part);
    const auto now = std::chrono::steady_clock::now();
    if (now - FMessagesRan < std::chrono::milliseconds(50))
        return;
    Application->ProcessMessages();
    FMessagesRan = std::chrono::steady_clock::now();
}
