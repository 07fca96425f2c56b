// The sound velocity graph editor on a fixed-size paint box, driven by its mouse, wheel, grid and buttons:
// the view, drags, lassos, grid rows, the write-back through the sound velocity window and the painting.
#include <functional>
#include <memory>

#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

#include "platform/vcl/RecordingCanvas.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UserInput.h"
#include "surveycore/SoundVelocityProfile.h"

using survey_test::SaveWindowShot;

namespace {

// Plot area of the 480 x 360 paint box: x 60 to 460 (400 pixels), y 20 to 320 (300 pixels).
constexpr int BoxWidth = 480;
constexpr int BoxHeight = 360;

class SVPGraph : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Graph = std::make_unique<TfSVPGraph>(nullptr);
        Graph->FormCreate(Graph.get());
        Graph->PaintBox1->Align = alNone;
        Graph->PaintBox1->SetBounds(0, 0, BoxWidth, BoxHeight);
    }

    void TearDown() override
    {
        Graph.reset();
        VelmoraTest::TearDown();
    }

    void Load(std::initializer_list<const char*> lines)
    {
        TStringList list;
        for (const char* line : lines)
            list.Add(line);
        Graph->LoadPoints(list);
    }

    std::vector<String> Saved() const
    {
        TStringList list;
        Graph->SavePoints(list);
        std::vector<String> lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.push_back(list[i]);
        return lines;
    }

    String Cell(int c, int r) const { return Graph->StringGrid1->Cells[c][r]; }
    TPoint Marker(size_t i) const
    {
        const TSVPPoint& p = Graph->ProfilePoints[i];
        return {Graph->SVToX(p.SV), Graph->DepthToY(p.Depth)};
    }
    void Down(int x, int y) { Graph->PaintBox1MouseDown(Graph->PaintBox1, mbLeft, {}, x, y); }
    void Move(int x, int y) { Graph->PaintBox1MouseMove(Graph->PaintBox1, {}, x, y); }
    void Up(int x, int y) { Graph->PaintBox1MouseUp(Graph->PaintBox1, mbLeft, {}, x, y); }
    void Wheel(int delta, TPoint at)
    {
        bool handled = false;
        Graph->FormMouseWheel(Graph.get(), {}, delta, Graph->PaintBox1->ClientToScreen(at), handled);
        EXPECT_TRUE(handled);
    }

    std::unique_ptr<TfSVPGraph> Graph;
};

TEST_F(SVPGraph, LoadingSkipsEmptyBinsAndFitsTheView)
{
    Load({"0,1500.00,3", "", "2,1520.00,2", "7,1501.5"});
    ASSERT_EQ(Graph->ProfilePoints.size(), 3u);
    EXPECT_EQ(Graph->ProfilePoints[1].Depth, 2);
    EXPECT_EQ(Graph->ProfilePoints[2].Hits, 1); // no hits field
    EXPECT_EQ(Graph->StringGrid1->RowCount, 4);
    EXPECT_EQ(Cell(0, 0), "Depth (m)");
    EXPECT_EQ(Cell(1, 2), "1520.00");
    EXPECT_EQ(Cell(2, 1), "3");

    struct Case {
        std::initializer_list<const char*> Lines;
        double MinSV, MaxSV;
    };
    const Case cases[] = {
        {{"0,1500.00,1", "1,1500.00,1"}, 1499.5, 1500.5},
        {{"0,1450.00,1", "1,1550.00,1"}, 1445, 1555},
        {{"0,1650.00,1", "1,1650.00,1"}, 1597.5, 1652.5}, // the lower end before the margin is never above 1600
    };
    for (const Case& c : cases) {
        Load(c.Lines);
        EXPECT_NEAR(Graph->ViewMinSV, c.MinSV, 1e-9);
        EXPECT_NEAR(Graph->ViewMaxSV, c.MaxSV, 1e-9);
        EXPECT_EQ(Graph->ViewMinDepth, 0);
        EXPECT_EQ(Graph->ViewMaxDepth, 1);
    }
}

TEST_F(SVPGraph, DepthGridStepFollowsTheSpan)
{
    struct Case {
        const char* Deepest;
        size_t Lines;
    };
    const Case cases[] = {{"200,1500.00,1", 21}, {"201,1500.00,1", 5}, {"501,1500.00,1", 6}};
    for (const Case& c : cases) {
        Load({"0,1500.00,1", c.Deepest});
        TRecordingCanvas canvas;
        Graph->PaintTo(&canvas);
        size_t depthLines = 0;
        for (const TCanvasCall& call : canvas.CallsOf("LineTo"))
            if (call.Pen.Style == psDot && call.Points[0].X == 60 && call.Points[1].X == BoxWidth - 20)
                ++depthLines;
        EXPECT_EQ(depthLines, c.Lines) << c.Deepest;
    }
}

