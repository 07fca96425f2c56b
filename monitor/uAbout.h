#pragma once
// The about window of Brisko, "About Brisko": name, version and the maker's web address, which opens in the
// browser when clicked.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

// The maker's web address that the about window shows and opens.
extern const char* const MakerWebAddress;

class TfAbout : public TForm {
public:
    explicit TfAbout(TComponent* AOwner);

    TPanel* Panel1;
    TLabel* SoftName;
    TLabel* Version;
    TPanel* Panel2;
    TLabel* Label5;
    TBitBtn* BitBtn2;

    void BitBtn2Click(TObject* Sender);
    void Label5Click(TObject* Sender);
};

extern TfAbout* fAbout;
