// The main window's grids: the twelve conversion grids, built at the first show and again by a purge, and the
// handlers on all grids: column moves, angle-form toggles, renumbering, the save buttons of the conversion grids
// and the control-point loads of the fit tabs.
#include <utility>

#include "platform/vcl/Dialogs.h"
#include "transform/ConversionGrid.h"
#include "transform/GridAngleFormat.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"
#include "transform/GridTitles.h"
#include "transform/PointNumbering.h"
#include "transform/ShownAngles.h"
#include "transform/SpacedSave.h"
#include "transformcore/TypedNumbers.h"
#include "transform/uGeoForm.h"

namespace {

// Shared by the 2-D fit reports and by the Helmert load, which shows it on its own when too few
// rows arrive.
const String TooFewPointsWarning =
    "Warning: Incorrect coordinate file; \nThe file does not contain sufficient amount of points required.";

// The message of a 2-D fit's control points: a single solution at exactly the fewest points the fit needs,
// the warning below that, nothing above.
void ReportControlPointCount(int rowCount, int singleSolutionRows)
{
    // rowCount is compared as it stands against the fewest rows the fit needs. For the affine tab
    // (4): 4 rows gives the single-solution note, 3 rows the warning, and 5 or more no message at
    // all.
    if (rowCount == singleSolutionRows)
        ShowMessage("This is a single solution. No adjustment can be done.");
    else if (rowCount < singleSolutionRows)
        ShowMessage(TooFewPointsWarning);
}

// A control-point file that cannot be read is reported before anything of the tab changes.
void RequireReadable(const String& fileName)
{
    // The throw leaves the calling click handler at once, before the status panel, grids or
    // parameter labels are touched. FileOpenError carries the path.
    if (!CanReadFile(fileName))
        throw FileOpenError(fileName);
}

const String RenumberQuestion = "Do you really want to renumarate the point numbers?";

} // namespace

// Shows one load's outcome. A file that failed to open only shows its error text and returns, so
// the status panel keeps its earlier text. Otherwise the third status panel gets the path with the
// load's counts, and all warnings appear together in one message box headed by the bare file name.
void TGeoForm::ShowGridLoad(const String& fileName, const TGridLoad& load)
{
    if (!load.Opened) {
        ShowMessage(load.Error);
        return;
    }
    Status->Panels->Items[2]->Text = fileName + " (" + LoadCountsText(load) + ")";
    String warnings;
    for (const String& warning : load.Warnings)
        warnings += (warnings.empty() ? "" : "\n\n") + warning;
    if (!warnings.empty())
        ShowMessage(ExtractFileName(fileName) + ": " + warnings);
}

// The grid is renumbered only on Yes; No or closing the dialog leaves the point numbers as they
// are.
void TGeoForm::RenumberPointIdsAsked(TStringGrid* grid)
{
    if (MessageDlg(RenumberQuestion, mtWarning, mbYesNo, 0) == mrYes)
        RenumberPointIds(grid);
}

// ---- Conversion grids ----------------------------------------------------------------------------------------