TEST_F(SVPGraph, WheelZoomsAboutTheMouse)
{
    Load({"0,1500.00,1", "100,1500.00,1"});
    const TPoint middle{260, 170};
    const double depthUnderMouse = Graph->YToDepth(middle.Y);
    Wheel(-120, middle);
    EXPECT_NEAR(Graph->ViewMaxDepth - Graph->ViewMinDepth, 110, 1e-9);
    Wheel(-120, middle);
    EXPECT_NEAR(Graph->ViewMaxDepth - Graph->ViewMinDepth, 121, 1e-9);
    EXPECT_NEAR(Graph->YToDepth(middle.Y), depthUnderMouse, 1e-9);
    for (int i = 0; i < 60; ++i)
        Wheel(120, middle);
    EXPECT_NEAR(Graph->ViewMaxDepth - Graph->ViewMinDepth, 5, 1e-9);
    EXPECT_NEAR(Graph->ViewMaxSV - Graph->ViewMinSV, 5, 1e-9);

    // All points at one depth: the depth axis has no span to scale and stays; the other one zooms.
    Load({"4,1490.00,1", "4,1510.00,1"});
    Wheel(120, middle);
    EXPECT_EQ(Graph->ViewMinDepth, 4);
    EXPECT_EQ(Graph->ViewMaxDepth, 4);
    EXPECT_NEAR(Graph->ViewMaxSV - Graph->ViewMinSV, 22 * 0.9, 1e-9);
}

TEST_F(SVPGraph, DragMovesSoundVelocityWithinItsRangeOnly)
{
    Load({"0,1300.00,1", "5,1500.00,1", "10,1700.00,1"});
    const TPoint start = Marker(1);
    // Seven pixels off the marker centre still takes the point; eight starts a lasso.
    Down(start.X + 8, start.Y + 8);
    EXPECT_FALSE(Graph->Dragging);
    EXPECT_TRUE(Graph->LassoActive);
    Up(start.X + 8, start.Y + 8);
    Down(start.X + 7, start.Y + 7);
    ASSERT_TRUE(Graph->Dragging);
    EXPECT_EQ(Graph->DragIndex, 1);

    const int to1600 = Graph->SVToX(1600) + 1;
    Move(to1600, start.Y + 40);
    const double moved = Graph->ProfilePoints[1].SV;
    EXPECT_NEAR(moved, 1600, 1.2);
    EXPECT_EQ(Graph->ProfilePoints[1].Depth, 5); // the depth never follows the mouse
    EXPECT_EQ(Cell(1, 2), FloatToStrF(moved, ffFixed, 18, 2));
    EXPECT_TRUE(Graph->Modified);
    // Beyond 1700 m/s the point keeps its last value within range.
    int beyond = Graph->SVToX(1700);
    while (Graph->XToSV(beyond) <= 1700)
        ++beyond;
    Move(beyond, start.Y);
    EXPECT_EQ(Graph->ProfilePoints[1].SV, moved);
    Up(beyond, start.Y);
    EXPECT_FALSE(Graph->Dragging);
    EXPECT_EQ(Graph->DragIndex, -1);
}

TEST_F(SVPGraph, LassoSelectsAndDeletesSpikes)
{
    Load({"0,1500.00,1", "1,1501.00,1", "2,1560.00,1", "3,1502.00,1"});
    const TPoint spike = Marker(2);
    // A click with a short move makes two vertices: no selection changes.
    Down(spike.X + 20, spike.Y - 20);
    Move(spike.X + 20, spike.Y - 30);
    Up(spike.X + 20, spike.Y - 30);
    EXPECT_EQ(String(Graph->bDeleteSelected->Caption), "Delete Selected (0)");
    EXPECT_FALSE(Graph->bDeleteSelected->Enabled);

    Down(spike.X - 15, spike.Y - 15);
    Move(spike.X + 15, spike.Y - 15);
    Move(spike.X + 15, spike.Y + 15);
    Move(spike.X - 15, spike.Y + 15);
    Up(spike.X - 15, spike.Y + 15);
    EXPECT_FALSE(Graph->LassoActive);
    EXPECT_TRUE(Graph->ProfilePoints[2].Selected);
    EXPECT_FALSE(Graph->ProfilePoints[1].Selected);
    EXPECT_EQ(String(Graph->bDeleteSelected->Caption), "Delete Selected (1)");
    EXPECT_TRUE(Graph->bDeleteSelected->Enabled);

    Graph->bDeleteSelectedClick(Graph->bDeleteSelected);
    ASSERT_EQ(Graph->ProfilePoints.size(), 3u);
    EXPECT_EQ(Graph->ProfilePoints[2].Depth, 3);
    EXPECT_TRUE(Graph->Lasso.empty());
    EXPECT_FALSE(Graph->bDeleteSelected->Enabled);
    EXPECT_EQ(Graph->StringGrid1->RowCount, 4);
    EXPECT_NEAR(Graph->ViewMaxSV, 1502.5, 1e-9); // fitted again without the spike
}

