// Run lines: the geometry as tables of routes and lines, and the window on the main window's map canvas
// (status texts, the layers, the events log, section RUNLINE, the limit on lines).
#include <cmath>
#include <vector>

#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

#include "canvas/QuarexCanvas.h"
#include "daylogs/EventLog.h"
#include "surveycore/RunlineGeometry.h"

using survey_test::ReadBytes;
using survey_test::SaveWindowShot;

namespace {

// Tests run-line generation at two levels: the geometry functions PerpendicularRunlines,
// ParallelRunlines and ParallelRunlineCount, checked against hand-worked coordinates, and the
// runline window driven through its controls on the main window's canvas. ExpectLine compares
// polylines vertex by vertex within 0.0005, so corner coordinates are given to three decimals. The
// window fixture starts the application, shows the window and reads back every shape on the
// Quarex_Runlines layer. In these tests the first of those shapes matches the route itself, so
// each shape count is one more than the line count.
void ExpectLine(const TPointPairVector& actual, const TPointPairVector& expected)
{
    // Stops the helper before indexing when the sizes differ, so a short result fails instead of
    // reading past its end.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 0.0005) << "vertex " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 0.0005) << "vertex " << i;
    }
}

// A 100-unit route heading +x; its left side is +y, so in left-first output the positive-y end
// comes first.
const TPointPairVector Straight{{0, 0}, {100, 0}};

TEST(RunlineGeometry, PerpendicularLinesCrossEachSegmentFromTheLeft)
{
    const TRunlines lines = PerpendicularRunlines(Straight, 10, 100);
    // 100 / 10 gives stations 0, 10, ..., 100, both ends included: 11 lines, each reaching 100 to
    // either side.
    ASSERT_EQ(lines.Lines.size(), 11u);
    for (int i = 0; i <= 10; ++i)
        ExpectLine(lines.Lines[i], {{10.0 * i, 100}, {10.0 * i, -100}});
    EXPECT_FALSE(lines.Capped);

    // Each segment starts again at its first vertex; a segment below 0.001 gets nothing.
    const TRunlines corner = PerpendicularRunlines({{0, 0}, {15, 0}, {15, 0.0005}, {15, 15}}, 10, 5);
    // Traced: the first segment, 15 long, gives stations 0 and 10. The 0.0005 segment gives none.
    // The third heads +y from (15, 0.0005), where the left is -x, so its stations 0 and 10 run
    // from x=10 to x=20.
    ASSERT_EQ(corner.Lines.size(), 4u);
    ExpectLine(corner.Lines[1], {{10, 5}, {10, -5}});
    ExpectLine(corner.Lines[2], {{10, 0.0005}, {20, 0.0005}});
    ExpectLine(corner.Lines[3], {{10, 10.0005}, {20, 10.0005}});
}

TEST(RunlineGeometry, ParallelLinesAlternateLeftAndRightOutward)
{
    const TRunlines lines = ParallelRunlines(Straight, 10, 25);
    // The count is trunc(25 / 10) = 2 per side, emitted as +10, -10, +20, -20.
    ASSERT_EQ(lines.Lines.size(), 4u);
    const double y[] = {10, -10, 20, -20};
    for (int i = 0; i < 4; ++i)
        ExpectLine(lines.Lines[i], {{0, y[i]}, {100, y[i]}});

    // At a corner the vertex moves along the bisecting normal by exactly the offset.
    const TRunlines corner = ParallelRunlines({{0, 0}, {100, 0}, {100, 100}}, 10, 10);
    ASSERT_EQ(corner.Lines.size(), 2u);
    // The normals (0,1) and (-1,0) bisect to (-1,1)/√2. Times 10 this moves (100,0) by (-7.071,
    // 7.071).
    ExpectLine(corner.Lines[0], {{0, 10}, {92.929, 7.071}, {90, 100}});
    ExpectLine(corner.Lines[1], {{0, -10}, {107.071, -7.071}, {110, 100}});

    // A route that doubles back: the inner normals cancel and every line passes through that vertex.
    const TRunlines back = ParallelRunlines({{0, 0}, {50, 0}, {0, 0}}, 10, 20);
    ASSERT_EQ(back.Lines.size(), 4u);
    for (const auto& line : back.Lines)
        ExpectLine({line[1]}, {{50, 0}});

    // A length below one spacing gives a count of 0 and no lines on either side.
    EXPECT_TRUE(ParallelRunlines(Straight, 10, 9.99).Lines.empty());
}