void TGeoForm::RegenerateCells1Click(TObject*)
{
    // field is a reference to the form's own grid pointer, so assigning it below replaces the form
    // member itself rather than a local copy.
    struct Slot {
        TStringGrid*& field;
        TGroupBox* box;
        TColor color;
        THandler dblClick;
        TMovedHandler columnMoved;
    };
    // Grids given a null double-click handler are the ECEF and projected ones, which have no angle
    // form to toggle.
    for (const Slot& slot : {
             Slot{ecefDMSgrd, Grecef01, GeographicGridColor, &TGeoForm::ecefDMSgrdDblClick,
                  &TGeoForm::ecefDMSgrdColumnMoved},
             Slot{ecefECEFgrd, Grecef02, EcefGridColor, nullptr, &TGeoForm::ecefECEFgrdColumnMoved},
             Slot{datumTrGrid1, Grdatum01, GeographicGridColor, &TGeoForm::datumTrGrid1DblClick,
                  &TGeoForm::datumTrGrid1ColumnMoved},
             Slot{datumTrGrid2, Grdatum02, GeographicGridColor, &TGeoForm::datumTrGrid2DblClick,
                  &TGeoForm::datumTrGrid2ColumnMoved},
             Slot{utmDMS, Grutm01, GeographicGridColor, &TGeoForm::utmDMSDblClick, &TGeoForm::utmDMSColumnMoved},
             Slot{utmEN, Grutm02, ProjectedGridColor, nullptr, &TGeoForm::utmENColumnMoved},
             Slot{grdEcef2, Grxyz01, EcefGridColor, nullptr, &TGeoForm::grdEcef2ColumnMoved},
             Slot{grdEcef3, Grxyz02, EcefGridColor, nullptr, &TGeoForm::grdEcef3ColumnMoved},
             Slot{affInput, Graffine01, ProjectedGridColor, nullptr, &TGeoForm::affInputColumnMoved},
             Slot{affOutput, Graffine02, ProjectedGridColor, nullptr, &TGeoForm::affOutputColumnMoved},
             Slot{SimilSourGrd, Grsimilarity01, ProjectedGridColor, nullptr, &TGeoForm::SimilSourGrdColumnMoved},
             Slot{SimilTargGrd, Grsimilarity02, ProjectedGridColor, nullptr, &TGeoForm::SimilTargGrdColumnMoved}}) {
        // The old grid and all its cells are discarded; this is how a purge empties the conversion
        // tables.
        delete slot.field;
        slot.field = CreateConversionGrid(this);
        // Parenting the new grid to its group box is what places it on the form; without it the
        // grid is created but never shown.
        slot.field->Parent = slot.box;
        slot.field->Color = slot.color;
        // Only the geographic grids get a double-click, which toggles their angle form.
        if (slot.dblClick)
            slot.field->OnDblClick = Bind(slot.dblClick);
        slot.field->OnColumnMoved = BindMoved(slot.columnMoved);
    }
    // Headers are set only after all twelve grids exist. ecefDMSgrd alone among the geographic
    // grids gets the titles with an Id column.
    SetGridHeader(datumTrGrid1, GeographicTitles);
    SetGridHeader(datumTrGrid2, GeographicTitles);
    SetGridHeader(utmDMS, GeographicTitles);
    SetGridHeader(ecefDMSgrd, GeographicTitlesWithId);
    SetGridHeader(utmEN, ProjectedTitles);
    SetGridHeader(affInput, AffineInputTitles);
    SetGridHeader(affOutput, ProjectedTitles);
    SetGridHeader(grdEcef2, EcefTitles);
    SetGridHeader(grdEcef3, EcefTitles);
    SetGridHeader(ecefECEFgrd, EcefTitles);
    SetGridHeader(SimilSourGrd, ProjectedTitles);
    SetGridHeader(SimilTargGrd, ProjectedTitles);
    // The GPS and sonar memos are emptied too, so a regenerate or purge clears them along with the
    // grids.
    GPSMemo->Clear();
    SonarMemo->Clear();
}

void TGeoForm::PurgeAllConversionTables1Click(TObject*)
{
    // On No nothing is rebuilt, and the grids keep their data.
    if (MessageDlg("Are you sure to delete all data in the conversion cells?", mtWarning, mbYesNo, 0) == mrYes)
        RegenerateCells1Click(this);
}

// ---- Column moves: the titles stay in place while the data columns change order ------------------------------

void TGeoForm::ecefDMSgrdColumnMoved(TObject*, int FromIndex, int ToIndex)
{
    // The shown-angle state follows the moved column first, and then the header is rewritten over
    // the new column order.
    MoveShownAngles(ecefDMSgrd, FromIndex, ToIndex);
    SetGridHeader(ecefDMSgrd, MovedGeographicTitles);
}
// The ECEF grids get back the same titles they were built with, while the geographic and projected
// grids use their Moved title sets.
void TGeoForm::ecefECEFgrdColumnMoved(TObject*, int, int) { SetGridHeader(ecefECEFgrd, EcefTitles); }
void TGeoForm::datumTrGrid1ColumnMoved(TObject*, int FromIndex, int ToIndex)
{
    MoveShownAngles(datumTrGrid1, FromIndex, ToIndex);
    SetGridHeader(datumTrGrid1, MovedDatumGrid1Titles);
}
void TGeoForm::datumTrGrid2ColumnMoved(TObject*, int FromIndex, int ToIndex)
{
    MoveShownAngles(datumTrGrid2, FromIndex, ToIndex);
    SetGridHeader(datumTrGrid2, MovedDatumGrid2Titles);
}
void TGeoForm::utmDMSColumnMoved(TObject*, int FromIndex, int ToIndex)
{
    MoveShownAngles(utmDMS, FromIndex, ToIndex);
    SetGridHeader(utmDMS, MovedGeographicTitles);
}
void TGeoForm::utmENColumnMoved(TObject*, int, int) { SetGridHeader(utmEN, MovedProjectedTitles); }
void TGeoForm::grdEcef2ColumnMoved(TObject*, int, int) { SetGridHeader(grdEcef2, EcefTitles); }
void TGeoForm::grdEcef3ColumnMoved(TObject*, int, int) { SetGridHeader(grdEcef3, EcefTitles); }
void TGeoForm::affInputColumnMoved(TObject*, int, int) { SetGridHeader(affInput, MovedPlaneTitles); }
void TGeoForm::affOutputColumnMoved(TObject*, int, int) { SetGridHeader(affOutput, MovedPlaneTitles); }
void TGeoForm::SimilSourGrdColumnMoved(TObject*, int, int) { SetGridHeader(SimilSourGrd, MovedPlaneTitles); }
void TGeoForm::SimilTargGrdColumnMoved(TObject*, int, int) { SetGridHeader(SimilTargGrd, MovedPlaneTitles); }
// These three fit-tab grids are not rebuilt by RegenerateCells1Click, so BindGridHandlers wires
// their handlers once.
void TGeoForm::helmStrGrdColumnMoved(TObject*, int, int) { SetGridHeader(helmStrGrd, HelmertControlTitles); }
void TGeoForm::SimilarityGrdColumnMoved(TObject*, int, int) { SetGridHeader(SimilarityGrd, ControlPointTitles); }
void TGeoForm::AffineGrColumnMoved(TObject*, int, int) { SetGridHeader(AffineGr, ControlPointTitles); }

