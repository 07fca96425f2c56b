#include "transform/uFormOutput.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TextFileBounds.h"
#include "transform/uGeoForm.h"

TFormOutput* FormOutput = nullptr;

namespace {

TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const String& caption, const String& hint,
                       TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->Hint = hint;
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

TSpeedButton* AddBarButton(TPanel* bar, int index, const String& caption, const String& hint, TNotifyEvent onClick)
{
    auto* button = Place<TSpeedButton>(bar, 4 + index * 52, 4, 50, 24);
    button->Caption = caption;
    button->Hint = hint;
    button->Flat = true;
    button->OnClick = std::move(onClick);
    return button;
}

// The text filter (the second of the dialog's filter) or a ".txt" name: the file is meant as plain text.
bool MeantAsPlainText(const TSaveDialog* dialog)
{
    String extension = ExtractFileExt(dialog->FileName);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return dialog->FilterIndex == 2 || extension == ".txt";
}

constexpr int DesignedWidth = 485;
constexpr int DesignedHeight = 236;
// Room for the memo's frame, its scroll bars and the text's margins.
constexpr int ReportTextMargin = 32;
// Room for the menu bar and the title bar above the client area.
constexpr int MenuBarAllowance = 56;
// Where the rich edit puts a tab: every 80 pixels.
constexpr int TabStop = 80;
// Largest report file opened: a fit report is some kilobytes, and the rich edit takes a dozen times a file's
// size.
constexpr std::uint64_t MaxReportFileBytes = std::uint64_t{16} << 20;

// The widths of a report's cells for sizing its window. A report holds many thousand numbers of a few forms
// (sign, digits, point), so every digit is measured as the widest digit and each form is measured once: the
// width found is never below the cell's own.
class TCellWidths {
public:
    explicit TCellWidths(TCanvas& canvas) : FCanvas(canvas)
    {
        int widest = -1;
        for (char digit = '0'; digit <= '9'; ++digit)
            if (const int width = canvas.TextWidth(String(10, digit)); width > widest) {
                widest = width;
                FWidestDigit = digit;
            }
    }

    int Width(std::string_view cell)
    {
        FForm.assign(cell);
        for (char& c : FForm)
            if (c >= '0' && c <= '9')
                c = FWidestDigit;
        const auto [place, added] = FWidths.try_emplace(FForm, 0);
        if (added)
            place->second = FCanvas.TextWidth(FForm);
        return place->second;
    }

private:
    TCanvas& FCanvas;
    char FWidestDigit = '0';
    String FForm;
    std::unordered_map<String, int> FWidths;
};

// The width of a line whose tabs run to the next tab stop.
int TabbedTextWidth(TCellWidths& widths, std::string_view line)
{
    int x = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        x += widths.Width(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return x;
        x = (x / TabStop + 1) * TabStop;
        line.remove_prefix(tab + 1);
    }
}

} // namespace

