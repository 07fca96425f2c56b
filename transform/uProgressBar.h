#pragma once
// The progress window (`fProgressBar`) of Zentova's long loops: no caption, stays on top, one bar `progbar`.
// The loops run on the main thread and drive it through TProgressLoop (transform/ProgressLoop.h); the appliers
// of the 2-D fits are handed `progbar` itself.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

class TfProgressBar : public TForm {
public:
    explicit TfProgressBar(TComponent* AOwner);

    TProgressBar* progbar;
};

extern TfProgressBar* fProgressBar;
