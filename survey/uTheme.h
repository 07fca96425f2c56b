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

    // Remembers the active style, lists the styles and selects the active one (nothing is applied).
    void FormShow(TObject* Sender);
    // Previews the selected style on the whole program and the map canvas.
    void lbThemeListClick(TObject* Sender);
    void bSaveExitClick(TObject* Sender);
    // Back to the style active when the window was shown, then closes.
    void bCancelClick(TObject* Sender);
};

extern TfTheme* fTheme;
