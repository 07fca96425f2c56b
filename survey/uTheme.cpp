/*
 * Lets the user preview and choose a style for the whole program. FormShow records the active
 * style in the file-scoped ShownStyle and lists the installed styles. A click applies the selected
 * style at once, and FollowStyleOnCanvas repaints the map canvas in that style's button-face
 * colour. Save & Exit writes the selected name to the INI file and keeps the previewed style.
 * Cancel goes back to ShownStyle, so FormShow must have run before Cancel is used.
 */
#include "survey/uTheme.h"

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "survey/NavigationHost.h"
#include "survey/VelmoraIni.h"

TfTheme* fTheme = nullptr;

namespace {

// The style active when the window was last shown; Cancel goes back to it.
String ShownStyle;

// The map canvas takes the panel colour of the active style.
void FollowStyleOnCanvas()
{
    // The host may not exist yet; the style change then stays without repainting any canvas.
    const TNavigationHost* host = NavigationHost();
    TQuarexCanvas* canvas = host ? host->MapCanvas() : nullptr;
    if (!canvas)
        return;
    // This is the same colour the main window gives the canvas when it creates it, so a preview
    // matches the start-up look.
    canvas->SetBackColor(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace));
    canvas->Repaint();
}

} // namespace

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
    // Placed below the group's caption: alignment inside a group box would cover it.
    lbThemeList = Place<TListBox>(gThemeFrame, 8, 22, 288, 500);
    lInfo = PlaceLabel(gThemeFrame, "Available themes: 0. Select to preview.", 8, 530);
    bSaveExit = PlaceButton(this, "Save && Exit", 8, 576, 148);
    bCancel = PlaceButton(this, "Cancel", 164, 576, 148);
    // With Cancel set, the Escape key clicks this button, so Escape also returns to the shown
    // style.
    bCancel->Cancel = true;

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    lbThemeList->OnClick = [this](TObject* Sender) { lbThemeListClick(Sender); };
    bSaveExit->OnClick = [this](TObject* Sender) { bSaveExitClick(Sender); };
    bCancel->OnClick = [this](TObject* Sender) { bCancelClick(Sender); };
}

void TfTheme::FormShow(TObject*)
{
    // This is read again at each show, so Cancel returns to the style active at the latest
    // opening, not at the first.
    ShownStyle = TStyleManager::ActiveStyle->Name;
    lbThemeList->Clear();
    for (const String& name : TStyleManager::StyleNames())
        lbThemeList->Items->Add(name);
    lInfo->Caption = "Available themes: " + IntToStr(lbThemeList->Items->Count()) + ". Select to preview.";
    const int active = lbThemeList->Items->IndexOf(ShownStyle);
    // A name missing from the list selects the first entry; with an empty list the index is 0 on
    // no item.
    lbThemeList->ItemIndex = active >= 0 ? active : 0;
}

void TfTheme::lbThemeListClick(TObject*)
{
    const int index = lbThemeList->ItemIndex;
    if (index < 0)
        return;
    // When TrySetStyle throws, FollowStyleOnCanvas is skipped and the canvas keeps its colour.
    try {
        TStyleManager::TrySetStyle(lbThemeList->Items->Strings(index), true);
        FollowStyleOnCanvas();
    } catch (const Exception&) {
        // A style that fails leaves the previous one.
    }
}

void TfTheme::bSaveExitClick(TObject*)
{
    const int index = lbThemeList->ItemIndex;
    // Without a selection nothing is written, yet the window still closes.
    if (index >= 0) {
        TIniFile ini(VelmoraIniFileName());
        ini.WriteString("APPLICATION", "ThemeStyle", lbThemeList->Items->Strings(index));
    }
    Close();
}

void TfTheme::bCancelClick(TObject*)
{
    try {
        TStyleManager::TrySetStyle(ShownStyle, true);
        FollowStyleOnCanvas();
    } catch (const Exception&) {
        // The window closes all the same.
    }
    Close();
}
