/*
 * Edits one profile's averaged depth bins in a plot and a grid that are kept in step. LoadPoints
 * reads the bin lines into ProfilePoints, fits the view and fills the grid. Drags, the lasso,
 * deletes and grid edits change ProfilePoints and set Modified. SavePoints writes each point on
 * the line whose index is its depth, leaving other lines empty. FPointRows ties each point to its
 * grid row. The view edges map velocities and depths to pixels inside fixed margins. Save && Close
 * reads the grid back before ending the modal showing, so typed cells count.
 */
#include "survey/uSVPGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "canvas/WorldTransform.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "surveycore/SoundVelocityProfile.h"

TfSVPGraph* fSVPGraph = nullptr;

namespace {

// The plot area is the paint box less these margins (pixels).
constexpr int MarginLeft = 60;
constexpr int MarginRight = 20;
constexpr int MarginTop = 20;
constexpr int MarginBottom = 40;

// A drag keeps the sound velocity within this range (m/s, inclusive).
constexpr double MinDragSV = 1300;
constexpr double MaxDragSV = 1700;

// The view an empty profile shows, and where fitting starts.
constexpr double StartMinSV = 1600;
// The minimum starts above the maximum. The fitted edges come from the points alone whenever every
// velocity lies within 1300–1600 m/s and every depth within 0–10000 m.
constexpr double StartMaxSV = 1300;
constexpr double StartMinDepth = 10000;
constexpr double StartMaxDepth = 0;

// A wheel step never narrows a span below this (m/s or m).
constexpr double MinZoomSpan = 5;

// Fixed-point text in the program's FormatSettings. Fixed(1500, 2) gives "1500.00" when the
// decimal separator is a point.
String Fixed(double value, int decimals)
{
    return FloatToStrF(value, ffFixed, 18, decimals, FormatSettings);
}

// The new view edges of one axis, zoomed by `factor` about `at` so that it keeps its relative place; the
// axis stays as it is when its span is 0 (all points at one depth).
void ZoomAxis(double& low, double& high, double at, double factor)
{
    const double span = high - low;
    if (span == 0 || !std::isfinite(span))
        return;
    // For example, with edges 1400 and 1500, at = 1450 and factor 0.9: the span 100 becomes 90 and
    // f = 0.5, so the new edges are 1405 and 1495. The value under the cursor keeps its pixel.
    const double zoomed = std::max(span * factor, MinZoomSpan);
    const double f = (at - low) / span;
    low = at - f * zoomed;
    high = at + (1 - f) * zoomed;
}

} // namespace

TfSVPGraph::TfSVPGraph(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fSVPGraph";
    Caption = "SVP Profile Graph - Drag Points or Lasso Select";
    Position = poScreenCenter;
    ClientWidth = 900;
    ClientHeight = 550;

    Panel1 = new TPanel(this);
    Panel1->Parent = this;
    Panel1->Height = 50;
    Panel1->Align = alBottom;
    Label1 = PlaceLabel(Panel1, "Drag points to edit SV, or draw lasso to select spikes", 10, 17);
    bDeleteSelected = PlaceButton(Panel1, "Delete Selected (0)", 560, 12, 130);
    bDeleteSelected->Enabled = false;
    bSaveAndClose = PlaceButton(Panel1, "Save && Close", 700, 12, 95);
    bCancel = PlaceButton(Panel1, "Cancel", 805, 12, 85);
    // Escape cancels from anywhere; Enter is left to the grid's cell edit and the focused button, never a
    // default that would close the window over a typed cell.
    bCancel->Cancel = true;

    PanelGrid = new TPanel(this);
    PanelGrid->Parent = this;
    PanelGrid->Width = 195;
    PanelGrid->Align = alRight;
    PanelGrid->BevelOuter = bvNone;
    auto* gridButtons = new TPanel(PanelGrid);
    gridButtons->Parent = PanelGrid;
    gridButtons->Height = 40;
    gridButtons->Align = alBottom;
    gridButtons->BevelOuter = bvNone;
    bAddRow = Place<TButton>(gridButtons, 0, 0, 97, 40);
    bAddRow->Caption = "Add Row";
    bDeleteRow = Place<TButton>(gridButtons, 98, 0, 97, 40);
    bDeleteRow->Caption = "Delete Row";
    StringGrid1 = new TStringGrid(PanelGrid);
    StringGrid1->Parent = PanelGrid;
    StringGrid1->Align = alClient;
    StringGrid1->ColCount = 3;
    StringGrid1->RowCount = 2;
    StringGrid1->FixedRows = 1;
    StringGrid1->FixedCols = 0;
    StringGrid1->DefaultColWidth = 60;
    // Typed cells reach ProfilePoints only through GridToPoints, which Add Row, Delete Row and
    // Save && Close call.
    StringGrid1->Options = StringGrid1->Options.Get() << goEditing << goRangeSelect;

    Splitter1 = new TSplitter(this);
    Splitter1->Parent = this;
    Splitter1->Width = 5;
    // Placed just left of the grid panel before aligning, the splitter docks between the plot and
    // the grid.
    Splitter1->Left = PanelGrid->Left - 5;
    Splitter1->Align = alRight;

    PaintBox1 = new TPaintBox(this);
    PaintBox1->Parent = this;
    PaintBox1->Align = alClient;

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    PaintBox1->OnPaint = [this](TObject* s) { PaintBox1Paint(s); };
    PaintBox1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBox1MouseDown(s, b, sh, x, y);
    };
    PaintBox1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBox1MouseMove(s, sh, x, y); };
    PaintBox1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBox1MouseUp(s, b, sh, x, y);
    };
    StringGrid1->OnClick = [this](TObject* s) { StringGrid1Click(s); };
    bAddRow->OnClick = [this](TObject* s) { bAddRowClick(s); };
    bDeleteRow->OnClick = [this](TObject* s) { bDeleteRowClick(s); };
    bDeleteSelected->OnClick = [this](TObject* s) { bDeleteSelectedClick(s); };
    bSaveAndClose->OnClick = [this](TObject* s) { bSaveAndCloseClick(s); };
    bCancel->OnClick = [this](TObject* s) { bCancelClick(s); };
}

