// The DXF preview's paint box: the labelled grid, the vertices of the preview lists, wheel zoom, middle-button
// pan and the double middle click that resets the view.
#include <cmath>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "transformcore/DxfPreview.h"
#include "transform/uGeoForm.h"

namespace {

// Enough grid lines for any paint box; a step lost in the rounding of huge coordinates stops sooner.
constexpr int MaxGridLines = 1000;
// Pixels between two grid labels side by side, so that their numbers do not run into one.
constexpr int LabelSpacing = 6;

// The grid step for a visible span: a power of ten giving about five to eight lines, doubled above eight.
double GridStep(double visible)
{
    double step = std::pow(10.0, std::floor(std::log10(visible / 5)));
    if (visible / step > 8)
        step *= 2;
    return step;
}

String WholeUnits(double value)
{
    const String text = FloatToStrF(std::round(value), ffFixed, 20, 0);
    return text == "-0" ? String("0") : text;
}

} // namespace

void TGeoForm::pbCADPaint(TObject*)
{
    TCanvas* canvas = pbCAD->Canvas;
    const int width = pbCAD->Width;
    const int height = pbCAD->Height;
    TCanvasLock lock(canvas);
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = clWhite;
    canvas->FillRect(TRect(0, 0, width, height));
    DrawCadGrid(canvas, width, height);
    DrawCadEntities(canvas, width, height);
}

void TGeoForm::DrawCadGrid(TCanvas* canvas, int W, int H)
{
    canvas->Pen->Color = RGB(232, 232, 232);
    canvas->Pen->Style = psDot;
    canvas->Pen->Width = 1;
    if (CadXList->Count() == 0) {
        for (int x = 0; x < W; x += 50) {
            canvas->MoveTo(x, 0);
            canvas->LineTo(x, H);
        }
        for (int y = 0; y < H; y += 50) {
            canvas->MoveTo(0, y);
            canvas->LineTo(W, y);
        }
        canvas->Pen->Style = psSolid;
        return;
    }
    const TCadView view(CadMinX, CadMaxX, CadMinY, CadMaxY, CadZoom, CadPanX, CadPanY, W, H);
    if (view.Scale > 0 && std::isfinite(view.Scale)) {
        const double halfW = W / (2 * view.Scale);
        const double halfH = H / (2 * view.Scale);
        const double xs = GridStep(W / view.Scale);
        const double ys = GridStep(H / view.Scale);
        canvas->Font->Size = 7;
        canvas->Font->Color = RGB(128, 128, 128);
        canvas->Brush->Style = bsSolid;
        canvas->Brush->Color = clWhite;
        // The easting labels in a row along the bottom, the northing labels in a column at the left above that
        // row: a label is drawn only whole inside the box and clear of the one drawn before it on its axis.
        const int rowTop = H - canvas->TextHeight("0") - 3;
        if (xs > 0 && std::isfinite(xs)) {
            int lines = 0;
            int lastRight = 1 - LabelSpacing;
            for (double x = std::floor((view.Cx - halfW) / xs) * xs; x <= view.Cx + halfW && lines < MaxGridLines;
                 ++lines) {
                const int px = view.Column(x);
                if (px >= 0 && px < W) {
                    canvas->MoveTo(px, 0);
                    canvas->LineTo(px, H);
                    const String label = WholeUnits(x);
                    const int left = px - canvas->TextWidth(label) / 2;
                    const int right = left + canvas->TextWidth(label);
                    if (left >= lastRight + LabelSpacing && right < W && rowTop >= 0) {
                        canvas->TextOut(left, rowTop, label);
                        lastRight = right;
                    }
                }
                const double next = x + xs;
                if (!(next > x))
                    break;
                x = next;
            }
        }
        if (ys > 0 && std::isfinite(ys)) {
            int lines = 0;
            // Northings grow upwards: each label stands above the one before it.
            int lastTop = rowTop;
            for (double y = std::floor((view.Cy - halfH) / ys) * ys; y <= view.Cy + halfH && lines < MaxGridLines;
                 ++lines) {
                const int py = view.Row(y);
                if (py >= 0 && py < H) {
                    canvas->MoveTo(0, py);
                    canvas->LineTo(W, py);
                    const String label = WholeUnits(y);
                    const int top = py - canvas->TextHeight(label) / 2;
                    const int bottom = top + canvas->TextHeight(label);
                    if (top > 0 && bottom <= lastTop - LabelSpacing / 2 && 2 + canvas->TextWidth(label) < W) {
                        canvas->TextOut(2, top, label);
                        lastTop = top;
                    }
                }
                const double next = y + ys;
                if (!(next > y))
                    break;
                y = next;
            }
        }
    }
    canvas->Pen->Style = psSolid;
    canvas->Pen->Color = RGB(128, 128, 128);
    canvas->MoveTo(0, 0);
    canvas->LineTo(W - 1, 0);
    canvas->LineTo(W - 1, H - 1);
    canvas->LineTo(0, H - 1);
    canvas->LineTo(0, 0);
}

