#pragma once
// The coordinate clipboard window "Zentova Clipboard" (`fc`): the three values of one copied point, filled and
// read by the copy and paste buttons of the conversion tabs; the user may also type into them. It stays on top,
// is shown without being modal and keeps its values while hidden, for the run of the program.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class Tfc : public TForm {
public:
    explicit Tfc(TComponent* AOwner);

    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TBitBtn* BitBtn1; // "Dismiss"

    void BitBtn1Click(TObject* Sender);
};

extern Tfc* fc;
