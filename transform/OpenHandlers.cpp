// The open buttons of the twelve conversion grids: a coordinate file of at most 500,000 lines is loaded into
// the button's grid; a larger one is shown as a preview of its first five points and, when the user agrees,
// converted directly into an output file (FileConverter.h). One flow serves all twelve; the table below holds
// what differs.
#include <cstring>

#include "geodesy/EngineSettings.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Dialogs.h"
#include "transform/ConversionGrid.h"
#include "transform/CoordinateConversion.h"
#include "transform/FormLayout.h"
#include "transformcore/CoordinateLines.h"
#include "transformcore/FileConverter.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"
#include "transformcore/LoadCounts.h"
#include "transform/ProgressLoop.h"
#include "transform/uGeoForm.h"

namespace {

// Files of more lines than this are not loaded into a grid.
constexpr long long GridLineLimit = 500000;
constexpr int PreviewRows = 5;

using GridField = TStringGrid* TGeoForm::*;
using ButtonField = TSpeedButton* TGeoForm::*;
using EditField = TEdit* TGeoForm::*;
using GroupField = TGroupBox* TGeoForm::*;
using Loader = TGridLoad (*)(const String&, TStringGrid*);

// The parameters a direct conversion builds from the windows.
enum class TParameters { Datums, Tm, Affine, Similarity };

struct TOpenMember {
    ButtonField Button;
    GroupField Box; // the grid's group box, whose strip holds the button
    TGeoForm::THandler Handler;
    GridField Grid;
    TLineForms PreviewForms;
    Loader Load;
    const char* OpenTitle;
    const char* QuestionTail;
    const char* SaveTitle;
    TParameters Parameters;
    // Geodetic members: the tab's conversion from the input panel's datum to the other panel's.
    ConversionChain Chain = ConversionChain::GeographicToEcef;
    EditField Input = nullptr;
    PanelSide InputSide = PanelSide::Left;
    EditField Output = nullptr;
};

// The preview shows the lines the direct conversion takes.
const TLineForms Geographic{TCoordinateKind::Geographic, true};
const TLineForms Projected{TCoordinateKind::Projected};
const TLineForms Ecef{TCoordinateKind::Ecef};

const char* const GeographicOpen = "Open Geographic Coordinate File";
const char* const EcefOpen = "Open ECEF Coordinate File";
const char* const UtmOpen = "Open UTM Coordinate File";
const char* const EcefSave = "Save Output ECEF File";
const char* const GeographicSave = "Save Output Geographic File";
const char* const CoordinateSave = "Save Output Coordinate File";

const TOpenMember Members[] = {
    {&TGeoForm::sGeoFileOpen3, &TGeoForm::Grecef01, &TGeoForm::sGeoFileOpen3Click, &TGeoForm::ecefDMSgrd, Geographic,
     LoadGeographicFileWithHeights, GeographicOpen, "Convert directly to ECEF file?", EcefSave, TParameters::Datums,
     ConversionChain::GeographicToEcef, &TGeoForm::Datum1, PanelSide::Left, &TGeoForm::Datum2},
    {&TGeoForm::bECEFFileOpen, &TGeoForm::Grecef02, &TGeoForm::bECEFFileOpenClick, &TGeoForm::ecefECEFgrd, Ecef,
     LoadEcefFile, EcefOpen, "Convert directly to Geographic file?", GeographicSave, TParameters::Datums,
     ConversionChain::EcefToGeographic, &TGeoForm::Datum2, PanelSide::Right, &TGeoForm::Datum1},
    {&TGeoForm::sGeoFileOpen1, &TGeoForm::Grdatum01, &TGeoForm::sGeoFileOpen1Click, &TGeoForm::datumTrGrid1,
     Geographic, LoadGeographicFileWithHeights, GeographicOpen,
     "Convert directly to Geographic file (forward datum transformation)?", GeographicSave, TParameters::Datums,
     ConversionChain::GeographicToGeographic, &TGeoForm::Datum3, PanelSide::Left, &TGeoForm::Datum4},
    {&TGeoForm::sGeoFileOpen2, &TGeoForm::Grdatum02, &TGeoForm::sGeoFileOpen2Click, &TGeoForm::datumTrGrid2,
     Geographic, LoadGeographicFileWithHeights, GeographicOpen,
     "Convert directly to Geographic file (reverse datum transformation)?", GeographicSave, TParameters::Datums,
     ConversionChain::GeographicToGeographic, &TGeoForm::Datum4, PanelSide::Right, &TGeoForm::Datum3},
    {&TGeoForm::sGeoFileOpen, &TGeoForm::Grutm01, &TGeoForm::sGeoFileOpenClick, &TGeoForm::utmDMS, Geographic,
     LoadGeographicFile, GeographicOpen, "Convert directly to UTM file?", "Save Output UTM File", TParameters::Tm,
     ConversionChain::GeographicToGrid, &TGeoForm::Datum5, PanelSide::Left, &TGeoForm::Datum6},
    {&TGeoForm::sUTMFileOpen, &TGeoForm::Grutm02, &TGeoForm::sUTMFileOpenClick, &TGeoForm::utmEN, Projected,
     LoadProjectedFile, UtmOpen, "Convert directly to Geographic file?", GeographicSave, TParameters::Tm,
     ConversionChain::GridToGeographic, &TGeoForm::Datum6, PanelSide::Right, &TGeoForm::Datum5},
    {&TGeoForm::bECEFFileOpen1, &TGeoForm::Grxyz01, &TGeoForm::bECEFFileOpen1Click, &TGeoForm::grdEcef2, Ecef,
     LoadEcefFile, EcefOpen, "Convert directly to ECEF file (forward transformation)?", EcefSave,
     TParameters::Datums, ConversionChain::EcefToEcef, &TGeoForm::Datum7, PanelSide::Left, &TGeoForm::Datum8},
    {&TGeoForm::bECEFFileOpen2, &TGeoForm::Grxyz02, &TGeoForm::bECEFFileOpen2Click, &TGeoForm::grdEcef3, Ecef,
     LoadEcefFile, EcefOpen, "Convert directly to ECEF file (reverse transformation)?", EcefSave,
     TParameters::Datums, ConversionChain::EcefToEcef, &TGeoForm::Datum8, PanelSide::Right, &TGeoForm::Datum7},
    {&TGeoForm::sUTMFileOpen1, &TGeoForm::Graffine01, &TGeoForm::sUTMFileOpen1Click, &TGeoForm::affInput, Projected,
     LoadProjectedFile, UtmOpen, "Convert directly using affine transformation (forward)?", CoordinateSave,
     TParameters::Affine},
    {&TGeoForm::sUTMFileOpen2, &TGeoForm::Graffine02, &TGeoForm::sUTMFileOpen2Click, &TGeoForm::affOutput, Projected,
     LoadProjectedFile, UtmOpen, "Convert directly using affine transformation (reverse)?", CoordinateSave,
     TParameters::Affine},
    {&TGeoForm::sUTMFileOpen3, &TGeoForm::Grsimilarity01, &TGeoForm::sUTMFileOpen3Click, &TGeoForm::SimilSourGrd,
     Projected, LoadProjectedFile, UtmOpen, "Convert directly using similarity transformation (forward)?",
     CoordinateSave, TParameters::Similarity},
    {&TGeoForm::sUTMFileOpen4, &TGeoForm::Grsimilarity02, &TGeoForm::sUTMFileOpen4Click, &TGeoForm::SimilTargGrd,
     Projected, LoadProjectedFile, UtmOpen, "Convert directly using similarity transformation (reverse)?",
     CoordinateSave, TParameters::Similarity},
};

const TOpenMember& MemberAt(int member)
{
    return Members[member - 1];
}

// The other grid of a member's tab: the two members of a tab come one after the other.
GridField PartnerGrid(int member)
{
    return MemberAt(member % 2 == 1 ? member + 1 : member - 1).Grid;
}

// The strip of buttons above a conversion grid: the group box's top panel.
TPanel* StripOf(TGroupBox* box)
{
    for (int i = 0; i < box->ControlCount(); ++i)
        if (auto* strip = dynamic_cast<TPanel*>(box->Controls(i)))
            return strip;
    return nullptr;
}

} // namespace

