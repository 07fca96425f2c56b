/*
 * Turns a sound velocity profiler file into an SV column through four memo stages: source lines,
 * extracted values, averaged bins and the column. Each step button clears the stage it writes and
 * every later one, then fills its stage from the one before; only a built column enables Save &&
 * Close and the Use check box. The memos load on creation from the program folder and the day
 * folder, and settings come from section "SVP" and go back there on every close.
 * AcceptedSearchString holds the last scan format that passed, and a refused one is replaced by
 * it.
 */
#include "survey/USoundVelocity.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/FormPlacement.h"
#include "sounding/ScanFormat.h"
#include "sounding/SoundVelocityFile.h"
#include "surveycore/SoundVelocityFormat.h"
#include "surveycore/SoundVelocityProfile.h"
#include "survey/VelmoraIni.h"
#include "survey/uSVPGraph.h"

TfSVP* fSVP = nullptr;

// Listed in memo order, source to column; every loop over the four memos pairs index i with the
// name here.
const char* const SVPMemoFileNames[4] = {"mRawSVData.ini", "mRawSVExtracted.ini", "mSortedAveragedSV.ini",
                                         "mSVPColumn.ini"};

namespace {

const char* const Section = "SVP";
const char* const DefaultSearchString = "%*23s %lf,%lf";
const char* const DefaultMaxDepth = "200";
// Pixels: the memo groups start below the parameters; below them a row of step buttons, then a row with
// the check box and "Save && Close".
constexpr int MemoTop = 64;
// BottomStrip covers the step buttons and the row below them; LayoutMemos gives the memo groups
// what is left.
constexpr int BottomStrip = 68;
// The memo groups' least height: a few lines of each stage still in sight.
constexpr int LeastMemoGroup = 120;
constexpr int Margin = 8;

// The folder of the settings file: the executable's, unless the settings were moved elsewhere.
String ProgramFolder()
{
    return ExtractFilePath(VelmoraIniFileName());
}

// The memo file of today in the SVP day folder.
String DayFileName(const char* name)
{
    // Day folder, then the stamp, a space and the memo's name.
    return DataPaths.SvpFolder + DateStamp() + " " + name;
}

// The memo file to read: as it is spelt, or as the main window's Save once spelt it (".INI"), whichever
// was written last; the spelt name when neither exists.
String MemoFileToRead(const String& path)
{
    // Example: for "mSVPColumn.ini" the old spelling is "mSVPColumn.INI"; when both exist the
    // later write wins, and equal times give the spelt name.
    const String old = ChangeFileExt(path, ".INI");
    std::error_code error;
    // The error_code overload reports a failed lookup instead of throwing.
    const auto written = [&error](const String& name) { return std::filesystem::last_write_time(name, error); };
    if (!FileExists(old))
        return path;
    return !FileExists(path) || written(old) > written(path) ? old : path;
}

bool HasText(const TStrings& lines)
{
    // A memo holding only blank lines counts as empty.
    return lines.Count() > 0 && !Trim(lines.Text()).empty();
}

TMemo* PlaceMemoGroup(TWinControl* parent, const String& caption, TGroupBox*& group)
{
    // Provisional bounds; LayoutMemos sets the real ones.
    group = Place<TGroupBox>(parent, 0, MemoTop, 170, 256);
    group->Caption = caption;
    auto* memo = Place<TMemo>(group, 6, 18, 158, 232);
    memo->ScrollBars = ssVertical;
    return memo;
}

TSpeedButton* PlaceStepButton(TWinControl* parent, const String& hint)
{
    auto* button = Place<TSpeedButton>(parent, 0, 0, 26, 26);
    button->Flat = true;
    button->Caption = ">";
    button->Hint = hint;
    return button;
}

} // namespace

