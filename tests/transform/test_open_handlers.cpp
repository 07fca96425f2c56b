// The open buttons of the conversion grids: a small file goes into the button's grid, a large one is previewed
// and, on Yes, converted directly; the line count against the threshold, the preview rows of each kind, the
// question, No writing nothing, the end reports, and Cancel in the progress window.
#include <filesystem>

#include <gtest/gtest.h>

#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Timer.h"
#include "tests/transform/TransformTesting.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"
#include "transform/SVP.h"

namespace transform_test {

namespace {

using Row = std::vector<String>;

const char* const Wgs84Datum = "6378137 0.00335281066474748 0 0 0 0 0 0 0";
using GridField = TStringGrid* TGeoForm::*;

class OpenHandlers : public ZentovaShown {
protected:
    String File(const std::string& name, const std::string& text)
    {
        WriteBytes(Folder->File(name), text);
        return Folder->File(name);
    }

    static Row RowOf(TStringGrid* grid, int r)
    {
        Row row;
        for (int c = 0; c < 4; ++c)
            row.push_back(grid->Cells[c][r]);
        return row;
    }

    // Clicks the open button of `member` (1 to 12, 13 for SpeedButton57) with the open dialog answered by
    // `fileName`.
    static void Open(int member, const String& fileName)
    {
        Answerer::QueueAnswer({mrOk, fileName});
        GeoForm->OpenFileButtons()[static_cast<std::size_t>(member - 1)]->Click();
    }

