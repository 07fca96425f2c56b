#pragma once
// Zentova's about window "About Zentova" (`formAbout`): name, version and the product's web page. Its
// creation also gives the main window its caption, "Quarex Zentova Version 3.0.3".
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// "Version 3.0.3".
String VersionText();

// The product web page that the about window opens.
extern const char* const ZentovaWebAddress;

class TformAbout : public TForm {
public:
    explicit TformAbout(TComponent* AOwner);

    TLabel* SoftName;
    TLabel* Version;
    TLabel* Label4;
    TBitBtn* BitBtn1;

    void FormCreate(TObject* Sender);
    void urlZentovaClick(TObject* Sender);
};

extern TformAbout* formAbout;
