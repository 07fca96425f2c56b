#pragma once
// The window "SVP Profile Graph - Drag Points or Lasso Select": the graph editor of the averaged sound
// velocity bins, shown by the sound velocity window. The bins are drawn as a profile (sound velocity across,
// depth downwards) beside a grid of the same points; a point is dragged sideways to change its sound
// velocity, a lasso selects spikes to delete, the wheel zooms about the mouse.
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

class TStrings;

// One averaged bin.
struct TSVPPoint {
    int Depth = 0;   // whole metres
    double SV = 0;   // m/s
    int Hits = 0;    // samples of the bin
    bool Selected = false;
};

class TfSVPGraph : public TForm {
public:
    explicit TfSVPGraph(TComponent* AOwner);

    TPaintBox* PaintBox1;
    TSplitter* Splitter1;
    TPanel* PanelGrid;
    TStringGrid* StringGrid1;
    TButton* bAddRow;
    TButton* bDeleteRow;
    TPanel* Panel1;
    TLabel* Label1;
    TButton* bDeleteSelected;
    TButton* bSaveAndClose;
    TButton* bCancel;

    std::vector<TSVPPoint> ProfilePoints; // in the order of the lines they came from, the profile's order
    std::vector<TPoint> Lasso;            // paint-box pixels
    bool LassoActive = false;
    bool Dragging = false;
    int DragIndex = -1;
    double ViewMinSV = 1600;
    double ViewMaxSV = 1300;
    double ViewMinDepth = 10000;
    double ViewMaxDepth = 0;
    bool Modified = false;
    // The deepest bin of the memo last loaded (its line count less one): a bin is written back on the line of
    // its depth, so depths beyond it, or taken twice, are left out.
    int MaxDepth = -1;

    // Replaces the points by those read from the averaged memo's lines ("depth,sv[,hits]", empty bins
    // skipped), fits the view, fills the grid and repaints.
    void LoadPoints(const TStrings& lines);
    // Writes the points back as the averaged memo: one line per metre down to MaxDepth, line d holding the
    // point of depth d ("d,sv,hits", sv with 2 decimals) or nothing when no point has that depth.
    void SavePoints(TStrings& lines) const;
    void AutoScale();
    void FillGrid();
    // Rebuilds the points from the grid rows; rows that do not read stay in the grid only.
    void GridToPoints();

    int SVToX(double sv) const;
    int DepthToY(double depth) const;
    double XToSV(int x) const;
    double YToDepth(int y) const;
    // The first point whose marker centre lies less than 8 pixels away in x and in y; -1 for none.
    int HitTestPoint(int x, int y) const;
    bool PointInLasso(int x, int y) const;
    void SelectInLasso();
    // The graph as the paint box shows it, drawn on `canvas` at the paint box's size.
    void PaintTo(TCanvas* canvas) const;
    // The step of the sound velocity grid and labels: the smallest of 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50 ...
    // m/s whose labels stand at least 50 pixels apart on `pixels` showing `span` m/s.
    static double SpeedGridStep(double span, int pixels);

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void PaintBox1Paint(TObject* Sender);
    void PaintBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBox1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBox1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBox1DblClick(TObject* Sender);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void StringGrid1Click(TObject* Sender);
    void bAddRowClick(TObject* Sender);
    void bDeleteRowClick(TObject* Sender);
    void bDeleteSelectedClick(TObject* Sender);
    void bSaveAndCloseClick(TObject* Sender);
    void bCancelClick(TObject* Sender);

private:
    void ShowSelectedCount(int count);
    std::vector<int> FPointRows; // the grid row each point was read from or written to
};

extern TfSVPGraph* fSVPGraph;