    static String Status() { return GeoForm->Status->Panels->Items[2]->Text; }
};

struct Member {
    int number;
    GridField grid;
    const char* title;
    const char* file; // three lines: one point with ID, one without, a title line
    Row first;
    Row second;
};

TEST_F(OpenHandlers, EveryMemberClearsItsGridAndLoadsASmallFile)
{
    const char* geographic = "P1 41 30 0 29 15 0 100\n41.5 29.25 100\nPoint Lat Lon H\n";
    const char* ecef = "P1 4208830.125 2334850.5 4171267.25\n4208830 2334850 4171267\nPoint X Y Z\n";
    const char* projected = "P1 455000.125 4542000.25 75.5\n455000 4542000\nPoint E N H\n";
    // Every cell as the file writes it.
    const Row dms = {"P1", "41 30 0", "29 15 0", "100"};
    const Row degrees = {"", "41.5", "29.25", "100"};
    const Row xyz1 = {"P1", "4208830.125", "2334850.5", "4171267.25"};
    const Row xyz2 = {"", "4208830", "2334850", "4171267"};
    const Row en1 = {"P1", "455000.125", "4542000.25", "75.5"};
    const Row en2 = {"", "455000", "4542000", ""};
    const char* geoTitle = "Open Geographic Coordinate File";
    const char* ecefTitle = "Open ECEF Coordinate File";
    const char* utmTitle = "Open UTM Coordinate File";
    const Member members[] = {
        {1, &TGeoForm::ecefDMSgrd, geoTitle, geographic, dms, degrees},
        {2, &TGeoForm::ecefECEFgrd, ecefTitle, ecef, xyz1, xyz2},
        {3, &TGeoForm::datumTrGrid1, geoTitle, geographic, dms, degrees},
        {4, &TGeoForm::datumTrGrid2, geoTitle, geographic, dms, degrees},
        {5, &TGeoForm::utmDMS, geoTitle, geographic, dms, degrees},
        {6, &TGeoForm::utmEN, utmTitle, projected, en1, en2},
        {7, &TGeoForm::grdEcef2, ecefTitle, ecef, xyz1, xyz2},
        {8, &TGeoForm::grdEcef3, ecefTitle, ecef, xyz1, xyz2},
        {9, &TGeoForm::affInput, utmTitle, projected, en1, en2},
        {10, &TGeoForm::affOutput, utmTitle, projected, en1, en2},
        {11, &TGeoForm::SimilSourGrd, utmTitle, projected, en1, en2},
        {12, &TGeoForm::SimilTargGrd, utmTitle, projected, en1, en2},
        {13, &TGeoForm::utmEN, utmTitle, projected, en1, en2}, // SpeedButton57, beside the TM point
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.number);
        TStringGrid* grid = GeoForm->*m.grid;
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid->Cells[c][r] = "OLD";
        const String name = File("points.txt", m.file);
        Answerer::UseScript();
        Open(m.number, name);
        ASSERT_EQ(Answerer::Requests().size(), 1u);
        EXPECT_EQ(Answerer::Requests()[0].Kind, TDialogKind::OpenFile);
        EXPECT_EQ(Answerer::Requests()[0].Caption, m.title);
        EXPECT_EQ(grid->RowCount, 3);
        EXPECT_EQ(RowOf(grid, 1), m.first);
        EXPECT_EQ(RowOf(grid, 2), m.second) << "nothing of the old rows stays";
        EXPECT_EQ(Status(), name + " (3 lines read, 2 converted, 1 skipped (first: line 3))");
    }
}

// What the reader found is said by the window: the counts in the status bar, the warnings in one message that
// names the file, a file that cannot be read with the system's reason.
TEST_F(OpenHandlers, LoadSaysItsCountsAndWarnings)
{
    const String name = File("doubtful.txt", "P1 41 30 0 29 15 0 100\r"
                                             "P2 28 75 29 30 10\r"
                                             "P3 41,5 29,5 10\r"
                                             "P4 41 30 0 191 0 0 100\r");
    Answerer::UseScript();
    Open(5, name);
    EXPECT_EQ(GeoForm->utmDMS->RowCount, 4);
    // Line 4 is shown, but counted with the skipped lines: no conversion takes it.
    EXPECT_EQ(Status(), name + " (4 lines read, 2 converted, 2 skipped (first: line 2))");
    ASSERT_EQ(Answerer::Requests().size(), 2u);
    EXPECT_EQ(Answerer::Requests()[1].Text,
              "doubtful.txt: 1 line refused:\nLine 2: latitude minutes 75 are not below 60.\n\n"
              "The coordinates seems are not geographical. \nCheck the fields before processing it.\n"
              "1 line holds a latitude beyond 90 or a longitude beyond 180 degrees, which is no position: no "
              "conversion or export takes it:\nLine 4: longitude 191 lies beyond 180 degrees.\n\n"
              "Line 3 looks like numbers written with decimal commas. A comma separates two numbers in these files: "
              "write the decimals with '.'.");
}

// A load replaces the points of a tab: the results of the points it replaces go with them, also when every line
// of the file is refused, and a conversion of the empty grid then says there is nothing to convert.
TEST_F(OpenHandlers, ALoadClearsTheResultsOfThePointsItReplaces)
{
    struct Case {
        int member;
        GridField grid;
        GridField results;
        TSpeedButton* TGeoForm::*convert;
    };
    const Case cases[] = {
        {1, &TGeoForm::ecefDMSgrd, &TGeoForm::ecefECEFgrd, &TGeoForm::SpeedButton3},
        {2, &TGeoForm::ecefECEFgrd, &TGeoForm::ecefDMSgrd, &TGeoForm::SpeedButton4},
        {4, &TGeoForm::datumTrGrid2, &TGeoForm::datumTrGrid1, &TGeoForm::SpeedButton8},
        {5, &TGeoForm::utmDMS, &TGeoForm::utmEN, &TGeoForm::SpeedButton11},
        {6, &TGeoForm::utmEN, &TGeoForm::utmDMS, &TGeoForm::SpeedButton12},
        {7, &TGeoForm::grdEcef2, &TGeoForm::grdEcef3, &TGeoForm::SpeedButton15},
        {10, &TGeoForm::affOutput, &TGeoForm::affInput, nullptr},
        {11, &TGeoForm::SimilSourGrd, &TGeoForm::SimilTargGrd, nullptr},
    };
    const String refused = File("refused.txt", "P1 nan 29.5 10\nP2 41.5 1e999 10\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        for (GridField field : {c.grid, c.results})
            for (int col = 0; col < 4; ++col)
                (GeoForm->*field)->Cells[col][1] = "OLD";
        Answerer::UseScript();
        Open(c.member, refused);
        EXPECT_EQ(RowOf(GeoForm->*c.grid, 1), (Row{"", "", "", ""}));
        EXPECT_EQ(RowOf(GeoForm->*c.results, 1), (Row{"", "", "", ""})) << "no result of the old points stays";
        if (!c.convert)
            continue;
        Answerer::UseScript();
        (GeoForm->*c.convert)->Click();
        ASSERT_EQ(Answerer::Requests().size(), 1u);
        EXPECT_EQ(Answerer::Requests()[0].Text, "Nothing to convert: the grid holds no point.");
    }
    // The depth records replace the points of the TM tab's geographic grid.
    GeoForm->utmEN->Cells[1][1] = "OLD";
    GeoForm->ODCMemo->Lines->Clear();
    GeoForm->ODCMemo->Lines->Add("$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A");
    GeoForm->SpeedButtonHB->Click();
    EXPECT_EQ(GeoForm->utmEN->Cells[1][1].Text(), "");
}

// "ID lat lon" without a height: the grids whose conversion takes the height part (to ECEF, between datums)
// refuse the line at the load, saying why, instead of taking it and refusing it at the conversion; the TM tab,
// whose grid step takes no height, takes it.
TEST_F(OpenHandlers, LinesWithoutHeightAreRefusedAtTheLoadWhereTheConversionNeedsOne)
{
    const String name = File("plain.txt", "P1 41.5 29.5\nP2 41.6 29.6 10\n");
    const struct {
        int member;
        GridField grid;
        bool heightNeeded;
    } cases[] = {{1, &TGeoForm::ecefDMSgrd, true},
                 {3, &TGeoForm::datumTrGrid1, true},
                 {4, &TGeoForm::datumTrGrid2, true},
                 {5, &TGeoForm::utmDMS, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Answerer::UseScript();
        Open(c.member, name);
        TStringGrid* grid = GeoForm->*c.grid;
        if (c.heightNeeded) {
            EXPECT_EQ(grid->RowCount, 2);
            EXPECT_EQ(RowOf(grid, 1), (Row{"P2", "41.6", "29.6", "10"}));
            EXPECT_EQ(Status(), name + " (2 lines read, 1 converted, 1 skipped (first: line 1))");
            ASSERT_EQ(Answerer::Requests().size(), 2u);
            EXPECT_EQ(Answerer::Requests()[1].Text, "plain.txt: 1 line refused:\nLine 1: Height \"\" is not a number.");
        } else {
            EXPECT_EQ(grid->RowCount, 3);
            EXPECT_EQ(RowOf(grid, 1), (Row{"P1", "41.5", "29.5", ""}));
            EXPECT_EQ(Status(), name + " (2 lines read, 2 converted, 0 skipped)");
            EXPECT_EQ(Answerer::Requests().size(), 1u);
        }
    }
}

// A file without a line is said by its name, whichever button opened it.
TEST_F(OpenHandlers, EmptyFileIsSaidByItsName)
{
    Answerer::UseScript();
    for (const int member : {5, 1}) {
        const String name = File("empty-" + std::to_string(member) + ".txt", "");
        Open(member, name);
        EXPECT_EQ(Answerer::Requests().back().Text, "Input file \"" + name + "\" is empty");
    }
}

TEST_F(OpenHandlers, TheLineCountDecidesBetweenGridAndPreview)
{
    struct Case {
        const char* what;
        std::string text;
        long long lines; // 0: loaded into the grid
        int gridRows;    // RowCount afterwards
    };
    const std::string point = "P1 455000 4542000 75.5\n";
    const std::string blank500k(500000, '\n');
    const Case cases[] = {
        {"exactly at the threshold", point + std::string(499999, '\n'), 0, 2},
        {"one line more", point + blank500k, 500001, 6},
        {"a long line counts as several", point + std::string(499997, '\n') + std::string(1000, '7') + "\n", 500001,
         6},
        {"blank lines only, above the threshold", std::string(500001, '\n'), 500001, 6},
        {"blank lines only, below", "\n\n\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String name = File("points.txt", c.text);
        Answerer::UseScript();
        Answerer::QueueAnswer({mrOk, name});
        Answerer::QueueAnswer({mrNo});
        GeoForm->sUTMFileOpen->Click();
        const auto& requests = Answerer::Requests();
        if (c.lines == 0) {
            EXPECT_EQ(requests.size(), 1u) << "no question";
            EXPECT_EQ(Status(), name + (c.text.size() > 10 ? " (500000 lines read, 1 converted, 0 skipped, 499999 blank)"
                                                             : " (3 lines read, 0 converted, 0 skipped, 3 blank)"));
        } else {
            ASSERT_EQ(requests.size(), 2u) << "the question, and no save dialog after No";
            EXPECT_EQ(requests[1].Caption, "Large File Detected");
            EXPECT_EQ(requests[1].Text, "File has " + IntToStr(c.lines)
                                            + " lines.\nFirst 5 lines shown for preview.\n\nConvert directly to "
                                              "Geographic file?");
            EXPECT_EQ(requests[1].Buttons, mbYesNo);
            EXPECT_EQ(Status(), name + " (" + IntToStr(c.lines) + " lines - PREVIEW ONLY)");
        }
        EXPECT_EQ(GeoForm->utmEN->RowCount, c.gridRows);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 1)
        << "No writes nothing: only the input is there";
}

// The preview shows the points the direct conversion takes: a line that reads two ways as the whole file settles
// it (by a line far below the preview too) or not at all, a line without the height a conversion needs not at
// all.
TEST_F(OpenHandlers, PreviewShowsTheFirstFivePointsOfEachKindAsTheConversionTakesThem)
{
    struct Case {
        const char* what;
        int member;
        GridField grid;
        std::string head;
        std::vector<Row> rows;
        std::string tail = ""; // after the blank lines that make the file large
    };
    const std::vector<Row> none(5, Row{"", "", "", ""});
    const Case cases[] = {
        {"geographic to TM", 5, &TGeoForm::utmDMS,
         "Point Latitude Longitude Height\nA 41 30 0 29 15 0 10\nB 41 30 29 15 20\n41 30 29 15 30\n41 30.5 29 15 30\n"
         "-0 30 0 -29 0 0 40\nC 41.5 29.25\n41.5 29.25 50\nD 1 2 3\n",
         {{"A", "41 30 0", "29 15 0", "10"},
          {"B", "41 30", "29 15", "20"},
          {"", "41 30", "29 15", "30"}, // reads two ways (ID 41 too); "41 30.5 29 15 30" settles it
          {"", "41 30.5", "29 15", "30"},
          {"", "-0 30 0", "-29 0 0", "40"}}},
        {"geographic to ECEF, a height needed", 1, &TGeoForm::ecefDMSgrd,
         "A 41 30 0 29 15 0 10\nB 41 30 29 15 20\n41 30.5 29 15 30\nC 41.5 29.25\n41.5 29.25 50\n",
         {{"A", "41 30 0", "29 15 0", "10"},
          {"B", "41 30", "29 15", "20"},
          {"", "41 30.5", "29 15", "30"},
          {"", "41.5", "29.25", "50"},
          {"", "", "", ""}}},
        {"projected", 6, &TGeoForm::utmEN,
         "E N H\nA 455000 4542000 1.5\nB 455000 4542000\n455000.5 4542000 2.5\n1 455000 4542000 3\n"
         "C 455000\n455000 4542000\n",
         {{"A", "455000", "4542000", "1.5"},
          {"B", "455000", "4542000", ""},
          {"", "455000.5", "4542000", "2.5"},
          {"1", "455000", "4542000", "3"},
          {"", "455000", "4542000", ""}}},
        {"projected, settled by a line far below", 6, &TGeoForm::utmEN, "7 455000 120\n8 455010 130\n",
         {{"", "7", "455000", "120"}, {"", "8", "455010", "130"}, {"", "455000.5", "4542000", "12"}, none[3], none[4]},
         "455000.5 4542000 12\n"},
        {"projected, not settled", 6, &TGeoForm::utmEN, "7 455000 120\nP 455000 4542000 1.5\n",
         {{"P", "455000", "4542000", "1.5"}, none[1], none[2], none[3], none[4]}},
        {"ECEF", 2, &TGeoForm::ecefECEFgrd, "A 4163827.748 2355780.393 4204238.52\nB 1 2\n4163827.5 2355780.25 4204238.75\n",
         {{"A", "4163827.748", "2355780.393", "4204238.52"},
          {"", "4163827.5", "2355780.25", "4204238.75"},
          none[2],
          none[3],
          none[4]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String name = File("large.txt", c.head + std::string(500001, '\n') + c.tail);
        Answerer::UseScript();
        Answerer::QueueAnswer({mrOk, name});
        Answerer::QueueAnswer({mrNo});
        GeoForm->OpenFileButtons()[static_cast<std::size_t>(c.member - 1)]->Click();
        TStringGrid* grid = GeoForm->*c.grid;
        ASSERT_EQ(grid->RowCount, 6);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(RowOf(grid, r + 1), c.rows[static_cast<std::size_t>(r)]) << "row " << r + 1;
    }
}

TEST_F(OpenHandlers, YesConvertsAndReportsTheEnd)
{
    const std::string body = "P1 455000 4542000 75.5\nE N\n455000 4542000\n" + std::string(500000, '\n');
    const String input = File("large.txt", body);
    const String output = Folder->File("out.csv");
    for (TLabel* label : {GeoForm->A0, GeoForm->B0})
        label->Caption = "10";
    for (TLabel* label : {GeoForm->A1, GeoForm->B2})
        label->Caption = "1";
    for (TLabel* label : {GeoForm->A2, GeoForm->B1})
        label->Caption = "0";

    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, input});
    Answerer::QueueAnswer({mrYes});
    TDialogAnswer save(mrOk, output);
    save.FilterIndex = 2;
    Answerer::QueueAnswer(save);
    GeoForm->sUTMFileOpen1->Click();
    const auto& requests = Answerer::Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].Caption, "Save Output Coordinate File");
    EXPECT_EQ(requests[3].Text, "Conversion complete.\n2 points converted.\nOutput: " + output
                                    + "\n500003 lines read: 2 converted, 1 skipped (the first is line 2), 500000 blank.");
    EXPECT_EQ(ReadBytes(output), "P1,455010.000,4542010.000,75.500\r\n455010.000,4542010.000\r\n");
    for (TSpeedButton* button : GeoForm->OpenFileButtons())
        EXPECT_TRUE(button->Enabled);

    // Without fitted parameters nothing is written, and the old output stays.
    GeoForm->A1->Caption = "";
    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, input});
    Answerer::QueueAnswer({mrYes});
    Answerer::QueueAnswer(save);
    GeoForm->sUTMFileOpen2->Click();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].Text, "Please first calculate the transformation parameters.");
    EXPECT_EQ(ReadBytes(output), "P1,455010.000,4542010.000,75.500\r\n455010.000,4542010.000\r\n");
}