TFormOutput::TFormOutput(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Zentova Calculation Details";
    Position = poMainFormCenter;
    ClientWidth = DesignedWidth;
    ClientHeight = DesignedHeight;
    const auto bind = [this](void (TFormOutput::*method)(TObject*)) {
        return [this, method](TObject* Sender) { (this->*method)(Sender); };
    };

    SpeedBar = new TPanel(this);
    SpeedBar->Parent = this;
    SpeedBar->Height = 32;
    SpeedBar->Align = alTop;
    SpeedBar->BevelOuter = bvNone;
    SpeedBar->ShowHint = true;
    OpenButton = AddBarButton(SpeedBar, 0, "Open", "Open|", bind(&TFormOutput::FileOpenClick));
    SaveButton = AddBarButton(SpeedBar, 1, "Save", "Save|", bind(&TFormOutput::FileSaveAsClick));
    CutButton = AddBarButton(SpeedBar, 2, "Cut", "Cut|", bind(&TFormOutput::EditCutClick));
    CopyButton = AddBarButton(SpeedBar, 3, "Copy", "Copy|", bind(&TFormOutput::EditCopyClick));
    PasteButton = AddBarButton(SpeedBar, 4, "Paste", "Paste|", bind(&TFormOutput::EditPasteClick));

    StatusBar = new TStatusBar(this);
    StatusBar->Parent = this;
    StatusBar->Align = alBottom;
    StatusBar->SimplePanel = true;

    HelmertMemo = new TRichEdit(this);
    HelmertMemo->Parent = this;
    HelmertMemo->Align = alClient;
    HelmertMemo->Font->Name = "MS Sans Serif";
    HelmertMemo->Font->SetHeight(-11);
    HelmertMemo->Font->Charset = 162; // Turkish
    HelmertMemo->HideSelection = false;
    HelmertMemo->ScrollBars = ssBoth;
    HelmertMemo->WordWrap = false;
    HelmertMemo->Zoom = 100;
    HelmertMemo->HelpContext = 400;
    HelmertMemo->PlainText = false;

    MainMenu = new TMainMenu(this);
    File1 = AddMenuItem(this, MainMenu->Items, "&File", "");
    New1 = AddMenuItem(this, File1, "New", "", bind(&TFormOutput::New1Click));
    FileOpen = AddMenuItem(this, File1, "&Open...", "Open an existing file", bind(&TFormOutput::FileOpenClick));
    FileSaveAs = AddMenuItem(this, File1, "Save &As...", "Save current file under a new name",
                             bind(&TFormOutput::FileSaveAsClick));
    AddMenuItem(this, File1, "-", "");
    FileExit = AddMenuItem(this, File1, "E&xit", "Exit this application", bind(&TFormOutput::FileExitClick));
    Edit1 = AddMenuItem(this, MainMenu->Items, "&Edit", "");
    EditCut = AddMenuItem(this, Edit1, "Cu&t", "Delete selected item", bind(&TFormOutput::EditCutClick));
    EditCopy = AddMenuItem(this, Edit1, "&Copy", "Copy selected item to clipboard", bind(&TFormOutput::EditCopyClick));
    EditPaste = AddMenuItem(this, Edit1, "&Paste", "Paste contents of clipboard", bind(&TFormOutput::EditPasteClick));
    AddMenuItem(this, Edit1, "-", "");
    EditFont = AddMenuItem(this, Edit1, "&Font...", "Select a font for the text.");
    Menu = MainMenu;

    const String filter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";
    OpenDialog = new TOpenDialog(this);
    OpenDialog->Filter = filter;
    SaveDialog = new TSaveDialog(this);
    SaveDialog->Filter = filter;
    SaveDialog->DefaultExt = "rtf";
    SaveDialog->Options = SaveDialog->Options.Get() << ofOverwritePrompt;

    OnShow = bind(&TFormOutput::FormShow);
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TFormOutput::FormShow(TObject*)
{
    HelmertMemo->Modified = true;
    FitToReport();
}

bool TFormOutput::MeasureReport(const std::function<bool(int linesMeasured)>& between)
{
    // A slice takes some milliseconds.
    constexpr int SliceLines = 8192;
    TBitmap measure;
    measure.Canvas->Font->Assign(*HelmertMemo->Font);
    TCellWidths widths(*measure.Canvas);
    int widest = 0;
    const TStrings& lines = *HelmertMemo->Lines;
    for (int i = 0; i < lines.Count(); ++i) {
        widest = std::max(widest, TabbedTextWidth(widths, lines.Strings(i)));
        if ((i + 1) % SliceLines == 0 && between && !between(i + 1))
            return false;
    }
    FReportWidth = widest;
    return true;
}

void TFormOutput::FitToReport()
{
    if (!FReportWidth)
        MeasureReport({});
    const int widest = *FReportWidth;
    // Lines changed after this are measured anew.
    FReportWidth.reset();
    TBitmap measure;
    measure.Canvas->Font->Assign(*HelmertMemo->Font);
    const int lines = std::max(HelmertMemo->Lines->Count(), 1);
    const int lineHeight = measure.Canvas->TextHeight("Ag");
    // The bars, the memo's frame and its scroll bars around the text.
    const int width = ClientWidth - HelmertMemo->Width + widest + ReportTextMargin;
    const int height = ClientHeight - HelmertMemo->Height + lines * lineHeight + ReportTextMargin;
    const TRect work = Screen->WorkAreaRect();
    ClientWidth = std::clamp(width, DesignedWidth, std::max(DesignedWidth, work.Width() * 9 / 10));
    ClientHeight = std::clamp(height, DesignedHeight, std::max(DesignedHeight, work.Height() * 9 / 10 - MenuBarAllowance));
}

bool TFormOutput::SaveReport()
{
    if (!SaveDialog->Execute())
        return false;
    HelmertMemo->PlainText = MeantAsPlainText(SaveDialog);
    try {
        // The lines go to a temporary file first, so a failed save leaves the file that was there.
        HelmertMemo->Lines->SaveToFile(SaveDialog->FileName);
    } catch (const Exception& e) {
        HelmertMemo->PlainText = false;
        ShowMessage(e.Message);
        return false;
    }
    HelmertMemo->PlainText = false;
    HelmertMemo->Modified = false;
    return true;
}

void TFormOutput::New1Click(TObject*)
{
    if (!HelmertMemo->Modified)
        return;
    switch (MessageDlg("The data will be lost. Save it now?", mtWarning, mbYesNoCancel, 0)) {
    case mrYes:
        // The text is not lost unless it was saved: a cancelled or failed save ends the close or open too.
        if (!SaveReport())
            Abort();
        break;
    case mrNo:
        HelmertMemo->Lines->Clear();
        break;
    default:
        Abort();
    }
}

void TFormOutput::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    try {
        New1Click(Sender);
    } catch (const EAbort&) {
        CanClose = false;
    }
}

void TFormOutput::FormClose(TObject*, TCloseAction&)
{
    if (!GeoForm)
        return;
    for (TCheckBox* box : {GeoForm->ChkBoxSml, GeoForm->ChkBoxAfn, GeoForm->ChkBoxHlm}) {
        box->Checked = false;
        box->Enabled = true;
    }
}

void TFormOutput::FileOpenClick(TObject* Sender)
{
    New1Click(Sender);
    if (!OpenDialog->Execute())
        return;
    LoadLinesWithin(*HelmertMemo->Lines, OpenDialog->FileName, TTextFileBounds{MaxReportFileBytes});
    HelmertMemo->SetFocus();
    HelmertMemo->Modified = false;
    HelmertMemo->ReadOnly = OpenDialog->Options.Get().Contains(ofReadOnly);
}

void TFormOutput::FileSaveAsClick(TObject*)
{
    SaveReport();
}

void TFormOutput::FileExitClick(TObject*)
{
    Close();
}

void TFormOutput::EditCutClick(TObject*)
{
    HelmertMemo->CutToClipboard();
}

void TFormOutput::EditCopyClick(TObject*)
{
    HelmertMemo->CopyToClipboard();
}

void TFormOutput::EditPasteClick(TObject*)
{
    HelmertMemo->PasteFromClipboard();
}
