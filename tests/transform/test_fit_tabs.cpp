// The 2-D fit tabs of Zentova's main window: the affine and similarity estimates with their reports and
// labels, and the buttons that apply the labels to the SOURCE and TARGET grids.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/TransformationFits.h"
#include "tests/geodesy/FitTesting.h"
#include "tests/transform/DuringTheJob.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UserInput.h"
#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/FitTabTesting.h"
#include "transform/FitGrids.h"
#include "transform/FitReport.h"
#include "transform/GridFileReaders.h"
#include "transform/uProgressBar.h"

namespace transform_test {

namespace {

long double Value(TLabel* label)
{
    return StrToFloat(label->Caption);
}

// Up to `count` lines of a report's adjusted coordinates: those below the "ADJUSTED COORDINATES" heading and its
// column titles.
std::vector<String> AdjustedLines(const std::vector<String>& report, size_t count)
{
    auto first = std::find(report.begin(), report.end(), "ADJUSTED COORDINATES");
    if (report.end() - first < 2)
        return {};
    first += 2;
    return {first, first + std::min(static_cast<std::ptrdiff_t>(count), report.end() - first)};
}

// The affine labels a0 a1 a2 / b0 b1 b2, as a fit writes them.
void SetAffineLabels(const std::array<const char*, 6>& values)
{
    TLabel* const labels[] = {GeoForm->A0, GeoForm->A1, GeoForm->A2, GeoForm->B0, GeoForm->B1, GeoForm->B2};
    for (size_t i = 0; i < values.size(); ++i)
        labels[i]->Caption = values[i];
}

// Four points of a site in UTM and the same points shifted by (100, 200).
const std::vector<std::vector<String>> ShiftedSquare = {
    {"P1", "512000.125", "4432000.250", "512100.125", "4432200.250"},
    {"P2", "513000.500", "4432010.750", "513100.500", "4432210.750"},
    {"P3", "512990.000", "4433005.000", "513090.000", "4433205.000"},
    {"P4", "512005.375", "4432995.625", "512105.375", "4433195.625"},
};

TEST_F(FitTabs, AffineShiftIsRecoveredWithAFullReport)
{
    Fill(GeoForm->AffineGr, ShiftedSquare);
    GeoForm->SpeedButton17->Click();

    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_NEAR(Value(GeoForm->A0), 100, 1e-6);
    EXPECT_NEAR(Value(GeoForm->A1), 1, 1e-12);
    EXPECT_NEAR(Value(GeoForm->A2), 0, 1e-12);
    EXPECT_NEAR(Value(GeoForm->B0), 200, 1e-6);
    EXPECT_NEAR(Value(GeoForm->B1), 0, 1e-12);
    EXPECT_NEAR(Value(GeoForm->B2), 1, 1e-12);

    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String> expected = {
        "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT",
        "",
        "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM",
        "",
        "\t\t\t\t\t",
        "P1\t512000.125\t4432000.250\t512100.125\t4432200.250\t",
        "P2\t513000.500\t4432010.750\t513100.500\t4432210.750\t",
        "P3\t512990.000\t4433005.000\t513090.000\t4433205.000\t",
        "P4\t512005.375\t4432995.625\t512105.375\t4433195.625\t",
        "",
        "ADJUSTED COORDINATES",
        "",
        "P1\t512100.125\t4432200.250",
        "P2\t513100.500\t4432210.750",
        "P3\t513090.000\t4433205.000",
        "P4\t512105.375\t4433195.625",
        "",
        "RESIDUALS OF TARGET COORDINATES",
        "",
        "P1\t0.000\t0.000",
        "P2\t0.000\t0.000",
        "P3\t0.000\t0.000",
        "P4\t0.000\t0.000",
        "",
        "TRANSFORMATION PARAMETERS",
        "",
        "A0:\t" + GeoForm->A0->Caption.Get(),
        "A1:\t" + GeoForm->A1->Caption.Get(),
        "A2:\t" + GeoForm->A2->Caption.Get(),
        "B0:\t" + GeoForm->B0->Caption.Get(),
        "B1:\t" + GeoForm->B1->Caption.Get(),
        "B2:\t" + GeoForm->B2->Caption.Get(),
    };
    EXPECT_EQ(Reports[0], expected);
    // Closing the report freed the report boxes of all three fit tabs.
    for (TCheckBox* box : {GeoForm->ChkBoxAfn, GeoForm->ChkBoxSml, GeoForm->ChkBoxHlm}) {
        EXPECT_FALSE(box->Checked);
        EXPECT_TRUE(box->Enabled);
    }
    EXPECT_EQ(FormOutput, nullptr);
}

// With the report box unticked the estimate only updates the labels.
TEST_F(FitTabs, ThreeAffinePointsFitExactlyWithoutAdjustedSections)
{
    Fill(GeoForm->AffineGr, {ShiftedSquare[0], ShiftedSquare[1], ShiftedSquare[2]});
    GeoForm->SpeedButton17->Click();
    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String>& report = Reports[0];
    EXPECT_EQ(std::count(report.begin(), report.end(), "ADJUSTED COORDINATES"), 0);
    EXPECT_EQ(std::count(report.begin(), report.end(), "RESIDUALS OF TARGET COORDINATES"), 0);
    EXPECT_EQ(report.size(), 4u + 4u + 3u + 6u);
    EXPECT_NEAR(Value(GeoForm->A0), 100, 1e-6);

    GeoForm->ChkBoxAfn->Checked = false;
    Fill(GeoForm->AffineGr, ShiftedSquare);
    GeoForm->SpeedButton17->Click();
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_NEAR(Value(GeoForm->B0), 200, 1e-6);
}

// GDAL's first-order polynomial is the same least-squares affine fit with equal weights.
TEST_F(FitTabs, NoisyAffineFitAgreesWithGdaltransform)
{
    std::vector<std::vector<String>> rows;
    for (const auto& control : ReferenceLines("geodesy/affine-gdaltransform.txt", "control"))
        rows.push_back(control);
    const auto adjusted = ReferenceLines("geodesy/affine-gdaltransform.txt", "adjusted");
    ASSERT_EQ(rows.size(), 7u);
    ASSERT_EQ(adjusted.size(), rows.size());
    Fill(GeoForm->AffineGr, rows);
    FormUnits->UDist->Text = "6";
    GeoForm->SpeedButton17->Click();
    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String> lines = AdjustedLines(Reports[0], adjusted.size());
    ASSERT_EQ(lines.size(), adjusted.size());
    for (size_t i = 0; i < adjusted.size(); ++i) {
        const String& line = lines[i];
        SCOPED_TRACE(line);
        std::vector<String> fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == String::npos)
                break;
            start = tab + 1;
        }
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0], adjusted[i][0]);
        EXPECT_EQ(fields[1].size() - fields[1].find('.'), 7u); // six decimals
        EXPECT_NEAR(StrToFloat(fields[1]), StrToFloat(adjusted[i][1]), 1e-5);
        EXPECT_NEAR(StrToFloat(fields[2]), StrToFloat(adjusted[i][2]), 1e-5);
    }
    // The residuals have a few metres, and the labels carry 15 digits whatever UDist says.
    EXPECT_GT(GeoForm->A0->Caption.Get().size(), 10u);
}

