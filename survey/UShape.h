#pragma once
// The window "Vessel Geometry": the rings around the antenna and the arrow to the bow of the vessel symbol,
// kept in section "VESSEL_SHAPE" and read by the main window once per run.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFShape : public TForm {
public:
    explicit TFShape(TComponent* AOwner);

    TGroupBox* GroupBox1; // "All in one pole"
    TLabeledEdit* edRadious;  // radius of the first ring
    TLabeledEdit* edInterval; // step from ring to ring
    TLabeledEdit* edAmount;   // number of rings
    TLabeledEdit* edLArrow;   // sideways offset of the arrow's rear points
    TLabeledEdit* edBArrow;   // arrow length to the bow
    TButton* bDefault;
    TLabel* Label1;
    TBitBtn* BitBtn1;         // "Save && Hide"

    // Reads the five keys; a value that does not convert gives its default.
    void FormCreate(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void bDefaultClick(TObject* Sender);
};

extern TFShape* FShape;