TEST(RunlineGeometry, ParallelCountIsTheTruncatedExtendedQuotient)
{
    struct Case {
        double Length, Spacing;
        long double Count;
    };
    // 1 / 0.1 gives 9, not 10. The double 0.1 is slightly above one tenth, so the extended
    // quotient falls just under 10 and truncates; 30 / 0.1 gives 299 the same way.
    const Case cases[] = {{1, 0.1, 9}, {30, 0.1, 299}, {25, 10, 2}, {20, 10, 2}, {9.99, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParallelRunlineCount(c.Length, c.Spacing), c.Count) << c.Length << " / " << c.Spacing;
        EXPECT_EQ(ParallelRunlines(Straight, c.Spacing, c.Length).Lines.size(), static_cast<std::size_t>(2 * c.Count));
    }
    const TRunlines first = ParallelRunlines(Straight, 0.1, 1);
    // The last line is the ninth on the right: offset -9 × 0.1.
    ExpectLine(first.Lines.back(), {{0, -0.9}, {100, -0.9}});
}

TEST(RunlineGeometry, OneGenerationStopsAtTheLimit)
{
    // Spacing 0.001 over 100 would need about 100001 lines. Generation stops at MaxRunlines and
    // sets Capped.
    const TRunlines across = PerpendicularRunlines(Straight, 0.001, 100);
    EXPECT_EQ(across.Lines.size(), MaxRunlines);
    EXPECT_TRUE(across.Capped);
    const TRunlines beside = ParallelRunlines(Straight, 0.001, 1e300);
    EXPECT_EQ(beside.Lines.size(), MaxRunlines);
    EXPECT_TRUE(beside.Capped);
    // Exactly at the limit is not cut short.
    EXPECT_FALSE(ParallelRunlines(Straight, 1, 5000).Capped);
    EXPECT_EQ(ParallelRunlines(Straight, 1, 5000).Lines.size(), MaxRunlines);
    // A spacing too small to move d on still ends.
    EXPECT_EQ(PerpendicularRunlines({{1e9, 0}, {1e9 + 100, 0}}, 1e-300, 1).Lines.size(), MaxRunlines);
}

class RunlineWindow : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        // Taken after Start, once the main window and its canvas exist.
        Canvas = FNav->fcad;
        fRunline1->Show();
    }

    std::vector<TPointPairVector> RunlineShapes() const
    {
        std::vector<TPointPairVector> result;
        const int layer = Canvas->LayerFindByName("Quarex_Runlines");
        for (const auto& shape : Canvas->Shapes) {
            if (shape->LayerId != layer)
                continue;
            auto* polyline = dynamic_cast<TQPolyline*>(shape.get());
            EXPECT_NE(polyline, nullptr);
            EXPECT_EQ(polyline->Kind, 5);
            TPointPairVector points;
            for (int i = 0; i < static_cast<int>(polyline->Points.size()); ++i)
                points.emplace_back(polyline->GetPointX(i), polyline->GetPointY(i));
            result.push_back(points);
        }
        return result;
    }

    // Rereads the whole file on each call, so every check sees the entries written up to that
    // point.
    std::string EventsLog() const { return ReadBytes(std::string(EventsLogFileName().c_str())); }

    TQuarexCanvas* Canvas = nullptr;
};

TEST_F(RunlineWindow, DrawRouteThenHandOverGeneratesOnTheRunlineLayer)
{
    fRunline1->bDrawRoute->Click();
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "Drawing... (right-click to finish)");
    // Drawing puts the canvas in tool mode 5 on the route layer, for one use only since
    // KeepToolMode is false.
    EXPECT_EQ(Canvas->ToolMode, 5);
    EXPECT_FALSE(Canvas->KeepToolMode);
    EXPECT_EQ(Canvas->CurrentLayer, Canvas->LayerFindByName("Quarex_Route"));

    // A single point is refused: the status turns red and no lines are generated.
    fRunline1->SetRoute({{0, 0}});
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "Need at least 2 points");
    EXPECT_EQ(static_cast<TColor>(fRunline1->lRouteStatus->Font->Color), clRed);
    EXPECT_TRUE(RunlineShapes().empty());

    fRunline1->SetRoute(Straight);
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "Route: 2 points");
    EXPECT_EQ(static_cast<TColor>(fRunline1->lRouteStatus->Font->Color), clGreen);
    const auto shapes = RunlineShapes();
    // The route shape plus 11 perpendicular lines at the defaults, spacing 10 and length 100.
    ASSERT_EQ(shapes.size(), 12u);
    ExpectLine(shapes[0], Straight);
    ExpectLine(shapes[11], {{100, 100}, {100, -100}});
    EXPECT_EQ(fRunline1->RunlineLayer, Canvas->LayerFindByName("Quarex_Runlines"));
    EXPECT_NE(EventsLog().find("Runlines generated - Spacing: 10, Length: 100"), std::string::npos);
    SaveWindowShot(fRunline1, "runlines");
}