// Qt paints every widget through a back buffer, so the window is double-buffered already.
void TfSVPGraph::FormCreate(TObject*)
{
    StringGrid1->Cells[0][0] = "Depth (m)";
    StringGrid1->Cells[1][0] = "SV (m/s)";
    StringGrid1->Cells[2][0] = "Hits";
    // The wheel is taken on the whole window; FormMouseWheel maps its screen point into the paint
    // box.
    OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
        FormMouseWheel(s, sh, delta, at, handled);
    };
    PaintBox1->OnDblClick = [this](TObject* s) { PaintBox1DblClick(s); };
}

void TfSVPGraph::FormResize(TObject*)
{
    PaintBox1->Invalidate();
}

// ---- Points ----------------------------------------------------------------------------------------

void TfSVPGraph::LoadPoints(const TStrings& lines)
{
    ProfilePoints.clear();
    ViewMinSV = StartMinSV;
    ViewMaxSV = StartMaxSV;
    ViewMinDepth = StartMinDepth;
    ViewMaxDepth = StartMaxDepth;
    // MaxDepth is the last line index, so SavePoints writes back as many lines as were loaded.
    MaxDepth = lines.Count() - 1;
    for (int i = 0; i < lines.Count(); ++i) {
        TSVPPoint point;
        // Hits starts at 1 and keeps that value wherever ReadBinLine leaves it. A result below 2
        // is skipped as an empty bin.
        point.Hits = 1;
        if (ReadBinLine(lines[i], point.Depth, point.SV, point.Hits) < 2)
            continue; // an empty bin
        ProfilePoints.push_back(point);
    }
    AutoScale();
    FillGrid();
    PaintBox1->Invalidate();
}

void TfSVPGraph::SavePoints(TStrings& lines) const
{
    // With no lines loaded, MaxDepth is -1, which gives no bins. For each depth the first point
    // wins. Points outside 0..MaxDepth and later points of the same depth are left out.
    std::vector<String> bins(static_cast<size_t>(std::max(MaxDepth + 1, 0)));
    for (const TSVPPoint& p : ProfilePoints)
        if (p.Depth >= 0 && p.Depth <= MaxDepth && bins[static_cast<size_t>(p.Depth)].empty())
            bins[static_cast<size_t>(p.Depth)] = BinLine(p.Depth, p.SV, p.Hits);
    // The lines are rewritten between BeginUpdate and EndUpdate, so their owner is updated once
    // instead of once per line.
    lines.BeginUpdate();
    lines.Clear();
    for (const String& bin : bins)
        lines.Add(bin);
    lines.EndUpdate();
}