// ---- Angle forms of the geographic grids -----------------------------------------------------------------------

void TGeoForm::ecefDMSgrdDblClick(TObject*) { ToggleGridAngleFormat(ecefDMSgrd); }
// These four handlers are attached only in RegenerateCells1Click, so they must be attached again
// after each rebuild.
void TGeoForm::datumTrGrid1DblClick(TObject*) { ToggleGridAngleFormat(datumTrGrid1); }
void TGeoForm::datumTrGrid2DblClick(TObject*) { ToggleGridAngleFormat(datumTrGrid2); }
void TGeoForm::utmDMSDblClick(TObject*) { ToggleGridAngleFormat(utmDMS); }

// ---- Renumbering: each button renumbers the grid beside it --------------------------------------------------

void TGeoForm::SpeedButton67Click(TObject*) { RenumberPointIdsAsked(ecefDMSgrd); }
void TGeoForm::SpeedButton68Click(TObject*) { RenumberPointIdsAsked(ecefECEFgrd); }
void TGeoForm::SpeedButton69Click(TObject*) { RenumberPointIdsAsked(datumTrGrid1); }
void TGeoForm::SpeedButton70Click(TObject*) { RenumberPointIdsAsked(datumTrGrid2); }
void TGeoForm::SpeedButton71Click(TObject*) { RenumberPointIdsAsked(utmDMS); }
void TGeoForm::SpeedButton72Click(TObject*) { RenumberPointIdsAsked(datumTrGrid2); }
void TGeoForm::SpeedButton80Click(TObject*) { RenumberPointIdsAsked(utmEN); }
void TGeoForm::SpeedButton74Click(TObject*) { RenumberPointIdsAsked(grdEcef2); }
void TGeoForm::SpeedButton73Click(TObject*) { RenumberPointIdsAsked(grdEcef3); }
void TGeoForm::SpeedButton75Click(TObject*) { RenumberPointIdsAsked(affInput); }
void TGeoForm::SpeedButton77Click(TObject*) { RenumberPointIdsAsked(affOutput); }
void TGeoForm::SpeedButton76Click(TObject*) { RenumberPointIdsAsked(SimilSourGrd); }
void TGeoForm::SpeedButton78Click(TObject*) { RenumberPointIdsAsked(SimilTargGrd); }

// ---- Saves of the conversion grids -----------------------------------------------------------------------------

bool TGeoForm::SaveGridAs(TStringGrid* grid)
{
    // The file conversions give the dialog titles of their own: a grid's save shows the dialog's.
    SDtxt->Title = SaveAsciiTitle;
    // A cancelled dialog returns false without writing anything; Save6Click relies on this to skip
    // the spaced copy.
    if (!SDtxt->Execute())
        return false;
    // The column separator follows the filter the user picked in the save dialog.
    SaveGridAsText(grid, SDtxt->FileName, SeparatorFromFilterIndex(SDtxt->FilterIndex));
    return true;
}