TEST_F(SVPGraph, GridRowsRebuildThePoints)
{
    TStringList memo;
    for (int d = 0; d <= 160; ++d)
        memo.Add(d <= 150 ? BinLine(d, d == 150 ? 1512.34 : 1500, 1) : "");
    Graph->LoadPoints(memo);

    Graph->bAddRowClick(Graph->bAddRow);
    const int added = Graph->StringGrid1->RowCount - 1;
    EXPECT_EQ(Cell(0, added), "151");
    EXPECT_EQ(Cell(1, added), "1512.34");
    EXPECT_EQ(Cell(2, added), "0");
    EXPECT_EQ(Graph->ProfilePoints.back().Depth, 151);

    // A row that does not read stays in the grid but leaves the graph; so does a depth taken twice or one
    // beyond the memo's lines.
    Graph->StringGrid1->Cells[1][3] = "abc";
    Graph->StringGrid1->Cells[0][5] = "3";
    Graph->StringGrid1->Cells[0][6] = "161";
    Graph->bAddRowClick(Graph->bAddRow);
    EXPECT_EQ(Cell(1, 3), "abc");
    EXPECT_EQ(Graph->ProfilePoints.size(), 152u - 3u + 1u);
    for (const TSVPPoint& p : Graph->ProfilePoints)
        EXPECT_TRUE(p.Depth != 2 && p.Depth != 161) << p.Depth;

    // A click on a row selects its own point, whatever rows before it were left out.
    Graph->StringGrid1->Row = 8;
    Graph->StringGrid1Click(Graph->StringGrid1);
    int selected = 0;
    for (const TSVPPoint& p : Graph->ProfilePoints)
        if (p.Selected) {
            ++selected;
            EXPECT_EQ(p.Depth, 7);
        }
    EXPECT_EQ(selected, 1);

    // Delete Row moves the rows below up and never removes the last data row.
    const int rows = Graph->StringGrid1->RowCount;
    Graph->StringGrid1->Row = 1;
    Graph->bDeleteRowClick(Graph->bDeleteRow);
    EXPECT_EQ(Graph->StringGrid1->RowCount, rows - 1);
    EXPECT_EQ(Cell(0, 1), "1");
    Load({"0,1500.00,1"});
    Graph->StringGrid1->Row = 1;
    Graph->bDeleteRowClick(Graph->bDeleteRow);
    EXPECT_EQ(Graph->StringGrid1->RowCount, 2);
    EXPECT_EQ(Cell(0, 1), "0");
}

// The write-back keeps line d for depth d, so the column step reads every untouched depth as before.
TEST_F(SVPGraph, WriteBackKeepsOneLinePerMetre)
{
    TStringList bins;
    for (const char* line : {"0,1500.00,1", "", "2,1510.00,2", "", "4,1520.00,1", "5,1521.00,1"})
        bins.Add(line);
    TStringList before;
    int bad = -1;
    ASSERT_EQ(BuildColumn(bins, before, 5, bad), TColumnResult::Done);

    Graph->LoadPoints(bins);
    const TPoint four = Marker(2);
    Down(four.X, four.Y);
    Move(Graph->SVToX(1530), four.Y);
    Up(Graph->SVToX(1530), four.Y);
    Graph->bSaveAndCloseClick(Graph->bSaveAndClose);
    EXPECT_EQ(Graph->ModalResult, mrOk);

    TStringList saved;
    Graph->SavePoints(saved);
    ASSERT_EQ(saved.Count(), 6);
    EXPECT_EQ(saved[1], "");
    EXPECT_EQ(saved[2], "2,1510.00,2");
    EXPECT_EQ(saved[3], "");
    EXPECT_EQ(saved[4].substr(0, 4), "4,15");
    EXPECT_NE(saved[4], "4,1520.00,1");
    EXPECT_EQ(saved[5], "5,1521.00,1");
    TStringList after;
    ASSERT_EQ(BuildColumn(saved, after, 5, bad), TColumnResult::Done);
    for (int d = 0; d <= 3; ++d)
        EXPECT_EQ(after[d], before[d]) << "depth " << d;
}

