// Painting of the map canvas: the back buffer, the shape passes and the grid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "canvas/QuarexCanvas.h"
#include "canvas/ShapeGeometry.h"
#include "platform/vcl/SysUtils.h"

namespace {
// At most this many shapes (texts included) are drawn per rebuild of the back buffer.
constexpr int MaxShapesPerRebuild = 500000;
// Texts are thinned to one per cell of this many pixels square.
constexpr int TextCellSize = 60;
// Grid lines per axis at most: more would paint a normal screen solid and could take minutes.
constexpr size_t MaxGridLinesPerAxis = 2000;
} // namespace

void TQuarexCanvas::Paint()
{
    const int width = ClientWidth;
    const int height = ClientHeight;
    if (Dirty || SelectionChanged || BackBuffer->Width != width || BackBuffer->Height != height) {
        BackBuffer->SetSize(width, height);
        TCanvas* buffer = BackBuffer->Canvas;
        // One preparation of the buffer for the whole rebuild, not one per drawing call.
        TCanvasLock lock(buffer);
        buffer->Brush->Color = BackColor;
        buffer->Brush->Style = bsSolid;
        buffer->FillRect(Rect(0, 0, width, height));
        if (GridOrder == 0)
            DrawGrid();
        DrawAllShapes();
        if (GridOrder == 1)
            DrawGrid();
        Dirty = false;
        SelectionChanged = false;
    }
    TCanvas* screen = Canvas;
    screen->Draw(0, 0, BackBuffer.get());
    DrawRubberBand(screen);
    DrawOverlays(screen);
}

void TQuarexCanvas::Update()
{
    Dirty = true;
    Invalidate();
}

// ---- Shapes ----------------------------------------------------------------------------------------
void TQuarexCanvas::DrawAllShapes() { DrawAllShapes(BackBuffer->Canvas); }

namespace {
// Draws shapes each with its pen colour made visible on the background for the duration of the call. The
// background stays the same through a rebuild, and neighbouring shapes mostly share a pen colour: the last
// colour's contrast is kept rather than worked out per shape.
class TContrastPainter {
public:
    TContrastPainter(const TQuarexCanvas& owner, TCanvas* canvas, int width, int height)
        : FOwner(owner), FCanvas(canvas), FWidth(width), FHeight(height),
          FLightBackground(ColorLuma(owner.BackColor) > 128)
    {
    }

    void Draw(TQShape& shape)
    {
        const TColor own = shape.PenColor;
        if (!FKnown || own != FOwn) {
            FOwn = own;
            FShown = FOwner.GetContrastColor(own);
            FKnown = true;
        }
        shape.PenColor = FShown;
        if (shape.Kind == 11)
            if (auto* text = dynamic_cast<TQText*>(&shape))
                text->OnLightBackground = FLightBackground;
        shape.Draw(FCanvas, FOwner.WorldLeft, FOwner.WorldRight, FOwner.WorldTop, FOwner.WorldBottom, FWidth,
                   FHeight);
        shape.PenColor = own;
    }

private:
    const TQuarexCanvas& FOwner;
    TCanvas* FCanvas;
    int FWidth;
    int FHeight;
    bool FLightBackground;
    bool FKnown = false;
    TColor FOwn = 0;
    TColor FShown = 0;
};
} // namespace