// The plain saves ignore whether the user cancelled, since nothing follows the save.
void TGeoForm::Save1Click(TObject*) { SaveGridAs(ecefDMSgrd); }
void TGeoForm::Save2Click(TObject*) { SaveGridAs(ecefECEFgrd); }
void TGeoForm::Save3Click(TObject*) { SaveGridAs(datumTrGrid1); }
void TGeoForm::Save4Click(TObject*) { SaveGridAs(datumTrGrid2); }
void TGeoForm::Save5Click(TObject*) { SaveGridAs(utmDMS); }
void TGeoForm::Save7Click(TObject*) { SaveGridAs(grdEcef2); }
void TGeoForm::Save8Click(TObject*) { SaveGridAs(grdEcef3); }
void TGeoForm::Save9Click(TObject*) { SaveGridAs(affInput); }
void TGeoForm::Save10Click(TObject*) { SaveGridAs(affOutput); }
void TGeoForm::Save11Click(TObject*) { SaveGridAs(SimilSourGrd); }
void TGeoForm::Save12Click(TObject*) { SaveGridAs(SimilTargGrd); }

// The projected points, then their spaced copy when "Save with spacing" is ticked.
void TGeoForm::Save6Click(TObject*)
{
    // The spacing is read first: a spacing that is no number stops the save before any file is written.
    const double spacing = cSpacing->Checked ? TypedNumber(cSpacing->Caption, eSpacing->Text) : 0;
    // A cancelled save or an unticked box ends here, so the spaced copy is written only after the
    // grid itself has been saved.
    if (!SaveGridAs(utmEN) || !cSpacing->Checked)
        return;
    // The spaced copy is based on the path just chosen in SDtxt during SaveGridAs.
    const TSpacedSave spaced = SaveSpacedGrid(spacing, utmEN, SDtxt->FileName);
    // The kept lines stay in the hidden line buffer, as the copy wrote them.
    TempMemo->Lines->Clear();
    for (const String& line : spaced.Lines)
        TempMemo->Lines->Add(line);
    // A message is shown only when the spaced save returned one.
    if (!spaced.Message.empty())
        ShowMessage(spaced.Message);
}

// ---- Control points of the fit tabs ----------------------------------------------------------------------------

bool TGeoForm::OpenControlPointFile()
{
    // The open dialog is shared, so its title is set again before each control-point load.
    OpenDialog1->Title = OpenAsciiTitle;
    return OpenDialog1->Execute();
}

void TGeoForm::SpeedButton54Click(TObject*)
{
    // Cancelling leaves the tab untouched.
    if (!OpenControlPointFile())
        return;
    const String fileName = OpenDialog1->FileName;
    // Checked before anything changes, so an unreadable file throws with the tab's grid, labels
    // and file name still intact.
    RequireReadable(fileName);
    Status->Panels->Items[2]->Text = fileName;
    // The grid is emptied and titled before the load fills it. The six parameter labels are
    // blanked so results of an earlier fit do not sit beside the new points.
    ClearGrid(AffineGr);
    SetGridHeader(AffineGr, ControlPointTitles);
    for (TLabel* parameter : {A0, A1, A2, B0, B1, B2})
        parameter->Caption = "";
    AffFileName->Text = fileName;
    // The affine tab's input and output grids are emptied as well, because their values came from
    // the previous control points.
    ClearGrid(affOutput);
    ClearGrid(affInput);
    // The count report below runs even if the file failed to open; in that case it sees only the
    // rows left after the clear.
    ShowGridLoad(fileName, LoadControlPointFile(fileName, AffineGr));
    // The affine fit needs 4 rows for a single solution: at 4 the note is shown, and below 4 the
    // warning.
    ReportControlPointCount(AffineGr->RowCount, 4);
}

void TGeoForm::SpeedButton53Click(TObject*)
{
    if (!OpenControlPointFile())
        return;
    const String fileName = OpenDialog1->FileName;
    RequireReadable(fileName);
    Status->Panels->Items[2]->Text = fileName;
    ClearGrid(SimilarityGrd);
    SetGridHeader(SimilarityGrd, ControlPointTitles);
    for (TLabel* parameter : {aa0, aa1, bb0, bb1})
        parameter->Caption = "";
    SimilFileName->Text = fileName;
    // Here the source and target grids are cleared after the load rather than before it, but still
    // before the count report.
    ShowGridLoad(fileName, LoadControlPointFile(fileName, SimilarityGrd));
    ClearGrid(SimilSourGrd);
    ClearGrid(SimilTargGrd);
    // The similarity fit needs 3 rows: exactly 3 gives the single-solution note, and 2 or fewer
    // the warning.
    ReportControlPointCount(SimilarityGrd->RowCount, 3);
}