TEST_F(SVPGraph, SoundVelocityWindowWritesBackOnlyAfterSave)
{
    Start();
    fSVP->mSortedAveragedSV->Text = "0,1500.00,1\r\n\r\n2,1510.00,2\r\n";
    fSVP->mSVPColumn->Text = "1500.00\r\n";
    const String memo = fSVP->mSortedAveragedSV->Text;

    // The close box: Cancel, nothing written.
    Answerer::SetResponder([](const TDialogRequest& r) {
        if (r.Kind == TDialogKind::ModalForm)
            r.Form->Close();
        return TDialogAnswer(mrOk);
    });
    fSVP->bGraphClick(fSVP->bGraph);
    EXPECT_EQ(String(fSVP->mSortedAveragedSV->Text), memo);
    EXPECT_EQ(String(fSVP->mSVPColumn->Text), "1500.00\r\n");

    // Save && Close: the grid's points go back, line by depth, and the column is to be made again.
    Answerer::SetResponder([](const TDialogRequest& r) {
        if (r.Kind == TDialogKind::ModalForm) {
            auto* graph = static_cast<TfSVPGraph*>(r.Form);
            graph->StringGrid1->Cells[1][2] = "1511.25";
            SaveWindowShot(graph, "svp-graph");
            graph->bSaveAndCloseClick(graph->bSaveAndClose);
        }
        return TDialogAnswer(mrOk);
    });
    fSVP->bGraphClick(fSVP->bGraph);
    EXPECT_EQ(String(fSVP->mSortedAveragedSV->Text), "0,1500.00,1\r\n\r\n2,1511.25,2\r\n");
    EXPECT_EQ(String(fSVP->mSVPColumn->Text), "");
    EXPECT_FALSE(fSVP->bSaveClose->Enabled);
    EXPECT_EQ(Answerer::Requests().back().Text, "Data updated. Please regenerate SVP Column.");
}

// Keys as a user presses them in the shown graph: Escape cancels from anywhere, but first ends a cell edit as
// a grid does; Enter ends a cell edit, keeping the typed value, and never closes the window from the grid.
TEST_F(SVPGraph, EscapeCancelsAndEnterKeepsTheTypedCell)
{
    Start();
    const String memo = "0,1500.00,1\r\n\r\n2,1510.00,2\r\n";
    // The SV cell of depth 2 given a new value, one key at a time, as typing into a grid starts its edit.
    auto typeCell = [](TfSVPGraph* g) {
        g->StringGrid1->Row = 2;
        g->StringGrid1->Col = 1;
        g->StringGrid1->SetFocus();
        for (const char* key : {"1", "5", "2", "2"})
            UserPresses(g->StringGrid1, key);
    };
    struct Step {
        std::function<void(TfSVPGraph*)> Act;
        const char* Keys;
        TModalResult After; // mrNone: the window stays open
    };
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        String Memo;
    } cases[] = {
        {"paint box", {{[](TfSVPGraph* g) { UserClicks(g->PaintBox1); }, "Esc", mrCancel}}, memo},
        {"grid", {{[](TfSVPGraph* g) { g->StringGrid1->SetFocus(); }, "Esc", mrCancel}}, memo},
        {"Save button", {{[](TfSVPGraph* g) { g->bSaveAndClose->SetFocus(); }, "Esc", mrCancel}}, memo},
        {"cell edit", {{typeCell, "Esc", mrNone}, {nullptr, "Esc", mrCancel}}, memo},
        {"typed cell, Cancel", {{typeCell, "Enter", mrNone}, {nullptr, "Esc", mrCancel}}, memo},
        {"typed cell, Save",
         {{typeCell, "Enter", mrNone}, {[](TfSVPGraph* g) { g->bSaveAndClose->SetFocus(); }, "Enter", mrOk}},
         "0,1500.00,1\r\n\r\n2,1522.00,2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fSVP->mSortedAveragedSV->Text = memo;
        Answerer::SetResponder([&](const TDialogRequest& r) {
            if (r.Kind != TDialogKind::ModalForm)
                return TDialogAnswer(mrOk);
            auto* graph = static_cast<TfSVPGraph*>(r.Form);
            for (const Step& step : c.Steps) {
                SCOPED_TRACE(step.Keys);
                // Between a user's keys the window draws what it was given and ends what a key started
                // (a grid's cell edit).
                Application->ProcessMessages();
                if (step.Act)
                    step.Act(graph);
                UserPresses(graph, step.Keys);
                Application->ProcessMessages();
                EXPECT_EQ(graph->ModalResult, step.After);
            }
            // Not closed by the keys: the script's own answer tells it apart from a Cancel.
            return TDialogAnswer(mrAbort);
        });
        fSVP->bGraphClick(fSVP->bGraph);
        EXPECT_EQ(String(fSVP->mSortedAveragedSV->Text), c.Memo);
    }
}