TfSVP::TfSVP(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fSVP";
    Caption = "Sound Velocity";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    FormStyle = fsStayOnTop;
    ClientWidth = 703;
    ClientHeight = 369;
    // The three heights add up to 64 + 120 + 68 = 252 px.
    Constraints = TSizeConstraints{MemoTop + LeastMemoGroup + BottomStrip};

    mDefault = new TPopupMenu(this);
    Defaults1 = new TMenuItem(this);
    Defaults1->Caption = "Defaults";
    AutoDedetct1 = new TMenuItem(this);
    AutoDedetct1->Caption = "Auto Dedetct";
    mDefault->Items->Add(Defaults1);
    mDefault->Items->Add(AutoDedetct1);

    // The edits' labels stand above them: low enough to clear the group's caption and frame.
    gParameters = Place<TGroupBox>(this, 8, 4, 470, MemoTop - 4);
    gParameters->Caption = "Parameters";
    gParameters->PopupMenu = mDefault;
    eSearchString = Place<TLabeledEdit>(gParameters, 8, 33, 170, 23);
    eSearchString->EditLabel->Caption = "Format Identifier for SV && P";
    eSearchString->Text = DefaultSearchString;
    eMaxDepth = Place<TLabeledEdit>(gParameters, 190, 33, 60, 23);
    eMaxDepth->EditLabel->Caption = "Max Depth";
    eMaxDepth->Text = DefaultMaxDepth;
    rSVFirst = Place<TRadioButton>(gParameters, 270, 14, 100, 19);
    rSVFirst->Caption = "SV first";
    rSVFirst->Checked = true;
    rDFirst = Place<TRadioButton>(gParameters, 270, 33, 100, 19);
    rDFirst->Caption = "Depth first";
    // The popup sits on the group and on every control in it, so a right-click anywhere in the
    // parameters offers Defaults and Auto Dedetct.
    for (TControl* control : std::initializer_list<TControl*>{eSearchString, eMaxDepth, rSVFirst, rDFirst})
        control->PopupMenu = mDefault;

    BitBtn1 = Place<TBitBtn>(this, 490, 24, 75, 25);
    BitBtn1->Caption = "SVP";
    bGraph = PlaceButton(this, "Graph", 575, 24, 75);

    mRawSVData = PlaceMemoGroup(this, "Source SVP Data", gRawSVData);
    // Both scroll bars and no wrapping keep each long profiler line on one memo line.
    mRawSVData->ScrollBars = ssBoth;
    mRawSVData->WordWrap = false;
    mRawSVExtracted = PlaceMemoGroup(this, "Raw SV values", gRawSVExtracted);
    mSortedAveragedSV = PlaceMemoGroup(this, "Averaged SV Values", gSortedAveragedSV);
    mSVPColumn = PlaceMemoGroup(this, "SV Column", gSVPColumn);

    bRawToSVV = PlaceStepButton(this, "Extract SV values");
    bSVVtoAveragedSV = PlaceStepButton(this, "Average into 1 m bins");
    bAveragedSVtoSVP = PlaceStepButton(this, "Build the SV column");

    cUseSVP = Place<TCheckBox>(this, Margin, 0, 200, 19);
    cUseSVP->Caption = "Use Sound Velocity Profile";
    bSaveClose = PlaceButton(this, "Save && Close", 0, 0, 95);
    // Stays disabled until a column is built.
    bSaveClose->Enabled = false;

    oSVP = new TOpenDialog(this);
    // No default extension: profiler files often have none, and "*.*" appended to one would name no file.
    oSVP->Filter = "Sound Velocity File [*.*]|*.*";

    // Laid out once now and again on every resize.
    LayoutMemos();
    OnResize = [this](TObject*) { LayoutMemos(); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    bRawToSVV->OnClick = [this](TObject* s) { bRawToSVVClick(s); };
    bSVVtoAveragedSV->OnClick = [this](TObject* s) { bSVVtoAveragedSVClick(s); };
    bAveragedSVtoSVP->OnClick = [this](TObject* s) { bAveragedSVtoSVPClick(s); };
    cUseSVP->OnClick = [this](TObject* s) { cUseSVPClick(s); };
    eSearchString->OnDblClick = [this](TObject* s) { eSearchStringDblClick(s); };
    eSearchString->OnExit = [this](TObject* s) { eSearchStringExit(s); };
    Defaults1->OnClick = [this](TObject* s) { Defaults1Click(s); };
    AutoDedetct1->OnClick = [this](TObject* s) { AutoDedetct1Click(s); };
    bGraph->OnClick = [this](TObject* s) { bGraphClick(s); };
    bSaveClose->OnClick = [this](TObject* s) { BitBtn2Click(s); };
}

void TfSVP::LayoutMemos()
{
    TGroupBox* const groups[4] = {gRawSVData, gRawSVExtracted, gSortedAveragedSV, gSVPColumn};
    TMemo* const memos[4] = {mRawSVData, mRawSVExtracted, mSortedAveragedSV, mSVPColumn};
    TSpeedButton* const steps[3] = {bRawToSVV, bSVVtoAveragedSV, bAveragedSVtoSVP};
    // Worked example at 703 × 369: width (703 − 40) / 4 = 165, height 369 − 64 − 68 = 237; the
    // groups start at 8, 181, 354 and 527.
    const int width = std::max(40, (ClientWidth - 5 * Margin) / 4);
    const int height = std::max(60, ClientHeight - MemoTop - BottomStrip);
    for (int i = 0; i < 4; ++i) {
        const int left = Margin + i * (width + Margin);
        // The last group takes what the division left over, so the right margins match.
        const int groupWidth = i < 3 ? width : std::max(width, ClientWidth - Margin - left);
        // In the example the last group gets max(165, 703 − 8 − 527) = 168, leaving 8 px on the
        // right as on the left.
        groups[i]->SetBounds(left, MemoTop, groupWidth, height);
        // The memo sits 6 px in and 18 px down, below the group caption, with 6 px spare at each
        // side and at the bottom.
        memos[i]->SetBounds(6, 18, groupWidth - 12, height - 24);
    }
    // In the example stripTop is 64 + 237 + 8 = 309, and the first step button's left is 8 + 173 −
    // 13 − 4 = 164, centring its 26 px on the gap from 173 to 181.
    const int stripTop = MemoTop + height + 8;
    // Each step button sits below the gap between the stage it reads and the stage it writes.
    for (int i = 0; i < 3; ++i)
        steps[i]->SetBounds(Margin + (i + 1) * (width + Margin) - 13 - Margin / 2, stripTop, 26, 26);
    cUseSVP->Top = stripTop + 34;
    // Right-aligned: its right edge stays Margin from the window's edge.
    bSaveClose->SetBounds(ClientWidth - Margin - 95, stripTop + 30, 95, 25);
}

const char* TfSVP::Text(const char* english, const char* turkish) const
{
    return Turkish ? turkish : english;
}

int TfSVP::MaxDepth() const
{
    // A depth above MaxProfileDepth throws EConvertError, so the step that asked stops; both
    // callers have already cleared their memos by then.
    const int depth = StrToInt(eMaxDepth->Text);
    if (depth > MaxProfileDepth)
        throw EConvertError("Max Depth must not exceed " + IntToStr(MaxProfileDepth) + " m");
    return depth;
}

void TfSVP::FormCreate(TObject*)
{
    TMemo* const memos[4] = {mRawSVData, mRawSVExtracted, mSortedAveragedSV, mSVPColumn};
    const String folder = ProgramFolder();
    for (int i = 0; i < 4; ++i) {
        // The day's file is read over the program folder's one.
        for (const String& file : {folder + SVPMemoFileNames[i], DayFileName(SVPMemoFileNames[i])}) {
            try {
                // Either spelling of the name may be read; a file that exists under neither is
                // skipped.
                if (const String read = MemoFileToRead(file); FileExists(read))
                    LoadLinesWithin(*memos[i]->Lines, read, SoundVelocityFileBounds);
            } catch (const std::exception&) {
                // A memo that cannot be read starts as it is; the others still load.
            }
        }
    }
    const auto ini = std::make_unique<TIniFile>(VelmoraIniFileName());
    eSearchString->Text = ini->ReadString(Section, "eSearchString", DefaultSearchString);
    // A damaged settings file gives the default, which is known to pass.
    if (!ValidScanFormat(eSearchString->Text, 2))
        eSearchString->Text = DefaultSearchString;
    // The loaded format, checked above, is the first one a refused edit falls back to.
    AcceptedSearchString = eSearchString->Text;
    eMaxDepth->Text = ini->ReadString(Section, "eMaxDepth", DefaultMaxDepth);
    rSVFirst->Checked = ini->ReadBool(Section, "rSVFirst", true);
    rDFirst->Checked = ini->ReadBool(Section, "rDFirst", false);
    // A stored tick is ignored when the column memo is empty.
    cUseSVP->Checked = ini->ReadBool(Section, "cUseSVP", false) && HasText(*mSVPColumn->Lines);
}

void TfSVP::FormShow(TObject*)
{
    LoadFormPlacement(this, false);
}

void TfSVP::FormCloseQuery(TObject*, bool& CanClose)
{
    // Every close writes the settings; the memos are not saved here.
    TMemIniFile ini(VelmoraIniFileName());
    ini.WriteBool(Section, "cUseSVP", cUseSVP->Checked);
    ini.WriteString(Section, "eSearchString", eSearchString->Text);
    ini.WriteString(Section, "eMaxDepth", eMaxDepth->Text);
    ini.WriteBool(Section, "rSVFirst", rSVFirst->Checked);
    ini.WriteBool(Section, "rDFirst", rDFirst->Checked);
    ini.UpdateFile();
    CanClose = true;
}

void TfSVP::BitBtn1Click(TObject*)
{
    // Abort ends the handler with a silent exception, so a cancelled dialog changes nothing.
    if (!oSVP->Execute())
        Abort();
    // A file refused leaves every memo as it was.
    LoadLinesWithin(*mRawSVData->Lines, oSVP->FileName, SoundVelocityFileBounds);
    // A new source makes the three later stages stale.
    for (TMemo* memo : {mRawSVExtracted, mSortedAveragedSV, mSVPColumn})
        memo->Clear();
}

void TfSVP::bRawToSVVClick(TObject*)
{
    // A refused format is replaced before any memo is cleared.
    if (!AcceptSearchString())
        Abort();
    for (TMemo* memo : {mRawSVExtracted, mSortedAveragedSV, mSVPColumn})
        memo->Clear();
    // The callback runs for each SV out of range and returns true only for OK; when ExtractSamples
    // reports it did not finish, the handler aborts.
    const bool finished = ExtractSamples(
        *mRawSVData->Lines, *mRawSVExtracted->Lines, eSearchString->Text, rSVFirst->Checked,
        [this](double sv, int line) {
            const String message =
                Turkish ? "Bu değer belkenen ses hızı aralığında değl! Ses hızı " + FloatToStr(sv) +
                              "'nin bulunduğu satır " + IntToStr(line) + " kullanılmayacaktır."
                        : "Value exceeds SV range! Please correct " + FloatToStr(sv) + " value at line " +
                              IntToStr(line) + " in source file. This line will be skipped.";
            return MessageDlg(message, mtWarning, mbOKCancel, 0) == mrOk;
        });
    if (!finished)
        Abort();
}

void TfSVP::bSVVtoAveragedSVClick(TObject*)
{
    mSortedAveragedSV->Clear();
    mSVPColumn->Clear();
    // Both memos are cleared before MaxDepth() is read, so a refused depth leaves them empty.
    AverageIntoBins(*mRawSVExtracted->Lines, *mSortedAveragedSV->Lines, MaxDepth());
}

void TfSVP::bAveragedSVtoSVPClick(TObject*)
{
    mSVPColumn->Clear();
    int badLine = 0;
    // Only Done returns with Save && Close and the check box enabled; the other cases fall through
    // to disable Save && Close and abort, and badLine is shown only for OutOfRange.
    switch (BuildColumn(*mSortedAveragedSV->Lines, *mSVPColumn->Lines, MaxDepth(), badLine)) {
    case TColumnResult::Done:
        bSaveClose->Enabled = true;
        cUseSVP->Enabled = true;
        return;
    case TColumnResult::BlankSurface:
        ShowMessage(Text("SV value at 0 depth cannot be blank. Consider manually adding a value for 0 depth."
                         "Example 0,1500.",
                         "Ses hızı profilinin başlangıcı olan 0 derinlik ve buna ait ses hızı boş olamaz. Bu "
                         "değeri kendiniz doldurup yeniden deneyiniz.\nÖrnek: 0,1500.00"));
        break;
    case TColumnResult::OutOfRange:
        ShowMessage(Turkish ? "Sıra " + IntToStr(badLine) +
                                  " ses hızı değeri hatalı. Lütfen kontrol edin, düzeltin ve tekrar deneyin"
                            : "SV value at " + IntToStr(badLine) + " is out of range. Please check, correct retry.");
        break;
    }
    bSaveClose->Enabled = false;
    Abort();
}

void TfSVP::cUseSVPClick(TObject*)
{
    // Checking the box with an empty column is undone before any callback runs.
    if (cUseSVP->Checked && !HasText(*mSVPColumn->Lines)) {
        cUseSVP->Checked = false;
        ShowMessage(Text("SVP Column is empty. Please load or create an SVP profile first.",
                         "SVP Sütunu boş. Lütfen önce bir SVP profili yükleyin veya oluşturun."));
        return;
    }
    // Without a handler the tick only changes the box.
    if (!OnProfileSwitched)
        return;
    if (cUseSVP->Checked)
        OnProfileSwitched(false, Text("SVP Profile Used", "Ses Hızı Profili Devrede"));
    else
        OnProfileSwitched(true, Text("Single SV Used", "Tek Ses Hızı Değeri"));
}

bool TfSVP::AcceptSearchString()
{
    // Exactly two numbers must be read for each sample line.
    if (ValidScanFormat(eSearchString->Text, 2)) {
        AcceptedSearchString = eSearchString->Text;
        return true;
    }
    ShowMessage(Text("The search string must read exactly two numbers with %lf and skip every other field with "
                     "%*. The previous search string is kept.",
                     "Arama dizesi %lf ile tam iki sayı okumalı, diğer alanları %* ile atlamalıdır. Önceki arama "
                     "dizesi korunuyor."));
    eSearchString->Text = AcceptedSearchString;
    return false;
}

void TfSVP::eSearchStringExit(TObject*)
{
    // Leaving the edit checks it, so a refused format never stays in the edit.
    AcceptSearchString();
}

void TfSVP::eSearchStringDblClick(TObject*)
{
    // The default is accepted without a check, as it is known to pass.
    eSearchString->Text = DefaultSearchString;
    AcceptedSearchString = DefaultSearchString;
}

void TfSVP::Defaults1Click(TObject*)
{
    eSearchString->Text = DefaultSearchString;
    AcceptedSearchString = DefaultSearchString;
    eMaxDepth->Text = DefaultMaxDepth;
    // Checking SV first unchecks Depth first, both sharing the group; the memos and the Use box
    // are left alone.
    rSVFirst->Checked = true;
}

void TfSVP::AutoDedetct1Click(TObject*)
{
    if (mRawSVData->Lines->Count() == 0) {
        ShowMessage("No data loaded. Please load a file first.");
        return;
    }
    // Detection looks only at the loaded source lines.
    const TSoundVelocityFormat format = DetectSoundVelocityFormat(*mRawSVData->Lines);
    if (!format.Found()) {
        ShowMessage("Could not find header line with SV and Pressure/Depth columns.\n"
                    "Please set search string manually.");
        return;
    }
    if (!ReadsSamples(format, *mRawSVData->Lines)) {
        ShowMessage("Found the header line " + IntToStr(format.HeaderLine + 1) +
                    " but no SV and Pressure/Depth columns of numbers under it.\nPlease set search string manually.");
        return;
    }
    // The detected format is accepted as it is, without ValidScanFormat.
    eSearchString->Text = format.ScanFormat;
    AcceptedSearchString = format.ScanFormat;
    if (format.SvFirst)
        rSVFirst->Checked = true;
    else
        rDFirst->Checked = true;
    ShowMessage(SoundVelocityFormatSummary(format, Turkish));
}

void TfSVP::bGraphClick(TObject*)
{
    if (mSortedAveragedSV->Lines->Count() == 0) {
        ShowMessage("No data to graph. Please process SVP data first.");
        return;
    }
    // Nothing changes when the graph is cancelled or left unchanged.
    if (!EditBinsInGraph())
        return;
    // Edited bins make the built column stale, so it is dropped and must be built again.
    mSVPColumn->Clear();
    bSaveClose->Enabled = false;
    ShowMessage("Data updated. Please regenerate SVP Column.");
}

bool TfSVP::EditBinsInGraph()
{
    // The graph form is created on first use and reused afterwards.
    if (!fSVPGraph)
        Application->CreateForm(fSVPGraph);
    fSVPGraph->LoadPoints(*mSortedAveragedSV->Lines);
    if (fSVPGraph->ShowModal() != mrOk || !fSVPGraph->Modified)
        return false;
    fSVPGraph->SavePoints(*mSortedAveragedSV->Lines);
    return true;
}

void TfSVP::BitBtn2Click(TObject* Sender)
{
    // Order: project save, day files, program folder files, then Close, whose close query writes
    // the settings.
    if (OnSaveProject)
        OnSaveProject(Sender);
    SaveDayFiles();
    TMemo* const memos[4] = {mRawSVData, mRawSVExtracted, mSortedAveragedSV, mSVPColumn};
    const String folder = ProgramFolder();
    for (int i = 0; i < 4; ++i)
        memos[i]->Lines->SaveToFile(folder + SVPMemoFileNames[i]);
    Close();
}

void TfSVP::SaveDayFiles()
{
    TMemo* const memos[4] = {mRawSVData, mRawSVExtracted, mSortedAveragedSV, mSVPColumn};
    for (int i = 0; i < 4; ++i)
        memos[i]->Lines->SaveToFile(DayFileName(SVPMemoFileNames[i]));
}

void TfSVP::StoreProfile()
{
    // Day files are written only while the profile is in use; the tick is stored either way, at
    // once through TIniFile.
    if (cUseSVP->Checked)
        SaveDayFiles();
    TIniFile(VelmoraIniFileName()).WriteBool(Section, "cUseSVP", cUseSVP->Checked);
}