TEST_F(OpenHandlers, TheTmMembersReportInTheStatusBar)
{
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    Application->ProcessMessages();
    fd->TargetDatumName->Text = "WGS84";
    fd->SourceDatumName->Text = "OTHER";
    fd->WGSa->Text = "6378137";
    fd->WGSf_1->Text = "298.257223563";
    for (TEdit* edit : {fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz})
        edit->Text = "0";
    // Selected last: an edit of a datum resets the selectors.
    GeoForm->Datum5->Text = "WGS84";
    GeoForm->Datum6->Text = "WGS84";
    fTMParameters->CM->Text = "27";
    fTMParameters->RL->Text = "0";
    fTMParameters->SF->Text = "0.9996";
    fTMParameters->FE->Text = "500000";
    fTMParameters->FN->Text = "0";
    const String input = File("large.txt", "P1 41 0 0 27 0 0 10\nP0 0 0 0\n" + std::string(500000, '\n'));
    const String output = Folder->File("out.txt");
    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, input});
    Answerer::QueueAnswer({mrYes});
    TDialogAnswer save(mrOk, output);
    save.FilterIndex = 3;
    Answerer::QueueAnswer(save);
    GeoForm->sGeoFileOpen->Click();
    // The counts go to the status bar; the refused line is said as the grid conversion says it.
    const String counts = "500002 lines read: 1 converted, 1 skipped (the first is line 2), 500000 blank.";
    EXPECT_EQ(Status(), "Converted: " + output + " - " + counts);
    ASSERT_EQ(Answerer::Requests().size(), 4u);
    EXPECT_EQ(Answerer::Requests()[3].Text, "Converted: " + output + "\n" + counts
                                                 + "\n1 line refused:\nLine 2: latitude and longitude 0 0 are "
                                                   "taken for an empty row.");
    std::array<long double, 2> grid{};
    ReadAllNumbers(GeoToGrid("41 27", String(Wgs84Datum) + " " + Wgs84Datum, "27 0 0.9996 500000 0",
                             "6378137 0.00335281066474748 6378137 0.00335281066474748"),
                   grid, NumberWidth::Extended);
    EXPECT_EQ(ReadBytes(output), "P1 " + FixedText(grid[0], 3) + " " + FixedText(grid[1], 3) + " 10.000\r\n")
        << "0,0 is left out";

    // Datums the selectors cannot tell apart are refused as the tab's conversions refuse them, before any output.
    fd->SourceDatumName->Text = "WGS84";
    GeoForm->Datum5->Text = "WGS84";
    GeoForm->Datum6->Text = "WGS84";
    const String refused = Folder->File("refused.txt");
    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, input});
    Answerer::QueueAnswer({mrYes});
    Answerer::QueueAnswer({mrOk, refused});
    GeoForm->sGeoFileOpen->Click();
    ASSERT_EQ(Answerer::Requests().size(), 4u);
    EXPECT_EQ(Answerer::Requests()[3].Text.substr(0, 35), "Datums A and B are both named \"WGS8");
    EXPECT_FALSE(std::filesystem::exists(refused.c_str()));
    for (TSpeedButton* button : GeoForm->OpenFileButtons())
        EXPECT_TRUE(button->Enabled);
}

