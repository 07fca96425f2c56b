#pragma once
// Velmora's about window, "About Velmora": the program's name and version and an OK button.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"

class TformAbout : public TForm {
public:
    explicit TformAbout(TComponent* AOwner);

    TLabel* SoftName;
    TLabel* Version;
    TBitBtn* BitBtn2; // OK: ends the modal showing

    // Closes the window; no control is bound to it.
    void BitBtn1Click(TObject* Sender);
};

extern TformAbout* formAbout;