void TGeoForm::DrawCadEntities(TCanvas* canvas, int W, int H)
{
    const int n = CadXList->Count();
    if (n == 0)
        return;
    const TCadView view(CadMinX, CadMaxX, CadMinY, CadMaxY, CadZoom, CadPanX, CadPanY, W, H);
    if (!(view.Scale > 0) || !std::isfinite(view.Scale))
        return;
    // Each row of a line or polygon draws from the pen position to its vertex in its own colour. Segments of
    // one colour in a row go out as one polyline, and a vertex on the pixel of the one before adds nothing:
    // the same picture, drawn in a fraction of the time for drawings of a million vertices.
    std::vector<TPoint> run;
    TColor runColor = clBlack;
    const auto flush = [&] {
        if (run.size() >= 2) {
            canvas->Pen->Color = runColor;
            canvas->Pen->Width = 2;
            canvas->Polyline(run);
        }
        if (!run.empty())
            canvas->MoveTo(run.back().X, run.back().Y);
        run.clear();
    };
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        const unsigned kind = CadKindList->Row(i);
        const bool line = kind == ckLine;
        if (!line && kind != ckPoint && kind != ckPolygon)
            continue;
        const TPoint at(view.Column(CadXList->Row(i)), view.Row(CadYList->Row(i)));
        if (kind == ckPoint) {
            flush();
            canvas->Pen->Color = clRed;
            canvas->Pen->Width = 1;
            canvas->Brush->Color = clRed;
            canvas->Brush->Style = bsSolid;
            canvas->Ellipse(at.X - 3, at.Y - 3, at.X + 3, at.Y + 3);
            continue;
        }
        const TColor color = line ? RGB(0, 0, 255) : RGB(0, 128, 0);
        const int number = CadIdList->Row(i);
        if (number != previous) {
            flush();
            previous = number;
            run.push_back(at);
            runColor = color;
            continue;
        }
        if (color != runColor) {
            const TPoint from = run.empty() ? canvas->PenPos : run.back();
            flush();
            run.push_back(from);
            runColor = color;
        } else if (run.empty()) {
            run.push_back(canvas->PenPos);
        }
        if (!(run.back() == at) || run.size() == 1)
            run.push_back(at);
    }
    flush();
    canvas->Pen->Width = 1;
}

void TGeoForm::ResetCadView()
{
    CadZoom = 1.0;
    CadPanX = CadPanY = 0;
    pbCAD->Invalidate();
}

void TGeoForm::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint MousePos, bool& Handled)
{
    const TPoint at = pbCAD->ScreenToClient(MousePos);
    if (at.X < 0 || at.X >= pbCAD->Width || at.Y < 0 || at.Y >= pbCAD->Height)
        return;
    CadZoom = WheelDelta > 0 ? CadZoom * 1.2 : CadZoom / 1.2;
    if (CadZoom < 0.1)
        CadZoom = 0.1;
    if (CadZoom > 100)
        CadZoom = 100;
    pbCAD->Invalidate();
    Handled = true;
}

void TGeoForm::pbCADMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbMiddle)
        return;
    const unsigned now = GetTickCount();
    if (now - CadLastPressTick >= 500) {
        CadLastPressTick = now;
        CadPanning = true;
        CadLastX = X;
        CadLastY = Y;
        pbCAD->Cursor = crSizeAll;
    } else {
        ResetCadView();
        CadLastPressTick = 0;
    }
}

void TGeoForm::pbCADMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!CadPanning)
        return;
    const TCadView view(CadMinX, CadMaxX, CadMinY, CadMaxY, CadZoom, CadPanX, CadPanY, pbCAD->Width,
                        pbCAD->Height);
    if (view.Scale > 0 && std::isfinite(view.Scale)) {
        CadPanX -= (X - CadLastX) / view.Scale;
        CadPanY += (Y - CadLastY) / view.Scale;
    }
    CadLastX = X;
    CadLastY = Y;
    pbCAD->Invalidate();
}

void TGeoForm::pbCADMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbMiddle)
        return;
    CadPanning = false;
    pbCAD->Cursor = crDefault;
}