// Control points opened while the precision window says 0 decimals of metres keep every digit of their file:
// the fit equals the reference fit of the full numbers.
TEST_F(FitTabs, ControlPointsOpenedWithoutDecimalsFitAsTheirFile)
{
    std::string file;
    for (const auto& control : ReferenceLines("geodesy/affine-gdaltransform.txt", "control")) {
        for (const String& field : control)
            file += field + " ";
        file += "\n";
    }
    const auto adjusted = ReferenceLines("geodesy/affine-gdaltransform.txt", "adjusted");
    const ScratchFolder folder;
    WriteBytes(folder.File("control.txt"), file);
    FormUnits->UDist->Text = "0";
    ASSERT_EQ(LoadControlPointFile(folder.File("control.txt"), GeoForm->AffineGr).Points, 7);
    FormUnits->UDist->Text = "6";
    GeoForm->SpeedButton17->Click();
    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String> lines = AdjustedLines(Reports[0], adjusted.size());
    ASSERT_EQ(lines.size(), adjusted.size());
    for (size_t i = 0; i < adjusted.size(); ++i) {
        const String& line = lines[i];
        const size_t tab = line.find('\t');
        const size_t second = line.find('\t', tab + 1);
        ASSERT_NE(second, String::npos) << line;
        EXPECT_NEAR(StrToFloat(line.substr(tab + 1, second - tab - 1)), StrToFloat(adjusted[i][1]), 1e-3) << line;
        EXPECT_NEAR(StrToFloat(line.substr(second + 1)), StrToFloat(adjusted[i][2]), 1e-3) << line;
    }
}

