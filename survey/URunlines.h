#pragma once
// The window "Runline Generator": survey run lines across or beside a route drawn on the map canvas, into
// the canvas layer "Quarex_Runlines"; spacing, length and line type in section "RUNLINE".
#include "canvas/PointPairVector.h"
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

    TPointPairVector Route;   // the route's vertices as last handed over, in drawing order
    int RunlineLayer = -1;    // canvas layer of the generated lines; -1 until the first generation
    bool RouteValid = false;  // Route holds at least two vertices

    // A route finished on the map canvas (the newest polyline on "Quarex_Route"); generates at once when it
    // has two vertices or more.
    void SetRoute(const TPointPairVector& points);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void bDrawRouteClick(TObject* Sender);
    void eSpacingChange(TObject* Sender);
    void eLengthChange(TObject* Sender);
    void rbPerpendicularClick(TObject* Sender);
    void rbParallelClick(TObject* Sender);
    void bGenerateClick(TObject* Sender);
    void bClearClick(TObject* Sender);

private:
    // Rebuilds the layer "Quarex_Runlines" from Route and the controls.
    void GenerateRunlines();
    void SetStatus(const String& text, TColor color);
    void ClearRunlines();
};

extern TfRunline1* fRunline1;
