// Zentova's main window: menu commands, tray, help, theme dialog, tab change and the layout of the panes.
#include <memory>

#include "platform/os/Shell.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "transform/ConversionGrid.h"
#include "transform/ParameterBuilders.h"
#include "transform/UnitOutput.h"
#include "transform/ZentovaIni.h"
#include "transform/uAbout.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uTMParameters.h"

namespace {

// The help document, in the folder "help" beside the executable.
const char* const HelpDocument = "help/ZVJ_EN.pdf";

// Fits the columns of each grid given and skips null ones; the resize and show handlers below each
// pass the grids of their own page or pane.
void Refit(std::initializer_list<TStringGrid*> grids)
{
    // The conversion grids exist from the first show on; before it there is nothing to fit.
    for (TStringGrid* grid : grids)
        if (grid)
            FitGridColumns(grid);
}

} // namespace

// ---- Close, tray and exit -------------------------------------------------------------------------------

void TGeoForm::Exit1Click(TObject*)
{
    // Not written to the settings file: the next start has "Close To Tray" as it was.
    CloseToTray1->Checked = false;
    // With the check cleared first, FormCloseQuery neither hides the window nor cancels the close,
    // so the window really closes even when closing to the tray is on.
    Close();
}

void TGeoForm::Show1Click(TObject*)
{
    Show();
    // FormCloseQuery shows the icon when it hides the window, so the icon goes away once the
    // window is back.
    TrayIcon1->Visible = false;
}

void TGeoForm::CloseToTray1Click(TObject*)
{
    // The choice serves the run whether or not the settings file takes it.
    CloseToTray1->Checked = !CloseToTray1->Checked;
    // WriteSettings does not write this key, so this handler is where it gets saved; FormShow
    // reads any value other than 0 as checked.
    try {
        TIniFile ini(ZentovaIniFileName());
        ini.WriteString("CloseToTray", "CloseToTray", CloseToTray1->Checked ? "1" : "0");
    } catch (const EIniFileException& e) {
        MessageDlg("The \"Close To Tray\" setting could not be saved:\n" + e.Message +
                       "\nIt is used until Zentova ends.",
                   mtWarning, mbOK, 0);
    }
}

// ---- Help and the small windows ---------------------------------------------------------------------------

void TGeoForm::Help1Click(TObject*)
{
    Application->HelpCommand(HELP_FINDER, 10);
}

void TGeoForm::Contents1Click(TObject*)
{
    // ExtractFilePath keeps the trailing path delimiter, so the relative document path can be
    // added directly.
    const String document = ExtractFilePath(Application->ExeName) + HelpDocument;
    if (!FileExists(document)) {
        ShowMessage("The help document was not found at \"" + document + "\".");
        return;
    }
    // When ShellOpen reports failure, the user gets the full path so the document can still be
    // opened by hand.
    if (!ShellOpen(document))
        ShowMessage("No program to show the help document could be started. Open \"" + document +
                    "\" with a PDF viewer.");
}

void TGeoForm::GrParDblClick(TObject*)
{
    fTMParameters->ShowModal();
    // The parameters typed serve the conversions whether or not the settings file takes them.
    try {
        // The ShowModal result is not checked, so the parameters are saved however the dialog was
        // closed.
        SaveTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                         fTMParameters->FN);
    } catch (const EIniFileException& e) {
        MessageDlg("The TM parameters could not be saved:\n" + e.Message + "\nThey are used until Zentova ends.",
                   mtWarning, mbOK, 0);
    }
    // Both captions are set from the same text, as FormShow does, so the two stay alike.
    GrPar->Caption = fTMParameters->ParameterCaption();
    Label14->Caption = GrPar->Caption;
}

void TGeoForm::About1Click(TObject*)
{
    formAbout->ShowModal();
}

void TGeoForm::Clipboard1Click(TObject*)
{
    fc->Show();
}

void TGeoForm::Presicion1Click(TObject*)
{
    FormUnits->Show();
}

void TGeoForm::DatumTransformation1Click(TObject*)
{
    fd->ShowModal();
}

void TGeoForm::OpenSourceDatum1Click(TObject*)
{
    fd->Datum1OpenClick(fd);
}

