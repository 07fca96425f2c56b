#include "survey/uTheme.h"

#include "platform/vcl/ControlPlacement.h"

TfTheme* fTheme = nullptr;

TfTheme::TfTheme(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fTheme";
    Caption = "Theme Selection";
    BorderStyle = bsDialog;
    FormStyle = fsStayOnTop;
    Position = poMainFormCenter;
    ClientWidth = 320;
    ClientHeight = 612;

    gThemeFrame = Place<TGroupBox>(this, 8, 8, 304, 556);
    gThemeFrame->Caption = "Select Theme";
    lInfo = new TLabel(gThemeFrame);
    lInfo->Parent = gThemeFrame;
    lInfo->Align = alBottom;
    lInfo->Caption = "Available themes: 0. Select to preview.";
    lbThemeList = new TListBox(gThemeFrame);
    lbThemeList->Parent = gThemeFrame;
    lbThemeList->Align = alClient;
    bSaveExit = PlaceButton(this, "Save && Exit", 8, 576, 148);
    bCancel = PlaceButton(this, "Cancel", 164, 576, 148);
}
