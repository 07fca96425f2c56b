#pragma once
// The window "Theme Selection": the styles on offer, previewed on the whole program when clicked; the choice
// is stored as "ThemeStyle" of section "APPLICATION" and applied at the next start.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfTheme : public TForm {
public:
    explicit TfTheme(TComponent* AOwner);

    TGroupBox* gThemeFrame; // "Select Theme"
    TListBox* lbThemeList;
    TLabel* lInfo;
    TButton* bSaveExit;
    TButton* bCancel;
};

extern TfTheme* fTheme;