void TGeoForm::OpenTargetDatum1Click(TObject*)
{
    fd->Datum2OpenClick(fd);
}

// ---- The Tools menu's pages ----------------------------------------------------------------------------------

void TGeoForm::ShowPage(TTabSheet* page)
{
    TabDatum->ActivePage = page;
}

void TGeoForm::EarthCenteredEarthFixedCoordinateTransformation1Click(TObject*)
{
    ShowPage(ECEF);
}

void TGeoForm::DatumTransformation2Click(TObject*)
{
    ShowPage(TabDatumTr);
}

void TGeoForm::UTMTransformation1Click(TObject*)
{
    ShowPage(TabUTM);
}

void TGeoForm::XYZTransformation1Click(TObject*)
{
    ShowPage(TabXYZ);
}

void TGeoForm::N2DAffneTransformation1Click(TObject*)
{
    ShowPage(Tab2DAffineParTr);
}

void TGeoForm::HelmertTransformation2D1Click(TObject*)
{
    ShowPage(TabSimilarity);
}

void TGeoForm::InverseCoordinateFrameCalculation1Click(TObject*)
{
    ShowPage(Tab3DRevHelmTr);
}

void TGeoForm::GeoreferencigImage1Click(TObject*)
{
    ShowPage(tKMZTools);
}

// ---- Theme dialog -------------------------------------------------------------------------------------------

void TGeoForm::hemeSelection1Click(TObject*)
{
    const String active = TStyleManager::ActiveStyle->Name;
    // The panel, buttons, list and timer below are all owned by the dialog, so they are freed
    // along with it when the unique_ptr goes out of scope.
    std::unique_ptr<TForm> dialog = std::make_unique<TForm>(this);
    dialog->Caption = "Select Theme";
    dialog->Width = 300;
    dialog->Height = 400;
    dialog->Position = poMainFormCenter;
    dialog->BorderStyle = bsDialog;

    auto* buttons = new TPanel(dialog.get());
    buttons->Parent = dialog.get();
    buttons->Height = 45;
    buttons->Align = alBottom;
    buttons->BevelOuter = bvNone;
    TButton* ok = PlaceButton(buttons, "OK", 60, 10, 75);
    // The ModalResult ends ShowModal with that value; Default and Cancel bind Enter and Esc to the
    // two buttons.
    ok->ModalResult = mrOk;
    ok->Default = true;
    TButton* cancel = PlaceButton(buttons, "Cancel", 150, 10, 75);
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;

    auto* list = new TListBox(dialog.get());
    list->Parent = dialog.get();
    list->Align = alClient;
    list->Font->Size = 10;
    for (const String& name : TStyleManager::StyleNames()) {
        list->Items->Add(name);
        // Selecting the active style at the start lets the preview begin from what is already
        // shown.
        if (name == active)
            list->ItemIndex = list->Items->Count() - 1;
    }

    auto* timer = new TTimer(dialog.get());
    timer->Interval = 100;
    // A new TTimer is enabled by default, so the preview polls the list's selection every 100 ms
    // while the dialog is modal.
    timer->OnTimer = Bind(&TGeoForm::ThemePreviewTimerTick);
    FThemePreviewList = list;
    // Starting from the current index means that no style is applied until the user picks another
    // entry.
    FThemePreviewIndex = list->ItemIndex;

    const TModalResult result = dialog->ShowModal();
    // The timer is stopped and the list pointer cleared before the dialog and its list are freed
    // at the end of the scope, so a late tick finds nothing to read.
    timer->Enabled = false;
    FThemePreviewList = nullptr;
    // On OK the previewed style stays; WriteSettings saves the active style's name at the next
    // close attempt.
    if (result != mrOk)
        TStyleManager::TrySetStyle(active, true);
}

void TGeoForm::ThemePreviewTimerTick(TObject*)
{
    // Nothing is done when no entry is selected (-1) or when the selection is the one already
    // applied.
    if (!FThemePreviewList || FThemePreviewList->ItemIndex < 0 || FThemePreviewList->ItemIndex == FThemePreviewIndex)
        return;
    FThemePreviewIndex = FThemePreviewList->ItemIndex;
    TStyleManager::TrySetStyle(FThemePreviewList->Items->Strings(FThemePreviewIndex), true);
}

