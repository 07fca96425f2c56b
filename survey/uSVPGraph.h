#pragma once
// The window "SVP Profile Graph - Drag Points or Lasso Select": the graph editor of the averaged sound
// velocity bins, shown by the sound velocity window.
#include "platform/vcl/Forms.h"

class TfSVPGraph : public TForm {
public:
    explicit TfSVPGraph(TComponent* AOwner);
};

extern TfSVPGraph* fSVPGraph;