TEST_F(SVPGraph, PaintsMarkersByStateAndTheLasso)
{
    Load({"0,1500.00,1", "5,1510.00,1", "9,1505.00,1"});
    Graph->ProfilePoints[0].Selected = true;
    Graph->DragIndex = 1;
    Graph->Lasso = {{100, 100}, {140, 100}, {140, 140}};
    Graph->LassoActive = true;
    TRecordingCanvas canvas;
    Graph->PaintTo(&canvas);
    const auto markers = canvas.CallsOf("Ellipse");
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].Brush.Color, clRed);
    EXPECT_EQ(markers[0].Pen.Color, clMaroon);
    EXPECT_EQ(markers[1].Brush.Color, clLime);
    EXPECT_EQ(markers[2].Brush.Color, clBlue);
    EXPECT_EQ(markers[2].Pen.Color, clNavy);
    const TPoint centre = Marker(2);
    EXPECT_EQ(markers[2].Args, (std::vector<int>{centre.X - 4, centre.Y - 4, centre.X + 5, centre.Y + 5}));
    const auto lasso = canvas.CallsOf("Polyline");
    ASSERT_EQ(lasso.size(), 1u);
    EXPECT_EQ(lasso[0].Pen.Style, psDash);
    EXPECT_EQ(lasso[0].Points.size(), 4u); // closed while it is drawn
    Graph->LassoActive = false;
    TRecordingCanvas open;
    Graph->PaintTo(&open);
    EXPECT_EQ(open.CallsOf("Polyline")[0].Points.size(), 3u);
}

// The speed axis is labelled at a step that gives labels about every 50 pixels and more, whatever the span;
// bins that the averaging filled below the deepest sample (no hits) get no marker of a measurement.
TEST_F(SVPGraph, SpeedAxisLabelsAtAReadableStepAndFilledBinsAreNoMeasurements)
{
    const struct {
        const char* Top;
        const char* Bottom;
        std::vector<String> Labels;
    } cases[] = {
        {"0,1497.00,4", "1,1508.00,2", {"1498", "1500", "1502", "1504", "1506", "1508"}},
        {"0,1500.00,4", "1,1501.00,2", {"1499.5", "1500.0", "1500.5", "1501.0", "1501.5"}},
        {"0,1450.00,4", "1,1550.00,2", {"1460", "1480", "1500", "1520", "1540"}},
    };
    for (const auto& c : cases) {
        Load({c.Top, c.Bottom});
        TRecordingCanvas canvas;
        Graph->PaintTo(&canvas);
        std::vector<String> labels;
        for (const TCanvasCall& call : canvas.CallsOf("TextOut"))
            if (call.Args.size() >= 2 && call.Args[1] == BoxHeight - 35)
                labels.push_back(call.Text);
        EXPECT_EQ(labels, c.Labels) << c.Top << " " << c.Bottom;
    }
    EXPECT_EQ(TfSVPGraph::SpeedGridStep(11, 400), 2);
    EXPECT_EQ(TfSVPGraph::SpeedGridStep(0, 400), 0.1);

    Load({"0,1500.00,3", "1,1502.00,1", "2,1502.00,0", "3,1502.00,0"});
    TRecordingCanvas canvas;
    Graph->PaintTo(&canvas);
    EXPECT_EQ(canvas.CallsOf("Ellipse").size(), 2u);
    EXPECT_EQ(canvas.CallsOf("LineTo").back().Points[1], Marker(3)) << "the line still reaches the deepest bin";
}

} // namespace
