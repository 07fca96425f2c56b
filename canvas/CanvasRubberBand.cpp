// The rubber band: the preview of the shape being clicked, drawn onto the control after the back buffer.
#include <cmath>
#include <vector>

#include "canvas/QuarexCanvas.h"

void TQuarexCanvas::DrawRubberBand(TCanvas* canvas)
{
    if (!DrawingActive || !PointPending)
        return;
    // XOR in white inverts whatever lies below, so the band shows on any background.
    canvas->Pen->Mode = pmXor;
    canvas->Pen->Color = clWhite;
    canvas->Pen->Width = 1;
    canvas->Pen->Style = psSolid;
    TPoint anchor;
    TPoint hover;
    WorldToScreen(AnchorX, AnchorY, anchor.X, anchor.Y);
    WorldToScreen(HoverX, HoverY, hover.X, hover.Y);
    switch (ToolMode) {
    case 1:
    case 4:
    case -3:
    case -1:
        canvas->Brush->Style = bsClear;
        canvas->Rectangle(anchor.X, anchor.Y, hover.X, hover.Y);
        break;
    case 3:
        canvas->MoveTo(anchor.X, anchor.Y);
        canvas->LineTo(hover.X, hover.Y);
        break;
    case 5:
    case 6:
    case 8:
    case 10:
        if (PendingPolyline && !PendingPolyline->Points.empty()) {
            std::vector<TPoint> band;
            for (const TWorldPoint& vertex : PendingPolyline->Points) {
                TPoint pixel;
                WorldToScreen(vertex.X, vertex.Y, pixel.X, pixel.Y);
                band.push_back(pixel);
            }
            band.push_back(hover);
            if (ToolMode == 6)
                band.push_back(band.front());
            canvas->Polyline(band);
        }
        break;
    case 19: {
        // The radius in pixels along x, so the circle keeps its world size.
        const double r = std::hypot(HoverX - AnchorX, HoverY - AnchorY);
        const int c = std::abs(WorldToAbsX(AnchorX + r) - anchor.X);
        canvas->Brush->Style = bsClear;
        canvas->Ellipse(anchor.X - c, anchor.Y - c, anchor.X + c, anchor.Y + c);
        break;
    }
    default:
        break;
    }
    canvas->Pen->Mode = pmCopy;
}