TEST_F(OpenHandlers, CancelInTheProgressWindowLeavesNoOutputFile)
{
    for (TLabel* label : {GeoForm->A0, GeoForm->B0, GeoForm->A2, GeoForm->B1})
        label->Caption = "0";
    for (TLabel* label : {GeoForm->A1, GeoForm->B2})
        label->Caption = "1";
    std::string body;
    for (int i = 0; i < 600000; ++i)
        body += "P" + std::to_string(i) + " 455000 4542000 75.5\n";
    const String input = File("large.txt", body);
    const String output = Folder->File("out.txt");
    Answerer::UseScript();
    Answerer::QueueAnswer({mrOk, input});
    Answerer::QueueAnswer({mrYes});
    Answerer::QueueAnswer({mrOk, output});
    // "Cancel" pressed as soon as the progress window offers it, the window drawn as it shows then.
    const char* keep = std::getenv("XQM_RENDER_DIR");
    bool pressed = false;
    TTimer press(nullptr);
    press.Interval = 1;
    press.OnTimer = [&](TObject*) {
        if (pressed || !fProgressBar->Visible || !fProgressBar->bCancel->Visible)
            return;
        pressed = true;
        const std::unique_ptr<TBitmap> image(fProgressBar->GetFormImage());
        EXPECT_GE(image->Height, fProgressBar->bCancel->Top + fProgressBar->bCancel->Height);
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-progress-cancel.png");
        fProgressBar->bCancel->Click();
    };
    GeoForm->sUTMFileOpen1->Click();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Answerer::Requests().size(), 3u) << Answerer::Requests().back().Text;
    EXPECT_EQ(Status(), "Conversion cancelled: nothing written to " + output);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 1) << "only the input is there";
    EXPECT_FALSE(fProgressBar->Visible);
    EXPECT_FALSE(fProgressBar->bCancel->Visible) << "the grid conversions cannot be stopped";
    for (TSpeedButton* button : GeoForm->OpenFileButtons())
        EXPECT_TRUE(button->Enabled);
}

// The open buttons in their strips, drawn; with XQM_RENDER_DIR set the pictures are kept there to be looked at.
TEST_F(OpenHandlers, OpenButtonsDraw)
{
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    const char* keep = std::getenv("XQM_RENDER_DIR");
    for (TTabSheet* page : {GeoForm->TabUTM, GeoForm->TabSimilarity}) {
        GeoForm->TabDatum->ActivePage = page;
        Application->ProcessMessages();
        // Each button lies within its strip, right of the buttons before it.
        for (TSpeedButton* button : GeoForm->OpenFileButtons())
            if (button->Parent->Width > 0) {
                EXPECT_GT(button->Left, 90);
                EXPECT_LE(button->Left + button->Width, button->Parent->Width);
            }
        std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
        EXPECT_GE(image->Width, 1280);
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-open-" + IntToStr(GeoForm->TabDatum->ActivePageIndex) + ".png");
    }
}

} // namespace

} // namespace transform_test