void TfSVPGraph::AutoScale()
{
    if (ProfilePoints.empty())
        return;
    ViewMinSV = StartMinSV;
    ViewMaxSV = StartMaxSV;
    ViewMinDepth = StartMinDepth;
    ViewMaxDepth = StartMaxDepth;
    for (const TSVPPoint& p : ProfilePoints) {
        ViewMinSV = std::min(ViewMinSV, p.SV);
        ViewMaxSV = std::max(ViewMaxSV, p.SV);
        ViewMinDepth = std::min(ViewMinDepth, double(p.Depth));
        ViewMaxDepth = std::max(ViewMaxDepth, double(p.Depth));
    }
    // The velocity margin is 5 % of the span, and at least 0.5 m/s. A range of 1480 to 1520
    // becomes 1478 to 1522, and a single velocity gets ±0.5. The depth edges get no margin.
    const double margin = std::max(ViewMaxSV - ViewMinSV, 10.0) * 0.05;
    ViewMinSV -= margin;
    ViewMaxSV += margin;
}

// Row r shows point r - 1. Without points one empty row stays under the titles.
void TfSVPGraph::FillGrid()
{
    const int count = static_cast<int>(ProfilePoints.size());
    StringGrid1->RowCount = std::max(count, 1) + 1;
    for (int i = 0; i < count; ++i) {
        const TSVPPoint& p = ProfilePoints[static_cast<size_t>(i)];
        StringGrid1->Cells[0][i + 1] = IntToStr(p.Depth);
        StringGrid1->Cells[1][i + 1] = Fixed(p.SV, 2);
        StringGrid1->Cells[2][i + 1] = IntToStr(p.Hits);
    }
    if (count == 0)
        for (int c = 0; c < 3; ++c)
            StringGrid1->Cells[c][1] = "";
    // Here point i sits on row i + 1. GridToPoints instead records the real row of each accepted
    // point and skips the rows it rejects.
    FPointRows.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        FPointRows[static_cast<size_t>(i)] = i + 1;
}

void TfSVPGraph::GridToPoints()
{
    ProfilePoints.clear();
    FPointRows.clear();
    // taken marks depths already used, so a second row with the same depth is skipped like an
    // unreadable one.
    std::vector<bool> taken(static_cast<size_t>(std::max(MaxDepth + 1, 0)), false);
    for (int r = 1; r < StringGrid1->RowCount; ++r) {
        TSVPPoint p;
        long double sv = 0;
        // A row needs an integer depth and a finite velocity in the program's FormatSettings. An
        // unreadable hits cell falls back to 1.
        if (!TryStrToInt(StringGrid1->Cells[0][r], p.Depth) ||
            !TryStrToFloat(StringGrid1->Cells[1][r], sv, FormatSettings) || !std::isfinite(static_cast<double>(sv)))
            continue;
        // Written back on the line of its depth: one point per line, within the memo.
        if (p.Depth < 0 || p.Depth > MaxDepth || taken[static_cast<size_t>(p.Depth)])
            continue;
        taken[static_cast<size_t>(p.Depth)] = true;
        p.SV = static_cast<double>(sv);
        if (!TryStrToInt(StringGrid1->Cells[2][r], p.Hits))
            p.Hits = 1;
        ProfilePoints.push_back(p);
        FPointRows.push_back(r);
    }
    AutoScale();
    Modified = true;
}

// ---- View ------------------------------------------------------------------------------------------

int TfSVPGraph::SVToX(double sv) const
{
    // Equal edges would divide by zero, so every velocity then maps to the left margin.
    if (ViewMaxSV == ViewMinSV)
        return MarginLeft;
    const int plot = PaintBox1->Width - MarginLeft - MarginRight;
    // For example, with a view of 1400 to 1500 and a box 380 wide, the plot is 300 pixels, and
    // 1450 maps to 60 + 150 = 210.
    return MarginLeft + ClampToPixel((sv - ViewMinSV) / (ViewMaxSV - ViewMinSV) * plot);
}

int TfSVPGraph::DepthToY(double depth) const
{
    if (ViewMaxDepth == ViewMinDepth)
        return MarginTop;
    const int plot = PaintBox1->Height - MarginTop - MarginBottom;
    // Depth grows downwards, with ViewMinDepth at the top margin.
    return MarginTop + ClampToPixel((depth - ViewMinDepth) / (ViewMaxDepth - ViewMinDepth) * plot);
}

double TfSVPGraph::XToSV(int x) const
{
    const int plot = PaintBox1->Width - MarginLeft - MarginRight;
    if (plot == 0)
        return ViewMinSV;
    // This is the inverse of SVToX. A pixel left of the margin gives a velocity below ViewMinSV.
    return ViewMinSV + (x - MarginLeft) * (ViewMaxSV - ViewMinSV) / plot;
}

double TfSVPGraph::YToDepth(int y) const
{
    const int plot = PaintBox1->Height - MarginTop - MarginBottom;
    if (plot == 0)
        return ViewMinDepth;
    return ViewMinDepth + (y - MarginTop) * (ViewMaxDepth - ViewMinDepth) / plot;
}

