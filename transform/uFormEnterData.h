#pragma once
// The new-datum window "Set As New Datum" (`FormEnterData`): takes the seven parameters of the last 3-D
// estimate over as datum A or datum B of the datum window, with a datum name and an ellipsoid.
//
// The parameters arrive as the estimate solved them, local to WGS-84 as every datum definition holds them, in
// full precision (TGeoForm::HelmertDatumParameters); the labels of the 3-D tab show the opposite direction
// with the output decimals and are not copied.
#include <array>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFormEnterData : public TForm {
public:
    explicit TFormEnterData(TComponent* AOwner);

    TGroupBox* RadioGroup1; // "Select to set new datum": the frame of the two choices
    TRadioButton* RBA;
    TRadioButton* RBB;
    TGroupBox* GroupBoxName;
    TEdit* NOD;
    TGroupBox* GroupBoxEllipsoid;
    TEdit* SMA;
    TEdit* IFL;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    // "Overwrite A: " / "Overwrite B: " with the datums' names.
    void FormShow(TObject* Sender);
    // The ellipsoid of datum A / datum B into SMA and IFL.
    void RBAEnter(TObject* Sender);
    void RBBEnter(TObject* Sender);
    // Checks the choice and the name, asks about an ellipsoid left as it was, then writes the datum and closes.
    void BitBtn1Click(TObject* Sender);

private:
    void TakeOver(TEdit* name, const std::array<TEdit*, 9>& edits, const String& question, TMsgDlgButtons buttons);
};

extern TFormEnterData* FormEnterData;