void TGeoForm::BuildOpenButtons()
{
    for (const TOpenMember& member : Members) {
        TPanel* strip = StripOf(this->*member.Box);
        auto* button = Place<TSpeedButton>(strip, StripEnd(strip, 4), 2, 50, 23);
        button->Caption = "Open";
        button->Hint = "Open a coordinate file";
        button->ShowHint = true;
        button->OnClick = Bind(member.Handler);
        this->*member.Button = button;
    }
}

std::vector<TSpeedButton*> TGeoForm::OpenFileButtons() const
{
    std::vector<TSpeedButton*> buttons;
    for (const TOpenMember& member : Members)
        buttons.push_back(this->*member.Button);
    buttons.push_back(SpeedButton57);
    return buttons;
}

void TGeoForm::sGeoFileOpen3Click(TObject*) { OpenCoordinateFile(1); }
void TGeoForm::bECEFFileOpenClick(TObject*) { OpenCoordinateFile(2); }
void TGeoForm::sGeoFileOpen1Click(TObject*) { OpenCoordinateFile(3); }
void TGeoForm::sGeoFileOpen2Click(TObject*) { OpenCoordinateFile(4); }
void TGeoForm::sGeoFileOpenClick(TObject*) { OpenCoordinateFile(5); }
void TGeoForm::sUTMFileOpenClick(TObject*) { OpenCoordinateFile(6); }
void TGeoForm::bECEFFileOpen1Click(TObject*) { OpenCoordinateFile(7); }
void TGeoForm::bECEFFileOpen2Click(TObject*) { OpenCoordinateFile(8); }
void TGeoForm::sUTMFileOpen1Click(TObject*) { OpenCoordinateFile(9); }
void TGeoForm::sUTMFileOpen2Click(TObject*) { OpenCoordinateFile(10); }
void TGeoForm::sUTMFileOpen3Click(TObject*) { OpenCoordinateFile(11); }
void TGeoForm::sUTMFileOpen4Click(TObject*) { OpenCoordinateFile(12); }