void TGeoForm::SpeedButton52Click(TObject*)
{
    if (!OpenControlPointFile())
        return;
    const String fileName = OpenDialog1->FileName;
    RequireReadable(fileName);
    ClearGrid(helmStrGrd);
    SetGridHeader(helmStrGrd, HelmertControlTitles);
    // The Helmert load does not go through ShowGridLoad, so its open error and warnings are not
    // shown here. Only the row count decides what the user sees.
    const TGridLoad load = LoadHelmertControlFile(fileName, helmStrGrd);
    // With 4 or more rows the status shows the path and counts. With 3 rows, for example, only the
    // warning appears and the status keeps its earlier text.
    if (helmStrGrd->RowCount >= 4)
        Status->Panels->Items[2]->Text = "File: " + fileName + " (" + LoadCountsText(load) + ")";
    else
        ShowMessage(TooFewPointsWarning);
}

// Each change selects the whole text, so the next typing or paste replaces the shown path.
void TGeoForm::AffFileNameChange(TObject*) { AffFileName->SelectAll(); }
void TGeoForm::SimilFileNameChange(TObject*) { SimilFileName->SelectAll(); }

void TGeoForm::BindGridHandlers()
{
    // Each button is paired with its click method, and the loop below binds all of them to this
    // form.
    const std::pair<TSpeedButton*, THandler> clicks[] = {
        {Save1, &TGeoForm::Save1Click},
        {Save2, &TGeoForm::Save2Click},
        {Save3, &TGeoForm::Save3Click},
        {Save4, &TGeoForm::Save4Click},
        {Save5, &TGeoForm::Save5Click},
        {Save6, &TGeoForm::Save6Click},
        {Save7, &TGeoForm::Save7Click},
        {Save8, &TGeoForm::Save8Click},
        {Save9, &TGeoForm::Save9Click},
        {Save10, &TGeoForm::Save10Click},
        {Save11, &TGeoForm::Save11Click},
        {Save12, &TGeoForm::Save12Click},
        {SpeedButton67, &TGeoForm::SpeedButton67Click},
        {SpeedButton68, &TGeoForm::SpeedButton68Click},
        {SpeedButton69, &TGeoForm::SpeedButton69Click},
        {SpeedButton70, &TGeoForm::SpeedButton70Click},
        {SpeedButton71, &TGeoForm::SpeedButton71Click},
        {SpeedButton72, &TGeoForm::SpeedButton72Click},
        {SpeedButton80, &TGeoForm::SpeedButton80Click},
        {SpeedButton74, &TGeoForm::SpeedButton74Click},
        {SpeedButton73, &TGeoForm::SpeedButton73Click},
        {SpeedButton75, &TGeoForm::SpeedButton75Click},
        {SpeedButton77, &TGeoForm::SpeedButton77Click},
        {SpeedButton76, &TGeoForm::SpeedButton76Click},
        {SpeedButton78, &TGeoForm::SpeedButton78Click},
        {SpeedButton54, &TGeoForm::SpeedButton54Click},
        {SpeedButton53, &TGeoForm::SpeedButton53Click},
        {SpeedButton52, &TGeoForm::SpeedButton52Click},
    };
    for (const auto& [button, handler] : clicks)
        button->OnClick = Bind(handler);
    AffFileName->OnChange = Bind(&TGeoForm::AffFileNameChange);
    SimilFileName->OnChange = Bind(&TGeoForm::SimilFileNameChange);
    // These fit grids live outside the rebuilt conversion grids, so their column-move handlers are
    // bound here, once.
    const std::pair<TStringGrid*, TMovedHandler> moves[] = {
        {AffineGr, &TGeoForm::AffineGrColumnMoved},
        {SimilarityGrd, &TGeoForm::SimilarityGrdColumnMoved},
        {helmStrGrd, &TGeoForm::helmStrGrdColumnMoved},
    };
    for (const auto& [grid, handler] : moves)
        grid->OnColumnMoved = BindMoved(handler);
}

// Wraps a member-function pointer as a column-moved event. The lambda captures this form and the
// method, and forwards the sender and both indices unchanged.
TMovedEvent TGeoForm::BindMoved(TMovedHandler method)
{
    return [this, method](TObject* Sender, int FromIndex, int ToIndex) { (this->*method)(Sender, FromIndex, ToIndex); };
}