int TfSVPGraph::HitTestPoint(int x, int y) const
{
    for (size_t i = 0; i < ProfilePoints.size(); ++i) {
        // The differences are taken in 64 bits. The first point in ProfilePoints order that lies
        // within 7 pixels on both axes is returned.
        const int64_t dx = int64_t(SVToX(ProfilePoints[i].SV)) - x;
        const int64_t dy = int64_t(DepthToY(ProfilePoints[i].Depth)) - y;
        if (std::llabs(dx) < 8 && std::llabs(dy) < 8)
            return static_cast<int>(i);
    }
    return -1;
}

// Even-odd rule: a ray to the right crosses an odd number of edges. The crossing abscissa is cut towards
// zero; its product is taken in 64 bits, since marker centres of a zoomed view lie far off the box.
bool TfSVPGraph::PointInLasso(int x, int y) const
{
    if (Lasso.size() < 3)
        return false;
    bool inside = false;
    // j trails i by one, so each pass checks the edge from Lasso[j] to Lasso[i]. The first pass
    // checks the closing edge from the last vertex back to the first.
    for (size_t i = 0, j = Lasso.size() - 1; i < Lasso.size(); j = i++) {
        const TPoint& a = Lasso[i];
        const TPoint& b = Lasso[j];
        // Edges that do not straddle the line at y are skipped. This also keeps horizontal edges,
        // whose ends share a Y, out of the division below.
        if ((a.Y > y) == (b.Y > y))
            continue;
        // For example, for an edge from (0,0) to (10,10) at y = 5, the crossing is 0 + 5·10/10 =
        // 5. An x of 3 lies left of it and flips inside.
        const int64_t crossing = a.X + (int64_t(y) - a.Y) * (int64_t(b.X) - a.X) / (int64_t(b.Y) - a.Y);
        if (x < crossing)
            inside = !inside;
    }
    return inside;
}

void TfSVPGraph::SelectInLasso()
{
    int count = 0;
    for (TSVPPoint& p : ProfilePoints) {
        // Every point's selection is replaced. Each point is tested at its marker's pixel in the
        // current view, so the same lasso can select other points after a zoom.
        p.Selected = PointInLasso(SVToX(p.SV), DepthToY(p.Depth));
        count += p.Selected ? 1 : 0;
    }
    ShowSelectedCount(count);
}

void TfSVPGraph::ShowSelectedCount(int count)
{
    bDeleteSelected->Caption = "Delete Selected (" + IntToStr(count) + ")";
    bDeleteSelected->Enabled = count > 0;
}

// ---- Mouse -----------------------------------------------------------------------------------------

void TfSVPGraph::PaintBox1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft)
        return;
    const int hit = HitTestPoint(X, Y);
    // A press on a marker starts a drag of that point. A press elsewhere starts a new lasso at the
    // press point.
    if (hit >= 0) {
        Dragging = true;
        DragIndex = hit;
        PaintBox1->Cursor = crSizeAll;
        return;
    }
    Lasso.assign(1, TPoint(X, Y));
    LassoActive = true;
}

void TfSVPGraph::PaintBox1MouseMove(TObject*, TShiftState, int X, int Y)
{
    if (Dragging && DragIndex >= 0 && DragIndex < static_cast<int>(ProfilePoints.size())) {
        const double sv = XToSV(X);
        // Only the velocity moves, and the depth stays. A cursor outside 1300–1700 m/s leaves the
        // point where it was. FillGrid keeps the grid in step, so Save && Close, which reads the
        // grid back, keeps the drag.
        if (sv >= MinDragSV && sv <= MaxDragSV) {
            ProfilePoints[static_cast<size_t>(DragIndex)].SV = sv;
            FillGrid();
            Modified = true;
            PaintBox1->Invalidate();
        }
    } else if (LassoActive) {
        const TPoint& last = Lasso.back();
        // A vertex is added only after more than 3 pixels of movement on either axis.
        if (std::abs(X - last.X) > 3 || std::abs(Y - last.Y) > 3) {
            Lasso.emplace_back(X, Y);
            PaintBox1->Invalidate();
        }
    } else {
        PaintBox1->Cursor = HitTestPoint(X, Y) >= 0 ? crHandPoint : crDefault;
    }
    // The readout shows the velocity and depth under the cursor in every mode, including outside
    // the plot margins.
    Label1->Caption = "SV: " + Fixed(XToSV(X), 1) + " m/s  Depth: " + Fixed(YToDepth(Y), 1) +
                      " m  (Drag point to edit SV)";
}