TEST_F(FitTabs, SimilarityRotationsOfZeroAndNinetyDegrees)
{
    struct Case {
        const char* name;
        std::vector<std::vector<String>> rows;
        long double theta, scale;
    };
    // Targets: scaled by 2 without rotation; and X = 2y + 100, Y = -2x + 200 (a rotation of 90 degrees).
    const Case cases[] = {
        {"zero", {{"A", "0", "0", "10", "20"}, {"B", "10", "0", "30", "20"}, {"C", "0", "10", "10", "40"}}, 0, 2},
        {"ninety",
         {{"A", "0", "0", "100", "200"}, {"B", "10", "0", "100", "180"}, {"C", "0", "10", "120", "200"}},
         90,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(GeoForm->SimilarityGrd, c.rows);
        GeoForm->SpeedButton20->Click();
        ASSERT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(GeoForm->bb0->Caption.Get(), FloatToStr(c.theta));
        EXPECT_NEAR(Value(GeoForm->bb1), c.scale, 1e-12);

        // The labels carry the control points onto their targets and back.
        Fill(GeoForm->SimilSourGrd, {{c.rows[1][0], c.rows[1][1], c.rows[1][2], "7.5"}});
        GeoForm->SpeedButton21->Click();
        EXPECT_EQ(GeoForm->SimilTargGrd->Cells[0][1], c.rows[1][0]);
        EXPECT_NEAR(StrToFloat(GeoForm->SimilTargGrd->Cells[1][1]), StrToFloat(c.rows[1][3]), 1e-9);
        EXPECT_NEAR(StrToFloat(GeoForm->SimilTargGrd->Cells[2][1]), StrToFloat(c.rows[1][4]), 1e-9);
        EXPECT_EQ(GeoForm->SimilTargGrd->Cells[3][1], "7.5");
        GeoForm->SpeedButton22->Click();
        EXPECT_NEAR(StrToFloat(GeoForm->SimilSourGrd->Cells[1][1]), StrToFloat(c.rows[1][1]), 1e-9);
        EXPECT_NEAR(StrToFloat(GeoForm->SimilSourGrd->Cells[2][1]), StrToFloat(c.rows[1][2]), 1e-9);
    }
    // Three points give one degree of freedom: the adjusted sections are there.
    ASSERT_FALSE(Reports.empty());
    EXPECT_EQ(std::count(Reports[0].begin(), Reports[0].end(), "ADJUSTED COORDINATES"), 1);
    EXPECT_EQ(Reports[0].back(), "Scl. Fact:\t" + GeoForm->bb1->Caption.Get());
}

TEST_F(FitTabs, AffineAppliedBothWaysCopiesIdsAndElevations)
{
    Fill(GeoForm->AffineGr, ShiftedSquare);
    GeoForm->ChkBoxAfn->Checked = false;
    GeoForm->SpeedButton17->Click();
    // A rotation and shear of its own, so that the backward step is a real inverse.
    GeoForm->A0->Caption = "1000.5";
    GeoForm->A1->Caption = "0.999";
    GeoForm->A2->Caption = "0.0123";
    GeoForm->B0->Caption = "-250.25";
    GeoForm->B1->Caption = "-0.0119";
    GeoForm->B2->Caption = "1.0021";
    FormUnits->UDist->Text = "5";
    Fill(GeoForm->affInput, {{"S1", "500000.000", "4000000.000", "12.5"}, {"S2", "501234.567", "4001234.567", "x"}});
    GeoForm->SpeedButton18->Click();
    ASSERT_EQ(GeoForm->affOutput->RowCount, 3);
    EXPECT_EQ(GeoForm->affOutput->Cells[0][2], "S2");
    EXPECT_EQ(GeoForm->affOutput->Cells[3][2], "x");
    EXPECT_EQ(GeoForm->affOutput->Cells[1][1],
              FloatToStrF(1000.5L + 0.999L * 500000 + 0.0123L * 4000000, ffFixed, 20, 5));
    GeoForm->SpeedButton19->Click();
    EXPECT_EQ(GeoForm->affInput->Cells[1][1], "500000.00000");
    EXPECT_EQ(GeoForm->affInput->Cells[2][2], "4001234.56700");
    EXPECT_EQ(GeoForm->affInput->Cells[3][1], "12.5");
    EXPECT_FALSE(fProgressBar->Visible);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FitTabs, FailedEstimatesAndAppliesSayWhyAndKeepTheLabels)
{
    const String badData =
        "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.";
    const String applyFirst = "Please first calculate the transformation\nparameters. Than load a file into the cells.";
    GeoForm->A0->Caption = "5";
    Fill(GeoForm->affInput, {{"S1", "1", "2", ""}});

    // Too few points: nothing changes.
    Fill(GeoForm->AffineGr, {ShiftedSquare[0], ShiftedSquare[1]});
    GeoForm->SpeedButton17->Click();
    EXPECT_EQ(Messages().back(), "Warning: There is no solution; \nThe minimum control points required are 3.");
    EXPECT_EQ(GeoForm->affInput->Cells[0][1], "S1");

    // Collinear points: the engine's message, no label takes a value, the lists keep their points.
    Fill(GeoForm->AffineGr, {{"1", "0", "0", "0", "0"}, {"2", "1", "1", "1", "1"}, {"3", "2", "2", "2", "2"},
                             {"4", "3", "3", "3", "3"}});
    GeoForm->SpeedButton17->Click();
    EXPECT_EQ(Messages().back(), ControlPointGeometryMessage);
    EXPECT_EQ(GeoForm->A0->Caption, "5");
    EXPECT_EQ(GeoForm->A1->Caption, "");
    EXPECT_EQ(GeoForm->affInput->Cells[0][1], "S1");

    // A cell that is not a number: the cell's own refusal, the lists keep their points.
    Fill(GeoForm->AffineGr, ShiftedSquare);
    GeoForm->AffineGr->Cells[3][2] = "12o";
    GeoForm->SpeedButton17->Click();
    EXPECT_EQ(Messages().back(), "Row 2, column 3 \"12o\" is not a number.");
    EXPECT_EQ(GeoForm->affInput->Cells[0][1], "S1");
    EXPECT_EQ(GeoForm->A0->Caption, "5");
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(FormOutput, nullptr);

    // Collinear similarity points (all at one place).
    Fill(GeoForm->SimilTargGrd, {{"T1", "1", "2", ""}});
    Fill(GeoForm->SimilarityGrd, {{"1", "5", "5", "0", "0"}, {"2", "5", "5", "1", "1"}});
    GeoForm->SpeedButton20->Click();
    EXPECT_EQ(Messages().back(), ControlPointGeometryMessage);
    EXPECT_EQ(GeoForm->bb1->Caption, "");
    EXPECT_EQ(GeoForm->SimilTargGrd->Cells[0][1], "T1");

    // Apply with labels missing, and backward through a map without inverse: the grid written keeps its points.
    const size_t before = Messages().size();
    Fill(GeoForm->affInput, {{"S1", "1", "2", ""}});
    Fill(GeoForm->affOutput, {{"T1", "1", "2", ""}});
    GeoForm->SpeedButton18->Click();
    EXPECT_EQ(Messages().back(), applyFirst);
    EXPECT_EQ(GeoForm->affOutput->Cells[0][1], "T1");
    SetAffineLabels({"0", "1", "2", "0", "2", "4"});
    GeoForm->SpeedButton19->Click();
    EXPECT_NE(Messages().back().find("cannot be inverted"), String::npos) << Messages().back();
    EXPECT_EQ(GeoForm->affInput->Cells[0][1], "S1");
    EXPECT_EQ(Messages().size(), before + 2);
    EXPECT_FALSE(fProgressBar->Visible);
}

// A cell that holds no number stops a fit or an apply with its row, its column and why, as every typed number
// is refused: the labels keep their values, a fit leaves both lists of points to transform as they were and an
// apply the other grid.
TEST_F(FitTabs, ACellThatHoldsNoNumberIsRefusedWithItsRowAndColumnOnEveryFitAndApply)
{
    SetAffineLabels({"0", "1", "0", "0", "0", "1"});
    Fill(GeoForm->SimilarityGrd, ShiftedSquare);
    GeoForm->SpeedButton20->Click();
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    const String similarityLabel = GeoForm->bb1->Caption;
    const size_t reports = Reports.size();

    struct Door {
        const char* Name;
        TStringGrid* Grid;
        TSpeedButton* Button;
        std::vector<std::vector<String>> Rows;
        int Col;
        const char* Title;              // the column's title in the grid
        std::vector<TStringGrid*> Kept; // the grids a fit empties or an apply writes
    };
    const Door doors[] = {
        {"affine fit", GeoForm->AffineGr, GeoForm->SpeedButton17, ShiftedSquare, 4, "column 4",
         {GeoForm->affInput, GeoForm->affOutput}},
        {"similarity fit", GeoForm->SimilarityGrd, GeoForm->SpeedButton20, ShiftedSquare, 1, "column 1",
         {GeoForm->SimilSourGrd, GeoForm->SimilTargGrd}},
        {"affine apply", GeoForm->affInput, GeoForm->SpeedButton18, {{"S1", "1", "2", ""}, {"S2", "3", "4", ""}}, 2,
         "Northing", {GeoForm->affOutput}},
        {"similarity apply", GeoForm->SimilSourGrd, GeoForm->SpeedButton21,
         {{"S1", "1", "2", "7.5"}, {"S2", "3", "4", "7.5"}}, 1, "Easting", {GeoForm->SimilTargGrd}},
    };
    const std::pair<const char*, const char*> texts[] = {
        {"12,5", "looks like a number written with a decimal comma: write the decimals with '.'."},
        {"12o", "is not a number."},
        {"1e999", "is not a number."},
        {"", "is not a number."},
    };
    for (const Door& door : doors)
        for (const auto& [text, reason] : texts) {
            SCOPED_TRACE(std::string(door.Name) + " " + text);
            for (TStringGrid* kept : door.Kept)
                Fill(kept, {{"K1", "10", "20", ""}, {"K2", "30", "40", "5"}});
            Fill(door.Grid, door.Rows);
            door.Grid->Cells[door.Col][2] = text;
            const size_t before = Messages().size();
            door.Button->Click();
            ASSERT_EQ(Messages().size(), before + 1);
            EXPECT_EQ(Messages().back(), String("Row 2, ") + door.Title + " \"" + text + "\" " + reason);
            EXPECT_EQ(GeoForm->A1->Caption, "1");
            EXPECT_EQ(GeoForm->bb1->Caption, similarityLabel);
            EXPECT_EQ(Reports.size(), reports);
            for (TStringGrid* kept : door.Kept) {
                EXPECT_EQ(kept->Cells[0][1], "K1");
                EXPECT_EQ(kept->Cells[2][2], "40");
            }
        }
}

// Distance decimals the Units window cannot give are the user's to mend: every fit and every apply says so
// before it changes anything, the lists of points and the labels stay as they were.
TEST_F(FitTabs, DecimalsTheUnitsWindowCannotGiveAreRefusedBeforeAnyGridChanges)
{
    SetAffineLabels({"0", "1", "0", "0", "0", "1"});
    GeoForm->aa0->Caption = "0";
    GeoForm->aa1->Caption = "0";
    GeoForm->bb0->Caption = "0";
    GeoForm->bb1->Caption = "1";
    Fill(GeoForm->AffineGr, ShiftedSquare);
    Fill(GeoForm->SimilarityGrd, ShiftedSquare);
    FormUnits->UDist->Text = "x";
    const struct {
        const char* Name;
        TSpeedButton* Button;
    } doors[] = {
        {"affine fit", GeoForm->SpeedButton17},     {"similarity fit", GeoForm->SpeedButton20},
        {"affine forward", GeoForm->SpeedButton18}, {"affine backward", GeoForm->SpeedButton19},
        {"similarity forward", GeoForm->SpeedButton21}, {"similarity backward", GeoForm->SpeedButton22},
    };
    TStringGrid* const lists[] = {GeoForm->affInput, GeoForm->affOutput, GeoForm->SimilSourGrd,
                                  GeoForm->SimilTargGrd};
    for (const auto& door : doors) {
        SCOPED_TRACE(door.Name);
        for (TStringGrid* list : lists)
            Fill(list, {{"K1", "10", "20", ""}, {"K2", "30", "40", "5"}});
        const size_t before = Messages().size();
        door.Button->Click();
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_EQ(Messages().back(), "Units: Distance \"x\" is not a number.\n"
                                     "Mend it in the Units window (Settings > Output Presicion...).");
        for (TStringGrid* list : lists) {
            EXPECT_EQ(list->Cells[0][1], "K1");
            EXPECT_EQ(list->Cells[2][2], "40");
        }
        EXPECT_EQ(GeoForm->A1->Caption, "1");
        EXPECT_EQ(GeoForm->bb1->Caption, "1");
        EXPECT_TRUE(Reports.empty());
        EXPECT_FALSE(fProgressBar->Visible);
    }
}

// A grid without a point is said, as the conversions say it, and the other grid keeps its points: on each of the
// four applies, with the parameters there or not.
TEST_F(FitTabs, ApplyingToAGridWithoutAPointSaysSoAndKeepsTheOtherGrid)
{
    struct Apply {
        const char* what;
        TSpeedButton* button;
        TStringGrid* read;
        TStringGrid* written;
    };
    const Apply applies[] = {{"affine forward", GeoForm->SpeedButton18, GeoForm->affInput, GeoForm->affOutput},
                             {"affine reverse", GeoForm->SpeedButton19, GeoForm->affOutput, GeoForm->affInput},
                             {"similarity forward", GeoForm->SpeedButton21, GeoForm->SimilSourGrd, GeoForm->SimilTargGrd},
                             {"similarity reverse", GeoForm->SpeedButton22, GeoForm->SimilTargGrd, GeoForm->SimilSourGrd}};
    for (const bool parameters : {false, true}) {
        for (TLabel* label : {GeoForm->A0, GeoForm->A2, GeoForm->B0, GeoForm->B1, GeoForm->aa0, GeoForm->aa1, GeoForm->bb0})
            label->Caption = parameters ? "0" : "";
        for (TLabel* label : {GeoForm->A1, GeoForm->B2, GeoForm->bb1})
            label->Caption = parameters ? "1" : "";
        for (const Apply& apply : applies) {
            for (const bool spareRows : {false, true}) {
                SCOPED_TRACE(String(apply.what) + (parameters ? ", parameters" : ", no parameters") +
                             (spareRows ? ", rows of blanks and IDs" : ", an empty row"));
                Fill(apply.read, {{"", "", "", ""}});
                if (spareRows)
                    Fill(apply.read, {{"S1", "", " ", ""}, {"", "", "", ""}, {"S3", "", "", ""}});
                Fill(apply.written, {{"T1", "1", "2", "3"}});
                const size_t before = Messages().size();
                apply.button->Click();
                ASSERT_EQ(Messages().size(), before + 1);
                EXPECT_EQ(Messages().back(), "Nothing to convert: the grid holds no point.");
                EXPECT_EQ(apply.written->Cells[0][1], "T1");
                EXPECT_EQ(apply.written->Cells[3][1], "3");
                EXPECT_FALSE(fProgressBar->Visible);
            }
        }
    }
}

} // namespace