void TQuarexCanvas::DrawAllShapes(TCanvas* canvas)
{
    // Layer visibility once per rebuild, indexed by layer id; a byte each, read faster than a bit per shape.
    std::vector<unsigned char> layerShown(static_cast<size_t>(std::max(NextLayerId, 0)) + 1, 0);
    for (const auto& layer : Layers)
        if (layer->Visible && layer->Id >= 0 && layer->Id <= NextLayerId)
            layerShown[static_cast<size_t>(layer->Id)] = 1;

    const int width = std::max(static_cast<int>(ClientWidth), 1);
    const int height = std::max(static_cast<int>(ClientHeight), 1);
    double worldWidth = GetWorldWidth();
    if (!(worldWidth > 0))
        worldWidth = 1.0;
    // Half a pixel in world units: smaller shapes draw nothing visible.
    const double halfPixel = worldWidth / width * 0.5;

    const auto shown = [&](const TQShape& shape) {
        return shape.Visible && shape.LayerId >= 0 && shape.LayerId <= NextLayerId &&
               layerShown[static_cast<size_t>(shape.LayerId)] && shape.MaxX >= WorldLeft &&
               shape.MinX <= WorldRight && shape.MaxY >= WorldBottom && shape.MinY <= WorldTop;
    };

    TContrastPainter painter(*this, canvas, width, height);
    // Made once: the markers and texts of a rebuild are placed by it by the ten thousand.
    const TWorldTransform screen = ScreenTransform();
    int drawn = 0;
    // Point markers within 2 pixels of the last one drawn add nothing visible.
    std::int64_t lastPointX = -9999;
    std::int64_t lastPointY = -9999;
    // Texts go on top, in list order, the first one in list order taking its cell: each cell's is found on the
    // way, so the list is walked once and nothing grows with the texts.
    const int columns = width / TextCellSize + 2;
    const int rows = height / TextCellSize + 2;
    struct TCellText {
        size_t Order;
        TQShape* Text;
    };
    std::vector<TCellText> cellTexts(static_cast<size_t>(columns) * static_cast<size_t>(rows), {0, nullptr});
    for (size_t order = 0; order < Shapes.size(); ++order) {
        TQShape* const shape = Shapes[order].get();
        if (drawn >= MaxShapesPerRebuild)
            break;
        if (!shown(*shape))
            continue;
        if (shape->Kind == 11) {
            const auto* text = dynamic_cast<const TQText*>(shape);
            if (!text)
                continue;
            const TPoint pixel = screen.ToPixelClamped(text->X, text->Y);
            const int column = std::clamp(pixel.X / TextCellSize, 0, columns - 1);
            const int row = std::clamp(pixel.Y / TextCellSize, 0, rows - 1);
            TCellText& cell =
                cellTexts[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(columns)];
            if (!cell.Text)
                cell = {order, shape};
            continue;
        }
        // The class is looked at only where the kind says point, and as its exact type: a dynamic cast per
        // shape costs more than drawing it.
        const TQShape& candidate = *shape;
        if (const auto* point = candidate.Kind == 17 && typeid(candidate) == typeid(TQPoint)
                                    ? static_cast<const TQPoint*>(&candidate)
                                    : nullptr) {
            const TPoint pixel = screen.ToPixelClamped(point->X, point->Y);
            if (std::abs(pixel.X - lastPointX) < 3 && std::abs(pixel.Y - lastPointY) < 3)
                continue;
            lastPointX = pixel.X;
            lastPointY = pixel.Y;
        } else if (shape->Kind != 1 && shape->Kind != 3 && shape->MaxX - shape->MinX < halfPixel &&
                   shape->MaxY - shape->MinY < halfPixel) {
            continue;
        }
        painter.Draw(*shape);
        ++drawn;
    }

    // The texts of the cells, in list order.
    std::erase_if(cellTexts, [](const TCellText& cell) { return !cell.Text; });
    std::sort(cellTexts.begin(), cellTexts.end(),
              [](const TCellText& a, const TCellText& b) { return a.Order < b.Order; });
    for (const TCellText& cell : cellTexts) {
        if (drawn >= MaxShapesPerRebuild)
            break;
        painter.Draw(*cell.Text);
        ++drawn;
    }
}

// ---- Grid ------------------------------------------------------------------------------------------
double TQuarexCanvas::NiceGridStep(double span, int divisions)
{
    if (span <= 0 || divisions <= 0)
        return 1;
    const double raw = span / divisions;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    if (mantissa < 1.5)
        return power;
    if (mantissa < 3.5)
        return 2 * power;
    if (mantissa < 7.5)
        return 5 * power;
    return 10 * power;
}