TEST_F(RunlineWindow, EditsAndLineTypeRegenerateOnlyWithARoute)
{
    // With no route yet, edits and a type change generate nothing and log nothing.
    fRunline1->eSpacing->Text = "5";
    fRunline1->rbParallel->Checked = true;
    EXPECT_TRUE(RunlineShapes().empty());
    EXPECT_EQ(EventsLog().find("Runlines generated"), std::string::npos);

    fRunline1->SetRoute(Straight);
    EXPECT_EQ(RunlineShapes().size(), 1u + 2 * 20);  // parallel, length 100 / spacing 5
    fRunline1->eSpacing->Text = "";
    // Empty spacing text generates as spacing 10 (2 × 10 lines), yet the log records the text as
    // typed.
    EXPECT_EQ(RunlineShapes().size(), 1u + 2 * 10);
    EXPECT_NE(EventsLog().find("Runlines generated - Spacing: , Length: 100"), std::string::npos);
    fRunline1->eLength->Text = "25";
    fRunline1->rbPerpendicular->Checked = true;
    EXPECT_EQ(RunlineShapes().size(), 12u);
    ExpectLine(RunlineShapes()[1], {{0, 25}, {0, -25}});

    // Nothing of this reached the settings file: only Generate writes it.
    EXPECT_FALSE(Ini().SectionExists("RUNLINE"));
    // Generate stores the edit texts as they stand, so Spacing is written empty.
    fRunline1->bGenerate->Click();
    EXPECT_EQ(Ini().ReadString("RUNLINE", "Spacing", "?"), "");
    EXPECT_EQ(Ini().ReadString("RUNLINE", "Length", "?"), "25");
    EXPECT_EQ(Ini().ReadString("RUNLINE", "Perpendicular", "?"), "1");
}

TEST_F(RunlineWindow, ClearKeepsTheRouteAndGenerateThenAsksForOne)
{
    fRunline1->bDrawRoute->Click();
    // A route shape on the route layer; Clear removes only runline shapes and leaves this one.
    Canvas->DrawPolyline(Straight, Canvas->CurrentLayer, false);
    fRunline1->SetRoute(Straight);
    fRunline1->bClear->Click();
    EXPECT_TRUE(RunlineShapes().empty());
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "No route drawn");
    const int route = Canvas->LayerFindByName("Quarex_Route");
    int onRoute = 0;
    for (const auto& shape : Canvas->Shapes)
        onRoute += shape->LayerId == route;
    EXPECT_EQ(onRoute, 1);

    // The queued OK answers the message box that Generate raises when no route is set.
    Answerer::QueueAnswer({mrOk});
    fRunline1->bGenerate->Click();
    EXPECT_EQ(Answerer::Requests().back().Text, "Please draw a route first.");
    EXPECT_TRUE(RunlineShapes().empty());
    EXPECT_FALSE(Ini().SectionExists("RUNLINE"));
}

TEST_F(RunlineWindow, StoredSettingsAreReadAtCreation)
{
    fRunline1->SetRoute(Straight);
    fRunline1->eSpacing->Text = "2.5";
    fRunline1->rbParallel->Checked = true;
    fRunline1->bGenerate->Click();
    // The forms are freed and recreated: the edits come back from RUNLINE, but the route does not.
    FreeForms();
    Start();
    EXPECT_EQ(fRunline1->eSpacing->Text, "2.5");
    EXPECT_EQ(fRunline1->eLength->Text, "100");
    EXPECT_TRUE(fRunline1->rbParallel->Checked);
    EXPECT_FALSE(fRunline1->rbPerpendicular->Checked);
    EXPECT_FALSE(fRunline1->RouteValid);
}

TEST_F(RunlineWindow, ATinySpacingStopsAtTheLimitAndSaysSo)
{
    fRunline1->SetRoute(Straight);
    fRunline1->eSpacing->Text = "0.001";
    // The route shape plus MaxRunlines lines, with the cap reported in the status.
    EXPECT_EQ(RunlineShapes().size(), MaxRunlines + 1);
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "Route: 2 points, stopped at 10000 lines");
    fRunline1->eSpacing->Text = "1";
    // The route plus 101 lines at spacing 1; the cap note disappears from the status.
    EXPECT_EQ(RunlineShapes().size(), 102u);
    EXPECT_EQ(fRunline1->lRouteStatus->Caption, "Route: 2 points");
}

}  // namespace