namespace {

// `count` common points of a site with millimetres of noise: target an affine image of the source.
std::vector<std::vector<String>> NoisyAffinePoints(int count)
{
    std::vector<std::vector<String>> rows;
    for (int i = 0; i < count; ++i) {
        const double x = 500000 + (i * 7919 % 10007) * 0.5, y = 4500000 + (i * 104729 % 9973) * 0.5;
        const double noise = (i % 13 - 6) * 0.001;
        rows.push_back({"P" + std::to_string(i), CFormat("%.4f", x), CFormat("%.4f", y),
                        CFormat("%.4f", 1000 + 1.0002 * x - 0.0003 * y + noise),
                        CFormat("%.4f", -2000 + 0.0003 * x + 0.9998 * y - noise)});
    }
    return rows;
}


} // namespace

// The estimate and its report run off the window's thread: meanwhile the progress window shows with "Cancel",
// the main window handles its messages and takes no input (a typed cell or a second click changes nothing),
// and what the estimate gives (labels and report) is what the engine gives for the same points on this thread.
TEST_F(FitTabs, AnEstimateRunsOffTheWindowsThreadAndGivesWhatTheEngineGives)
{
    // Enough points that the lines of a section are made in parts on several threads.
    constexpr int n = 9000;
    Fill(GeoForm->AffineGr, NoisyAffinePoints(n));
    const AffineFit direct = EstimateAffine(TFitPoints(GeoForm->AffineGr));
    bool heldDuringFit = false;
    ASSERT_TRUE(ClickAndActDuringTheJob(GeoForm->SpeedButton17, [&] {
        heldDuringFit = !GeoForm->Enabled && fProgressBar->bCancel->Visible && fProgressBar->progbar->Max > n;
        UserClicks(GeoForm->SpeedButton17);
    }));
    EXPECT_TRUE(heldDuringFit);
    EXPECT_TRUE(GeoForm->Enabled);
    EXPECT_FALSE(fProgressBar->Visible);
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(Reports.size(), 1u); // the click during the fit started none

    const long double values[] = {direct.A0, direct.A1, direct.A2, direct.B0, direct.B1, direct.B2};
    TLabel* const labels[] = {GeoForm->A0, GeoForm->A1, GeoForm->A2, GeoForm->B0, GeoForm->B1, GeoForm->B2};
    for (size_t i = 0; i < std::size(labels); ++i)
        EXPECT_EQ(labels[i]->Caption, FloatToStr(values[i]));
    const std::vector<String>& report = Reports[0];
    // Title, empty, heading, empty, the grid's rows, then 2 x (empty, heading, empty, a line a point), then the
    // parameters' empty, heading, empty and six lines.
    ASSERT_EQ(report.size(), 4u + (n + 1) + 2 * (3 + n) + 3 + 6);
    const size_t adjusted = 4 + (n + 1) + 3, residuals = adjusted + n + 3;
    for (size_t i = 0; i < size_t(n); ++i) {
        const String id = "P" + std::to_string(i);
        ASSERT_EQ(report[adjusted + i],
                  id + "\t" + MetreText(direct.Adjusted[2 * i]) + "\t" + MetreText(direct.Adjusted[2 * i + 1]));
        ASSERT_EQ(report[residuals + i],
                  id + "\t" + MetreText(direct.Residuals[2 * i]) + "\t" + MetreText(direct.Residuals[2 * i + 1]));
    }
    EXPECT_EQ(report.back(), "B2:\t" + FloatToStr(direct.B2));
}

