// The main window's grids: the purge, column moves, angle toggles, renumber buttons, save buttons with the
// spaced copy, and the control-point loads of the fit tabs.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTitles.h"
#include "transform/uGeoForm.h"

namespace transform_test {

namespace {

using Row = std::vector<String>;
using GridField = TStringGrid* TGeoForm::*;

class MainWindowGrids : public ZentovaShown {
protected:
    // Resolves a member pointer against GeoForm at the time of use, so the tables below hold
    // fields rather than grid objects and one table can drive every grid.
    static TStringGrid* Grid(GridField field) { return GeoForm->*field; }

    // Reads every column up to ColCount, so a comparison with a shorter Row fails when a grid has
    // extra columns. Row 0 gives the titles.
    static Row RowOf(TStringGrid* grid, int r)
    {
        Row row;
        for (int c = 0; c < grid->ColCount; ++c)
            row.push_back(grid->Cells[c][r]);
        return row;
    }

    // Row 0 is left for the titles, so data row r lands in grid row r + 1 and RowCount becomes the
    // row count plus one. One row gives RowCount 2. ColCount is not changed, and cells past a
    // row's length keep their old text.
    static void Fill(TStringGrid* grid, const std::vector<Row>& rows)
    {
        grid->RowCount = static_cast<int>(rows.size()) + 1;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid->Cells[static_cast<int>(c)][static_cast<int>(r) + 1] = rows[r][c];
    }

    // Writes the text as raw bytes into the test folder and returns the path, ready to be queued
    // as a dialog answer.
    String WriteFile(const std::string& name, const std::string& text)
    {
        WriteBytes(Folder->File(name), text);
        return Folder->File(name);
    }