void TGeoForm::OpenCoordinateFile(int memberNumber)
{
    if (FFileConversionRunning)
        return;
    const TOpenMember& member = MemberAt(memberNumber);
    OpenDialog1->Title = member.OpenTitle;
    if (!OpenDialog1->Execute())
        return;
    const String fileName = OpenDialog1->FileName;
    int error = 0;
    TReadingFile file = OpenReadingFile(fileName, error);
    if (!file) {
        ShowMessage("Cannot open input file \"" + fileName + "\": " + SysErrorMessage(error));
        return;
    }
    const long long lines = CountLineChunks(file.get());
    if (lines == 0) {
        ShowMessage("Input file \"" + fileName + "\" is empty");
        return;
    }
    std::rewind(file.get());
    // Every grid is cleared first, so no ID or elevation of an earlier file stays beside the new points; so is
    // the tab's other grid, whose results were those of the points replaced.
    TStringGrid* grid = this->*member.Grid;
    ClearGrid(grid);
    ClearGrid(this->*PartnerGrid(memberNumber));
    if (lines <= GridLineLimit) {
        file.reset();
        ShowGridLoad(fileName, member.Load(fileName, grid));
        return;
    }

    grid->RowCount = PreviewRows + 1;
    // The grid's reader refuses lines without a height for a conversion that needs one; the preview too.
    PreviewCoordinateFile(file.get(), member.PreviewForms, member.Load == LoadGeographicFileWithHeights,
                          grid->Texts(), PreviewRows);
    file.reset();
    Status->Panels->Items[2]->Text = fileName + " (" + IntToStr(lines) + " lines - PREVIEW ONLY)";
    Status->Update();

    const String question = "File has " + IntToStr(lines) + " lines.\nFirst 5 lines shown for preview.\n\n"
                            + member.QuestionTail;
    if (Application->MessageBox(question, "Large File Detected", MB_YESNO | MB_ICONQUESTION) == IDYES)
        ConvertLargeFile(memberNumber, fileName, lines);
}