// "Cancel" on the progress window, or closing the program, while an estimate runs stops it at once: no report
// shows, no label or grid changes, no message; the program's close goes on.
TEST_F(FitTabs, CancelOrCloseDuringAnEstimateStopsItAndUsesNothingOfIt)
{
    struct Case {
        const char* name;
        std::function<void()> stop;
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", [] { UserClicks(fProgressBar->bCancel); }, false},
        {"the main window closed", [] { GeoForm->Close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(GeoForm->SimilarityGrd, NoisyAffinePoints(3000));
        Fill(GeoForm->SimilSourGrd, {{"S1", "1", "2", ""}});
        GeoForm->aa0->Caption = "kept";
        ASSERT_TRUE(ClickAndActDuringTheJob(GeoForm->SpeedButton20, c.stop));
        EXPECT_EQ(GeoForm->aa0->Caption, "kept");
        EXPECT_EQ(GeoForm->SimilSourGrd->Cells[0][1], "S1");
        EXPECT_TRUE(Reports.empty());
        EXPECT_TRUE(Messages().empty());
        EXPECT_FALSE(fProgressBar->Visible);
        EXPECT_TRUE(GeoForm->Enabled);
        EXPECT_EQ(bool(Application->Terminated), c.closes);
    }
}

// Closing the program while the report window is sized to a long report (the estimate done, the progress
// window back without "Cancel") stops the sizing: no report shows, nothing is said, and the close goes on.
TEST_F(FitTabs, CloseWhileTheReportIsSizedShowsNoReport)
{
    // Lines enough for the sizing to let the messages run between its slices.
    Fill(GeoForm->SimilarityGrd, NoisyAffinePoints(4000));
    // The report is sized once the estimate is done, when the progress window no longer offers "Cancel".
    const bool closed = ClickAndActDuringTheJob(
        GeoForm->SpeedButton20, [] { GeoForm->Close(); },
        [] { return fProgressBar->Visible && !fProgressBar->bCancel->Visible; });
    ASSERT_TRUE(closed);
    EXPECT_TRUE(Reports.empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fProgressBar->Visible);
    EXPECT_TRUE(GeoForm->Enabled);
    EXPECT_TRUE(Application->Terminated);
}
} // namespace transform_test
