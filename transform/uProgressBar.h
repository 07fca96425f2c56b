#pragma once
// The progress window (`fProgressBar`) of Zentova's long jobs: no caption, stays on top, one bar `progbar`, and
// below it the button `bCancel` for the jobs that can be stopped. The jobs drive it through TProgressLoop
// (transform/ProgressLoop.h); the appliers of the 2-D fits are handed `progbar` itself.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfProgressBar : public TForm {
public:
    explicit TfProgressBar(TComponent* AOwner);

    TProgressBar* progbar;
    TButton* bCancel;
    // Set by "Cancel" and by closing the window while a job that can be stopped runs.
    bool StopAsked = false;

    // Shows or hides "Cancel" and fits the window to what it shows; clears StopAsked.
    void AllowStop(bool allowed);
};

extern TfProgressBar* fProgressBar;