namespace {
// The grid coordinates floor(low / step) * step, then every step while <= high. The list is capped at
// MaxGridLinesPerAxis and ends where adding the step no longer changes the coordinate, so a step far below
// the window or below the precision of the coordinates cannot hang the paint.
std::vector<double> GridLines(double low, double high, double step)
{
    std::vector<double> lines;
    if (!(step > 0) || !std::isfinite(step))
        return lines;
    double value = std::floor(low / step) * step;
    while (value <= high && lines.size() < MaxGridLinesPerAxis) {
        lines.push_back(value);
        const double next = value + step;
        if (!(next > value))
            break;
        value = next;
    }
    return lines;
}
} // namespace

void TQuarexCanvas::DrawGrid() { DrawGrid(BackBuffer->Canvas); }

void TQuarexCanvas::DrawGrid(TCanvas* canvas)
{
    if (!GridVisible || !(GetWorldWidth() > 0) || !(GetWorldHeight() > 0))
        return;
    double stepX = GridSpacingX;
    double stepY = GridSpacingY;
    if (GridAutoScale || !(GridSpacingX > 0) || !(GridSpacingY > 0))
        stepX = stepY = NiceGridStep(GetWorldWidth(), 4);
    const std::vector<double> xs = GridLines(WorldLeft, WorldRight, stepX);
    const std::vector<double> ys = GridLines(WorldBottom, WorldTop, stepY);
    const int width = ClientWidth;
    const int height = ClientHeight;

    canvas->Pen->Color = GridColor;
    canvas->Pen->Width = 1;
    canvas->Pen->Style = psDot;
    for (double x : xs) {
        canvas->MoveTo(WorldToAbsX(x), WorldToAbsY(WorldTop));
        canvas->LineTo(WorldToAbsX(x), WorldToAbsY(WorldBottom));
    }
    for (double y : ys) {
        canvas->MoveTo(WorldToAbsX(WorldLeft), WorldToAbsY(y));
        canvas->LineTo(WorldToAbsX(WorldRight), WorldToAbsY(y));
    }

    canvas->Pen->Style = psSolid;
    canvas->Font->Name = "Tahoma";
    canvas->Font->Size = 8;
    canvas->Font->Color = clBlack;
    canvas->Font->Style = TFontStyles();
    canvas->Font->Orientation = 0;
    canvas->Brush->Color = clWhite;
    canvas->Brush->Style = bsSolid;
    const String patternX = stepX >= 1 ? "0.#" : "0.###";
    const String patternY = stepY >= 1 ? "0.#" : "0.###";
    for (double x : xs) {
        const int px = WorldToAbsX(x);
        if (px < 5 || px > width - 50)
            continue;
        const String label = FormatFloat(patternX, x);
        const int textWidth = canvas->TextWidth(label);
        const int textHeight = canvas->TextHeight(label);
        const int halfWidth = textWidth / 2;
        canvas->FillRect(Rect(px - halfWidth - 2, height - textHeight - 4, px + halfWidth + 2, height - 2));
        canvas->TextOut(px - halfWidth, height - textHeight - 3, label);
    }
    for (double y : ys) {
        const int py = WorldToAbsY(y);
        if (py < 15 || py > height - 20)
            continue;
        const String label = FormatFloat(patternY, y);
        const int textWidth = canvas->TextWidth(label);
        const int halfHeight = canvas->TextHeight(label) / 2;
        canvas->FillRect(Rect(2, py - halfHeight - 1, textWidth + 6, py + halfHeight + 1));
        canvas->TextOut(4, py - halfHeight, label);
    }

    if (WorldLeft < 0 && 0 < WorldRight && WorldBottom < 0 && 0 < WorldTop) {
        canvas->Pen->Color = clRed;
        canvas->Pen->Width = 1;
        canvas->Pen->Style = psSolid;
        const int axisY = WorldToAbsY(0);
        const int axisX = WorldToAbsX(0);
        canvas->MoveTo(0, axisY);
        canvas->LineTo(width, axisY);
        canvas->MoveTo(axisX, 0);
        canvas->LineTo(axisX, height);
    }
    canvas->Brush->Style = bsClear;
}
