#pragma once
// The window "Runline Generator": survey run lines across or beside a route drawn on the map canvas, into
// the canvas layer "Quarex_Runlines"; spacing, length and line type in section "RUNLINE".
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfRunline1 : public TForm {
public:
    explicit TfRunline1(TComponent* AOwner);

    TGroupBox* gStep1;
    TLabel* lRouteStatus;
    TButton* bDrawRoute;
    TGroupBox* gStep2;
    TLabeledEdit* eSpacing;
    TLabeledEdit* eLength;
    TGroupBox* gStep3;
    TRadioButton* rbPerpendicular;
    TRadioButton* rbParallel;
    TGroupBox* gActions;
    TButton* bGenerate;
    TButton* bClear;
    TBitBtn* bClose;
};

extern TfRunline1* fRunline1;