    // The text of the last message, "" when none was shown.
    static String LastMessage()
    {
        return Answerer::Requests().empty() ? String() : Answerer::Requests().back().Text;
    }
};

// Pairs a readable name for SCOPED_TRACE with the grid's member pointer.
struct NamedGrid {
    const char* name;
    GridField field;
};

// The twelve conversion grids. AffineGr, SimilarityGrd and helmStrGrd are not listed: the purge
// must leave AffineGr alone, and the double-click test only covers these.
const NamedGrid ConversionGrids[] = {
    {"ecefDMSgrd", &TGeoForm::ecefDMSgrd},     {"ecefECEFgrd", &TGeoForm::ecefECEFgrd},
    {"datumTrGrid1", &TGeoForm::datumTrGrid1}, {"datumTrGrid2", &TGeoForm::datumTrGrid2},
    {"utmDMS", &TGeoForm::utmDMS},             {"utmEN", &TGeoForm::utmEN},
    {"grdEcef2", &TGeoForm::grdEcef2},         {"grdEcef3", &TGeoForm::grdEcef3},
    {"affInput", &TGeoForm::affInput},         {"affOutput", &TGeoForm::affOutput},
    {"SimilSourGrd", &TGeoForm::SimilSourGrd}, {"SimilTargGrd", &TGeoForm::SimilTargGrd},
};

TEST_F(MainWindowGrids, PurgeAnsweredNoChangesNothing)
{
    // Keeps the grid pointers so the check after "No" also proves that no grid object was
    // replaced.
    std::vector<TStringGrid*> before;
    for (const NamedGrid& g : ConversionGrids) {
        Fill(Grid(g.field), {{"P1", "1", "2", "3"}});
        before.push_back(Grid(g.field));
    }
    Fill(GeoForm->AffineGr, {{"C1", "1", "2", "3", "4"}});
    GeoForm->GPSMemo->Lines->Add("gga");
    GeoForm->SonarMemo->Lines->Add("depth");
    // Answers the purge's confirmation; the checks below prove that "No" returns before anything
    // is cleared, the memos included.
    Answerer::QueueAnswer({mrNo});
    GeoForm->PurgeAllConversionTables1->Click();
    // Exactly one request: the confirmation is the only dialog shown.
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Are you sure to delete all data in the conversion cells?");
    EXPECT_EQ(Answerer::Requests()[0].Buttons, mbYesNo);
    for (size_t i = 0; i < std::size(ConversionGrids); ++i) {
        SCOPED_TRACE(ConversionGrids[i].name);
        EXPECT_EQ(Grid(ConversionGrids[i].field), before[i]);
        EXPECT_EQ(RowOf(Grid(ConversionGrids[i].field), 1), (Row{"P1", "1", "2", "3"}));
    }
    EXPECT_EQ(GeoForm->GPSMemo->Lines->Count(), 1);
    EXPECT_EQ(GeoForm->SonarMemo->Lines->Count(), 1);

    Answerer::QueueAnswer({mrYes});
    GeoForm->PurgeAllConversionTables1->Click();
    for (const NamedGrid& g : ConversionGrids) {
        SCOPED_TRACE(g.name);
        // A purge resets each grid to 10 rows, not the 2 that Fill left, and empties the data
        // cells.
        EXPECT_EQ(Grid(g.field)->RowCount, 10);
        EXPECT_EQ(Grid(g.field)->Cells[1][1], "");
    }
    // The titles survive the purge; utmEN's fourth column still reads "Elevation".
    EXPECT_EQ(GeoForm->utmEN->Cells[3][0], "Elevation");
    // AffineGr is not a conversion table, so its control point stays after "Yes".
    EXPECT_EQ(RowOf(GeoForm->AffineGr, 1), (Row{"C1", "1", "2", "3", "4"}));
    EXPECT_EQ(GeoForm->GPSMemo->Lines->Count(), 0);
}

// After a column move each grid writes its fixed titles from column 0 on; the data columns keep their order.
TEST_F(MainWindowGrids, ColumnMovesRewriteTheTitles)
{
    // from and to are the column indices passed to MoveColumn; titles is the whole header row
    // expected afterwards.
    struct Case {
        const char* name;
        GridField field;
        int from, to;
        Row titles;
    };
    const Case cases[] = {
        {"ecefDMSgrd", &TGeoForm::ecefDMSgrd, 2, 1, {"No", "N/S(+/-)", "E/W(+/-)", "H"}},
        {"ecefECEFgrd", &TGeoForm::ecefECEFgrd, 3, 1, {"No", "X", "Y", "Z"}},
        {"datumTrGrid1", &TGeoForm::datumTrGrid1, 2, 1, {"No", "N/S(+/-)", "E/W(+/-)", "H"}},
        {"datumTrGrid2", &TGeoForm::datumTrGrid2, 2, 1, {"NO", "N/S(+/-)", "E/W(+/-)", "H"}},
        {"utmDMS", &TGeoForm::utmDMS, 2, 1, {"No", "N/S(+/-)", "E/W(+/-)", "H"}},
        {"utmEN", &TGeoForm::utmEN, 3, 1, {"No", "Easting", "Northing", "Northing"}},
        {"grdEcef2", &TGeoForm::grdEcef2, 1, 3, {"No", "X", "Y", "Z"}},
        {"grdEcef3", &TGeoForm::grdEcef3, 1, 3, {"No", "X", "Y", "Z"}},
        {"affInput", &TGeoForm::affInput, 3, 1, {"No", "X(E)", "Y(N)", "Northing"}},
        {"affOutput", &TGeoForm::affOutput, 3, 1, {"No", "X(E)", "Y(N)", "Northing"}},
        {"SimilSourGrd", &TGeoForm::SimilSourGrd, 3, 1, {"No", "X(E)", "Y(N)", "Northing"}},
        {"SimilTargGrd", &TGeoForm::SimilTargGrd, 3, 1, {"No", "X(E)", "Y(N)", "Northing"}},
        {"AffineGr", &TGeoForm::AffineGr, 4, 1, {"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}},
        {"SimilarityGrd", &TGeoForm::SimilarityGrd, 4, 1, {"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}},
        {"helmStrGrd", &TGeoForm::helmStrGrd, 6, 1, {"No", "Xwgs", "Ywgs", "Zwgs", "Xloc", "Yloc", "Zloc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid* grid = Grid(c.field);
        // Gives every column its own value v0, v1, …, so the moved column can be found after the
        // move.
        Row values;
        for (int col = 0; col < grid->ColCount; ++col)
            values.push_back("v" + std::to_string(col));
        Fill(grid, {values});
        // For ecefECEFgrd, 3 to 1 moves v3 to column 1. The header must still read No, X, Y, Z,
        // and Cells[1][1] must be "v3".
        grid->MoveColumn(c.from, c.to);
        EXPECT_EQ(RowOf(grid, 0), c.titles);
        EXPECT_EQ(grid->Cells[c.to][1], "v" + std::to_string(c.from));
    }
}

// A double-click on a geographic grid toggles its angle form; the other grids have no double-click.
TEST_F(MainWindowGrids, DoubleClicksToggleTheGeographicGrids)
{
    for (const NamedGrid& g : ConversionGrids) {
        SCOPED_TRACE(g.name);
        TStringGrid* grid = Grid(g.field);
        Fill(grid, {{"P1", "40.5", "29.25", "10"}});
        // Grids painted in this colour count as geographic, and only they must carry a
        // double-click handler; the assertion checks both directions.
        const bool geographic = grid->Color == 12648447;
        ASSERT_EQ(static_cast<bool>(grid->OnDblClick), geographic);
        if (!geographic)
            continue;
        // Calls the handler directly with the grid as sender, as a double-click would.
        grid->OnDblClick(grid);
        // 40.5 degrees becomes 40 degrees and 0.5 × 60 = 30 minutes; 29.25 becomes 29 and 15
        // minutes. The name and the height 10 are untouched.
        EXPECT_EQ(RowOf(grid, 1), (Row{"P1", "40  30.000000", "29  15.000000", "10"}));
    }
}

// Each renumber button renumbers the grid beside it: the "KMZ" button of the Datum Trans tab datumTrGrid2,
// the one of the TM tab utmEN.
TEST_F(MainWindowGrids, RenumberButtonsRenumberTheirGrids)
{
    struct Case {
        const char* button;
        TSpeedButton* TGeoForm::*field;
        GridField grid;
    };
    // Thirteen buttons. SpeedButton70 and SpeedButton72 both act on datumTrGrid2.
    const Case cases[] = {
        {"SpeedButton67", &TGeoForm::SpeedButton67, &TGeoForm::ecefDMSgrd},
        {"SpeedButton68", &TGeoForm::SpeedButton68, &TGeoForm::ecefECEFgrd},
        {"SpeedButton69", &TGeoForm::SpeedButton69, &TGeoForm::datumTrGrid1},
        {"SpeedButton70", &TGeoForm::SpeedButton70, &TGeoForm::datumTrGrid2},
        {"SpeedButton72", &TGeoForm::SpeedButton72, &TGeoForm::datumTrGrid2},
        {"SpeedButton71", &TGeoForm::SpeedButton71, &TGeoForm::utmDMS},
        {"SpeedButton80", &TGeoForm::SpeedButton80, &TGeoForm::utmEN},
        {"SpeedButton74", &TGeoForm::SpeedButton74, &TGeoForm::grdEcef2},
        {"SpeedButton73", &TGeoForm::SpeedButton73, &TGeoForm::grdEcef3},
        {"SpeedButton75", &TGeoForm::SpeedButton75, &TGeoForm::affInput},
        {"SpeedButton77", &TGeoForm::SpeedButton77, &TGeoForm::affOutput},
        {"SpeedButton76", &TGeoForm::SpeedButton76, &TGeoForm::SimilSourGrd},
        {"SpeedButton78", &TGeoForm::SpeedButton78, &TGeoForm::SimilTargGrd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every grid is refilled on each case, so a grid renumbered by an earlier case cannot make
        // a later check pass or fail.
        for (const NamedGrid& g : ConversionGrids)
            Fill(Grid(g.field), {{"P17", "1", "2", "3"}, {"P18", "4", "5", "6"}});
        Answerer::UseScript();
        Answerer::QueueAnswer({mrNo});
        (GeoForm->*c.field)->Click();
        EXPECT_EQ(LastMessage(), "Do you really want to renumarate the point numbers?");
        EXPECT_EQ(Answerer::Requests().back().Type, mtWarning);
        EXPECT_EQ(Answerer::Requests().back().Buttons, mbYesNo);
        // After "No" the grid keeps its old names.
        EXPECT_EQ(Grid(c.grid)->Cells[0][1], "P17");
        Answerer::QueueAnswer({mrYes});
        (GeoForm->*c.field)->Click();
        // After "Yes" only the button's own grid reads 1, 2, and every other grid keeps P17, P18.
        // A button that renumbers the wrong grid is caught here.
        for (const NamedGrid& g : ConversionGrids) {
            const bool renumbered = g.field == c.grid;
            EXPECT_EQ(Grid(g.field)->Cells[0][1], renumbered ? "1" : "P17") << g.name;
            EXPECT_EQ(Grid(g.field)->Cells[0][2], renumbered ? "2" : "P18") << g.name;
        }
    }
}

// Each save button saves its grid with the separator of the chosen filter; Cancel writes nothing.
TEST_F(MainWindowGrids, SaveButtonsSaveTheirGrids)
{
    struct Case {
        const char* button;
        TSpeedButton* TGeoForm::*field;
        GridField grid;
    };
    const Case cases[] = {
        {"Save1", &TGeoForm::Save1, &TGeoForm::ecefDMSgrd},     {"Save2", &TGeoForm::Save2, &TGeoForm::ecefECEFgrd},
        {"Save3", &TGeoForm::Save3, &TGeoForm::datumTrGrid1},   {"Save4", &TGeoForm::Save4, &TGeoForm::datumTrGrid2},
        {"Save5", &TGeoForm::Save5, &TGeoForm::utmDMS},         {"Save6", &TGeoForm::Save6, &TGeoForm::utmEN},
        {"Save7", &TGeoForm::Save7, &TGeoForm::grdEcef2},       {"Save8", &TGeoForm::Save8, &TGeoForm::grdEcef3},
        {"Save9", &TGeoForm::Save9, &TGeoForm::affInput},       {"Save10", &TGeoForm::Save10, &TGeoForm::affOutput},
        {"Save11", &TGeoForm::Save11, &TGeoForm::SimilSourGrd}, {"Save12", &TGeoForm::Save12, &TGeoForm::SimilTargGrd},
    };
    // With "Save with spacing" clear, no spaced copy is written beside any file.
    GeoForm->cSpacing->Checked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Names the point after the button, so each case's output row is distinct.
        Fill(Grid(c.grid), {{String("P") + c.button, "1", "2", "3"}});
        const String file = Folder->File(String(c.button) + ".csv");
        Answerer::UseScript();
        // The cancelled save dialog must leave no file behind.
        Answerer::QueueAnswer({mrCancel});
        (GeoForm->*c.field)->Click();
        EXPECT_FALSE(FileExists(file));
        // Filter 2 is the one whose output the last check expects to be comma separated.
        TDialogAnswer answer(mrOk, file);
        answer.FilterIndex = 2;
        Answerer::QueueAnswer(answer);
        (GeoForm->*c.field)->Click();
        // Two requests in this case: the cancelled dialog and the accepted one. No message box is
        // shown after the save.
        ASSERT_EQ(Answerer::Requests().size(), 2u);
        EXPECT_EQ(Answerer::Requests()[1].Kind, TDialogKind::SaveFile);
        // Skips the first line, the titles, and compares the data row with its CRLF ending.
        EXPECT_EQ(ReadBytes(file).substr(ReadBytes(file).find('\n') + 1), String("P") + c.button + ",1,2,3\r\n");
    }
}

// A first start saves the projected grid whole: "Save with spacing" is clear, so the spacing of 0 is no fault.
TEST_F(MainWindowGrids, FirstStartSavesTheProjectedGridWithoutSpacing)
{
    EXPECT_FALSE(GeoForm->cSpacing->Checked);
    EXPECT_EQ(GeoForm->eSpacing->Text, "0");
    Fill(GeoForm->utmEN, {{"P1", "0", "0", "1"}, {"P2", "10", "0", "1"}});
    const String file = Folder->File("points.txt");
    // No FilterIndex is set, and the expected lines are tab separated.
    Answerer::QueueAnswer({mrOk, file});
    GeoForm->Save6->Click();
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Kind, TDialogKind::SaveFile);
    EXPECT_EQ(ReadBytes(file).substr(ReadBytes(file).find('\n') + 1), "P1\t0\t0\t1\r\nP2\t10\t0\t1\r\n");
}

// "Save with spacing" ticked: the full file, then the spaced copy, or the spacing message first of all.
TEST_F(MainWindowGrids, ProjectedSaveWritesTheSpacedCopy)
{
    // Five points along one axis, at 0, 10, 30, 45 and 60.
    Fill(GeoForm->utmEN, {{"P1", "0", "0", "1"}, {"P2", "10", "0", "1"}, {"P3", "30", "0", "1"},
                          {"P4", "45", "0", "1"}, {"P5", "60", "0", "1"}});
    const String file = Folder->File("points.txt");
    GeoForm->cSpacing->Checked = true;
    // With spacing 0 the full file is still written, and only then is the spacing message shown.
    GeoForm->eSpacing->Text = "0";
    Answerer::QueueAnswer({mrOk, file});
    GeoForm->Save6->Click();
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(LastMessage(), "Spacing must be greater than 0");

    // At 25 the copy keeps P1 at 0, P3 at 30 (30 from P1) and P5 at 60 (30 from P3). P2 is only 10
    // from P1 and P4 only 15 from P3, so both are dropped.
    GeoForm->eSpacing->Text = "25";
    Answerer::QueueAnswer({mrOk, file});
    GeoForm->Save6->Click();
    // The spacing appears in the copy's name with one decimal: 25 becomes "25.0m".
    const String spaced = Folder->File("points.spaced.25.0m.txt");
    EXPECT_EQ(ReadBytes(spaced), "P1\t0\t0\t1\r\nP3\t30\t0\t1\r\nP5\t60\t0\t1\r\n");
    EXPECT_EQ(LastMessage(), "Saved 3 points (reduced from 5) to:\n" + spaced);
    // TempMemo ends up holding the three kept points.
    EXPECT_EQ(GeoForm->TempMemo->Lines->Count(), 3);

    // The dialog gives a name typed without extension the default one.
    GeoForm->eSpacing->Text = "100";
    Answerer::QueueAnswer({mrOk, Folder->File("pts")});
    GeoForm->Save6->Click();
    EXPECT_TRUE(FileExists(Folder->File("pts.txt")));
    EXPECT_TRUE(FileExists(Folder->File("pts.spaced.100.0m.txt")));
}

// A save that cannot be written is shown, and the file that was there stays byte for byte; no spaced copy.
TEST_F(MainWindowGrids, FailedSaveIsShownAndKeepsTheOldFile)
{
    const std::string old = "No\tEasting\r\nP1\t1\r\n";
    const String file = WriteFile("kept.txt", old);
    // 2000 long rows make the output far larger than the 1000 limit below, so the write must fail
    // part way.
    std::vector<Row> rows(2000, Row{"P", "4500000.125", "3000000.125", "12.5"});
    Fill(GeoForm->utmEN, rows);
    GeoForm->cSpacing->Checked = true;
    GeoForm->eSpacing->Text = "25";
    // A read-only folder prevents any new file, including the spaced copy, from being created
    // beside the old one.
    ASSERT_EQ(chmod(Folder->Path().c_str(), 0555), 0);
    WithFileSizeLimit(1000, [&] {
        Answerer::QueueAnswer({mrOk, file});
        GeoForm->Save6->Click();
    });
    // Write permission is given back before the checks, so the folder is writable again whatever
    // they find.
    chmod(Folder->Path().c_str(), 0755);
    const String named = "Cannot create file \"" + file + "\": "; // and the system's reason
    EXPECT_EQ(LastMessage().substr(0, named.size()), named);
    // After the named prefix, the message must carry a reason of more than four characters.
    EXPECT_GT(LastMessage().size(), named.size() + 4) << LastMessage();
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_FALSE(FileExists(Folder->File("kept.spaced.25.0m.txt")));
}

TEST_F(MainWindowGrids, AffineControlPoints)
{
    // Preset so the check below can prove that a load clears the result caption.
    GeoForm->A0->Caption = "1.5";
    // Both grids get a point so the checks can prove that the load resets them: affInput back to 9
    // rows, affOutput empty.
    Fill(GeoForm->affInput, {{"P1", "1", "2", "3"}});
    Fill(GeoForm->affOutput, {{"P1", "1", "2", "3"}});
    struct Case {
        int points;
        String message;
    };
    // Three points give the single-solution message, two the shortage warning, and four no
    // message. In every case the points still reach AffineGr.
    for (const Case& c : {Case{3, "This is a single solution. No adjustment can be done."},
                          Case{2, "Warning: Incorrect coordinate file; \nThe file does not contain sufficient "
                                  "amount of points required."},
                          Case{4, ""}}) {
        SCOPED_TRACE(c.points);
        std::string text;
        for (int i = 1; i <= c.points; ++i)
            text += "C" + std::to_string(i) + " 100 200 1100 1200\n";
        // The same file name is rewritten for each case.
        const String file = WriteFile("control.txt", text);
        Answerer::UseScript();
        Answerer::QueueAnswer({mrOk, file});
        GeoForm->SpeedButton54->Click();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(GeoForm->AffineGr->RowCount, c.points + 1);
        EXPECT_EQ(RowOf(GeoForm->AffineGr, 0), (Row{"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"}));
        EXPECT_EQ(GeoForm->A0->Caption, "");
        EXPECT_EQ(GeoForm->AffFileName->Text, file);
        // The status panel reports lines read, converted and skipped, after the file's path.
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, file + " (" + std::to_string(c.points) + " lines read, " +
                                                               std::to_string(c.points) + " converted, 0 skipped)");
        EXPECT_EQ(GeoForm->affInput->RowCount, 9);
        EXPECT_EQ(GeoForm->affOutput->Cells[1][1], "");
    }
}

TEST_F(MainWindowGrids, SimilarityAndHelmertControlPoints)
{
    const String warning =
        "Warning: Incorrect coordinate file; \nThe file does not contain sufficient amount of points required.";
    struct Case {
        int points;
        String message;
    };
    // Similarity needs one point fewer than affine: two give the single solution, one the warning,
    // and three no message.
    for (const Case& c : {Case{2, "This is a single solution. No adjustment can be done."}, Case{1, warning},
                          Case{3, ""}}) {
        SCOPED_TRACE(c.points);
        std::string text;
        for (int i = 1; i <= c.points; ++i)
            text += "S" + std::to_string(i) + " 100 200 1100 1200\n";
        Answerer::UseScript();
        Answerer::QueueAnswer({mrOk, WriteFile("similarity.txt", text)});
        GeoForm->SpeedButton53->Click();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(GeoForm->SimilarityGrd->RowCount, c.points + 1);
    }

    // Three Helmert points, each with six coordinates.
    const String helmert = WriteFile("helmert.txt", "H1 1 2 3 4 5 6\nH2 1 2 3 4 5 6\nH3 1 2 3 4 5 6\n");
    GeoForm->Status->Panels->Items[2]->Text = "before";
    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, helmert});
    GeoForm->SpeedButton52->Click();
    // The Helmert load's status text starts with "File: ".
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "File: " + helmert + " (3 lines read, 3 converted, 0 skipped)");
    EXPECT_EQ(RowOf(GeoForm->helmStrGrd, 3), (Row{"H3", "1", "2", "3", "4", "5", "6"}));
    // Only the open dialog was shown, so three Helmert points raise no message.
    EXPECT_EQ(Answerer::Requests().size(), 1u);

    // After a file conversion titled the dialog its own way, the control points get the dialog's title back.
    GeoForm->OpenDialog1->Title = "GPS LOG FILE";
    GeoForm->Status->Panels->Items[2]->Text = "before";
    Answerer::QueueAnswer({mrOk, WriteFile("helmert2.txt", "H1 1 2 3 4 5 6\n")});
    GeoForm->SpeedButton52->Click();
    EXPECT_EQ(LastMessage(), warning);
    // A load that ends in the shortage warning leaves the status panel as it was.
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "before");
    EXPECT_EQ(Answerer::Requests().front().Caption, "OPEN ASCII FILE");
    GeoForm->SDtxt->Title = "SAVE TRANSFORMED FILE";
    // Calls the save handler directly, with the form as sender, after its dialog was given another
    // title.
    GeoForm->Save1Click(GeoForm);
    EXPECT_EQ(Answerer::Requests().back().Caption, "SAVE AS ASCII FILE");
}

// A control-point file that cannot be opened is reported on every fit tab, and the tab stays as it was.
TEST_F(MainWindowGrids, ControlPointFileThatCannotBeOpened)
{
    const String missing = Folder->File("missing.txt");
    // Covers the affine, similarity and Helmert loads in turn.
    for (TSpeedButton* button : {GeoForm->SpeedButton54, GeoForm->SpeedButton53, GeoForm->SpeedButton52}) {
        Fill(GeoForm->AffineGr, {{"C1", "1", "2", "3", "4"}});
        Fill(GeoForm->SimilarityGrd, {{"C1", "1", "2", "3", "4"}});
        Fill(GeoForm->helmStrGrd, {{"H1", "1", "2", "3", "4", "5", "6"}});
        GeoForm->Status->Panels->Items[2]->Text = "before";
        Answerer::UseScript();
        Answerer::QueueAnswer({mrOk, missing});
        button->Click();
        EXPECT_EQ(LastMessage(), "Cannot open file \"" + missing + "\": No such file or directory.");
        EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "before");
        // All three grids keep their points, so a failed open leaves every tab as it was, not only
        // the one whose button was pressed.
        EXPECT_EQ(GeoForm->AffineGr->Cells[0][1], "C1");
        EXPECT_EQ(GeoForm->SimilarityGrd->Cells[0][1], "C1");
        EXPECT_EQ(GeoForm->helmStrGrd->Cells[0][1], "H1");
    }
}

// The TM tab with points loaded and toggled, and the affine tab with its control points, drawn as the user sees
// them; with XQM_RENDER_DIR set the pictures are kept there to be looked at.
TEST_F(MainWindowGrids, LoadedGridsDraw)
{
    // A normal window of fixed size, so the captured image is at least 1280 wide.
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    ASSERT_TRUE(LoadGeographicFile(String(XQM_TEST_DATA) + "/transform/geographic.txt", GeoForm->utmDMS).Opened);
    // Toggles the angle form of the loaded points before the drawing.
    GeoForm->utmDMS->OnDblClick(GeoForm->utmDMS);
    ASSERT_TRUE(LoadProjectedFile(String(XQM_TEST_DATA) + "/transform/projected.txt", GeoForm->utmEN).Opened);
    // Moves a column so the picture shows the rewritten titles.
    GeoForm->utmEN->MoveColumn(3, 1);
    Answerer::QueueAnswer({mrOk, String(XQM_TEST_DATA) + "/transform/control-points.txt"});
    GeoForm->SpeedButton54->Click();
    const char* keep = std::getenv("XQM_RENDER_DIR");
    for (TTabSheet* page : {GeoForm->TabUTM, GeoForm->Tab2DAffineParTr}) {
        GeoForm->TabDatum->ActivePage = page;
        // Lets the page lay itself out and paint before GetFormImage captures it.
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
        EXPECT_GE(image->Width, 1280);
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-grids-" + IntToStr(GeoForm->TabDatum->ActivePageIndex) + ".png");
    }
    // The toggle left the first latitude in decimal degrees.
    EXPECT_EQ(GeoForm->utmDMS->Cells[1][1], "40.504305556");
    // Four rows: the titles plus the three control points in the data file.
    EXPECT_EQ(GeoForm->AffineGr->RowCount, 4);
}

} // namespace

} // namespace transform_test
