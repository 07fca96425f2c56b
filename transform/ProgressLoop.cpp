#include "transform/ProgressLoop.h"

#include <algorithm>

#include "transform/uProgressBar.h"

TProgressLoop::TProgressLoop(int itemCount, bool letMessagesRun, bool canStop)
    : FItemCount(itemCount), FStep(StepOf(itemCount)), FLetMessagesRun(letMessagesRun),
      FHeld(letMessagesRun ? Application->MainForm.Get() : nullptr)
{
    fProgressBar->AllowStop(canStop);
    fProgressBar->Show();
    fProgressBar->progbar->Min = 0;
    fProgressBar->progbar->Max = itemCount;
}

TProgressLoop::~TProgressLoop()
{
    fProgressBar->Hide();
    fProgressBar->AllowStop(false);
    // What the window covered is drawn again now: a message shown next runs its own loop, and until that
    // paints, the window's image would stay behind the message.
    if (Application->MainForm)
        Application->MainForm->Repaint();
}

void TProgressLoop::ItemDone(int item)
{
    if (item % FStep != 0)
        return;
    fProgressBar->progbar->Position = item;
    if (FLetMessagesRun)
        Application->ProcessMessages();
}

bool TProgressLoop::Running(long long itemsDone)
{
    const long long done = std::clamp<long long>(itemsDone, 0, FItemCount);
    fProgressBar->progbar->Position = static_cast<int>(done / FStep * FStep);
    Application->ProcessMessages();
    return !fProgressBar->StopAsked;
}

void TProgressLoop::ResetBar()
{
    fProgressBar->progbar->Position = 0;
}