// ---- Tabs and panes ------------------------------------------------------------------------------------------

void TGeoForm::TabDatumChange(TObject*)
{
    // Each page has its own help context, in steps of ten: page 0 gives 30 and page 3 gives 60.
    HelpContext = 30 + 10 * TabDatum->ActivePageIndex;
}

void TGeoForm::KeepPageStatus(TTabSheet* hidden)
{
    // The page shown shows before the hidden one hides, so it is the active page already.
    TStatusPanel* panel = Status->Panels->Items[2];
    // The third status panel's text is kept per page, so each page gets back its own status line
    // when it is shown again.
    FPageStatus[hidden] = panel->Text;
    panel->Text = FPageStatus[TabDatum->ActivePage];
}

void TGeoForm::TabDatumResize(TObject*)
{
    // Integer halving: a client width of 801 gives each pane 400, leaving one pixel unused.
    const int half = TabDatum->ClientWidth / 2;
    for (TPanel* pane : HalfWidthPanes())
        pane->Width = half;
}

void TGeoForm::ECEFResize(TObject*)
{
    Refit({ecefDMSgrd, ecefECEFgrd});
}

// Showing the page and resizing its inner panel both refit the same two grids, because their
// column widths depend on the space now visible.
void TGeoForm::ECEFShow(TObject* Sender)
{
    ECEFResize(Sender);
}

void TGeoForm::EcefPanel1Resize(TObject* Sender)
{
    ECEFResize(Sender);
}

void TGeoForm::TabDatumTrResize(TObject*)
{
    Refit({datumTrGrid1, datumTrGrid2});
}

void TGeoForm::TabDatumTrShow(TObject* Sender)
{
    TabDatumTrResize(Sender);
}

void TGeoForm::DatumPanel1Resize(TObject* Sender)
{
    TabDatumTrResize(Sender);
}

void TGeoForm::TabUTMResize(TObject*)
{
    Refit({utmDMS, utmEN});
}

void TGeoForm::TabUTMShow(TObject* Sender)
{
    TabUTMResize(Sender);
}

void TGeoForm::TMPanel1Resize(TObject* Sender)
{
    TabUTMResize(Sender);
}

void TGeoForm::TabXYZResize(TObject*)
{
    Refit({grdEcef2, grdEcef3});
}

void TGeoForm::TabXYZShow(TObject* Sender)
{
    TabXYZResize(Sender);
}

void TGeoForm::XYZPanel1Resize(TObject* Sender)
{
    TabXYZResize(Sender);
}

void TGeoForm::Tab2DAffineParTrResize(TObject*)
{
    Refit({AffineGr, affInput, affOutput});
}

void TGeoForm::Tab2DAffineParTrShow(TObject* Sender)
{
    Tab2DAffineParTrResize(Sender);
}

void TGeoForm::AffinPanel1Resize(TObject*)
{
    // Only the pane holding the input and output grids changed size, so the parameter grid is left
    // as it is; the tab's resize refits all three.
    Refit({affInput, affOutput});
}

void TGeoForm::Panel7Resize(TObject*)
{
    // This pane holds only the affine parameter grid.
    Refit({AffineGr});
}

void TGeoForm::TabSimilarityResize(TObject*)
{
    Refit({SimilarityGrd, SimilSourGrd, SimilTargGrd});
}

void TGeoForm::TabSimilarityShow(TObject* Sender)
{
    TabSimilarityResize(Sender);
}

void TGeoForm::SimilarityPanel1Resize(TObject*)
{
    // Only the source and target grids live in this pane; Panel14 holds the similarity grid.
    Refit({SimilSourGrd, SimilTargGrd});
}

void TGeoForm::Panel14Resize(TObject*)
{
    Refit({SimilarityGrd});
}

void TGeoForm::Tab3DRevHelmTrResize(TObject*)
{
    Refit({helmStrGrd});
}

void TGeoForm::Tab3DRevHelmTrShow(TObject* Sender)
{
    Tab3DRevHelmTrResize(Sender);
}

void TGeoForm::Panel19Resize(TObject* Sender)
{
    Tab3DRevHelmTrResize(Sender);
}