void TGeoForm::ConvertLargeFile(int memberNumber, const String& fileName, long long lines)
{
    const TOpenMember& member = MemberAt(memberNumber);
    SDtxt->Title = member.SaveTitle;
    if (!SDtxt->Execute())
        return;

    TFileConversion conversion;
    conversion.Member = memberNumber;
    conversion.InputFile = fileName;
    conversion.OutputFile = SDtxt->FileName;
    conversion.SeparatorCode = SeparatorFromFilterIndex(SDtxt->FilterIndex);
    switch (member.Parameters) {
    case TParameters::Tm:
    case TParameters::Datums: {
        // Built and checked as the tab's point and grid conversions build them; a refusal names what to mend.
        const TCoordinateConversion tab(member.Chain, this->*member.Input, member.InputSide, this->*member.Output);
        conversion.DatumPair = tab.DatumPair();
        conversion.TmParameters = tab.TmParameters();
        conversion.EllipsoidPair = tab.EllipsoidPair();
        break;
    }
    case TParameters::Affine:
        for (TLabel* label : {A0, A1, A2, B0, B1, B2})
            conversion.FitParameters.push_back(label->Caption);
        break;
    case TParameters::Similarity:
        for (TLabel* label : {aa0, aa1, bb0, bb1})
            conversion.FitParameters.push_back(label->Caption);
        break;
    }
    conversion.DegreeDecimals = DegreeDecimals();
    conversion.DistanceDecimals = DistanceDecimals();

    // The open buttons stay disabled while the conversion runs, also while the TM members let messages run.
    struct TRunning {
        TGeoForm* Form;
        explicit TRunning(TGeoForm* form) : Form(form)
        {
            Form->FFileConversionRunning = true;
            for (TSpeedButton* button : Form->OpenFileButtons())
                button->Enabled = false;
        }
        ~TRunning()
        {
            Form->FFileConversionRunning = false;
            for (TSpeedButton* button : Form->OpenFileButtons())
                button->Enabled = true;
        }
    };
    // The window keeps painting while the threads convert; "Cancel" stops them and leaves no output file.
    const bool tm = member.Parameters == TParameters::Tm;
    TConversionReport report;
    {
        const TRunning running(this);
        TProgressLoop progress(static_cast<int>(std::min<long long>(lines, 0x7fffffff)), true, true);
        conversion.Progress = [&](long long done) { return progress.Running(done); };
        report = ConvertCoordinateFile(conversion);
    }
    if (report.Outcome == TConversionOutcome::Stopped) {
        Status->Panels->Items[2]->Text = "Conversion cancelled: nothing written to " + conversion.OutputFile;
        return;
    }
    if (report.Outcome != TConversionOutcome::Converted) {
        ShowMessage(ConversionFailureMessage(conversion, report));
        return;
    }
    const String counts = ConversionCountsText(report);
    if (tm) {
        Status->Panels->Items[2]->Text = "Converted: " + conversion.OutputFile + " - " + counts;
        Status->Update();
        Application->ProcessMessages();
        // Points beyond the projection's accurate width, refused lines and decimal commas are not left to a
        // status line alone.
        if (report.BeyondSeriesWidth > 0 || !report.Findings.Warnings().empty())
            ShowMessage("Converted: " + conversion.OutputFile + "\n" + ConversionMessageText(report));
        return;
    }
    ShowMessage("Conversion complete.\n" + CountOf(report.Records, "point") + " converted.\nOutput: "
                + conversion.OutputFile + "\n" + ConversionMessageText(report));
}