void TfSVPGraph::PaintBox1MouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft)
        return;
    if (Dragging) {
        Dragging = false;
        DragIndex = -1;
        PaintBox1->Cursor = crDefault;
        // The view is refitted only when the drag ends, so the axes do not shift under the cursor
        // during the drag.
        AutoScale();
        PaintBox1->Invalidate();
    } else if (LassoActive) {
        LassoActive = false;
        // A lasso of fewer than three vertices, as from a plain click, changes no selection. Lasso
        // keeps its vertices until the next press or Delete Selected.
        if (Lasso.size() >= 3)
            SelectInLasso();
        PaintBox1->Invalidate();
    }
}

void TfSVPGraph::PaintBox1DblClick(TObject*)
{
    AutoScale();
    PaintBox1->Invalidate();
}

void TfSVPGraph::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint MousePos, bool& Handled)
{
    const TPoint at = PaintBox1->ScreenToClient(MousePos);
    const double sv = XToSV(at.X);
    const double depth = YToDepth(at.Y);
    // Wheel forward narrows both axes to 90 % about the cursor; wheel backward widens them to 110
    // %.
    const double factor = WheelDelta > 0 ? 0.9 : 1.1;
    ZoomAxis(ViewMinSV, ViewMaxSV, sv, factor);
    ZoomAxis(ViewMinDepth, ViewMaxDepth, depth, factor);
    PaintBox1->Invalidate();
    Handled = true;
}

// ---- Grid and buttons ------------------------------------------------------------------------------

void TfSVPGraph::StringGrid1Click(TObject*)
{
    const auto row = std::find(FPointRows.begin(), FPointRows.end(), StringGrid1->Row.Get());
    // A row holding no accepted point, such as one rejected by GridToPoints, selects nothing.
    // Otherwise that row's point becomes the only selected one.
    if (row == FPointRows.end())
        return;
    const size_t index = static_cast<size_t>(row - FPointRows.begin());
    for (size_t i = 0; i < ProfilePoints.size(); ++i)
        ProfilePoints[i].Selected = i == index;
    PaintBox1->Invalidate();
}

void TfSVPGraph::bAddRowClick(TObject*)
{
    String depth = "0";
    String sv = Fixed(1500, 2);
    if (!ProfilePoints.empty()) {
        // A new row follows the last point in list order: one metre deeper, at the same velocity.
        // With no points it starts at depth 0 and 1500 m/s. A typed row gets 0 hits.
        depth = IntToStr(ProfilePoints.back().Depth + 1);
        sv = Fixed(ProfilePoints.back().SV, 2);
    }
    // The empty row a grid without points shows is taken first.
    const bool emptyGrid = StringGrid1->RowCount == 2 && StringGrid1->Cells[0][1].empty() &&
                           StringGrid1->Cells[1][1].empty() && StringGrid1->Cells[2][1].empty();
    if (!emptyGrid)
        StringGrid1->RowCount = StringGrid1->RowCount + 1;
    const int row = StringGrid1->RowCount - 1;
    StringGrid1->Cells[0][row] = depth;
    StringGrid1->Cells[1][row] = sv;
    StringGrid1->Cells[2][row] = "0";
    GridToPoints();
    PaintBox1->Invalidate();
}

void TfSVPGraph::bDeleteRowClick(TObject*)
{
    const int row = StringGrid1->Row;
    const int rows = StringGrid1->RowCount;
    // Lower rows shift up over the removed one. The last data row is never removed, so one row
    // always stays under the titles.
    if (row >= 1 && row < rows && rows > 2) {
        for (int r = row; r + 1 < rows; ++r)
            for (int c = 0; c < 3; ++c)
                StringGrid1->Cells[c][r] = StringGrid1->Cells[c][r + 1];
        StringGrid1->RowCount = rows - 1;
    }
    GridToPoints();
    PaintBox1->Invalidate();
}

void TfSVPGraph::bDeleteSelectedClick(TObject*)
{
    // Every selected point is removed, and FillGrid then renumbers the grid rows and FPointRows.
    std::erase_if(ProfilePoints, [](const TSVPPoint& p) { return p.Selected; });
    Modified = true;
    Lasso.clear();
    ShowSelectedCount(0);
    FillGrid();
    AutoScale();
    PaintBox1->Invalidate();
}

void TfSVPGraph::bSaveAndCloseClick(TObject*)
{
    // The grid is read back first, so typed cells become points. A row with an unreadable depth or
    // velocity, or a repeated or out-of-range depth, is dropped.
    GridToPoints();
    ModalResult = mrOk;
}

void TfSVPGraph::bCancelClick(TObject*)
{
    ModalResult = mrCancel;
}
