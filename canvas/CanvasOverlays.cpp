// Live overlays of the map canvas: distance measure, depth and event labels, the depth and speed box and the
// GNSS status box. Drawn over the copied back buffer at every paint; the back buffer never holds them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "canvas/CanvasGlobals.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

namespace {
// Depth labels kept at most; beyond, the oldest OldLabelsDropped go in one step.
constexpr size_t MaxDepthLabels = 10000;
constexpr size_t OldLabelsDropped = 1000;

// A value with `decimals` decimals, at most 10 significant digits, in the program's number format.
String Fixed(double value, int decimals) { return FloatToStrF(value, ffFixed, 10, decimals); }

// Top-left text origin in a W x H client for a w x h text: `corner` counts 0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left; other values top-left. The GNSS box keeps 8 pixels from the sides, 10 from
// the bottom.
TPoint GGAOrigin(int corner, int W, int H, int w, int h)
{
    switch (corner) {
    case 1: return {W - w - 8, 8};
    case 2: return {W - w - 8, H - h - 10};
    case 3: return {8, H - h - 10};
    default: return {8, 8};
    }
}

// The same for the depth and speed box, whose corners count 0 bottom-left, 1 bottom-right, 2 top-right,
// 3 top-left (other values bottom-left), 10 pixels from every side.
TPoint DepthSpeedOrigin(int corner, int W, int H, int w, int h)
{
    switch (corner) {
    case 1: return {W - w - 10, H - h - 10};
    case 2: return {W - w - 10, 10};
    case 3: return {10, 10};
    default: return {10, H - h - 10};
    }
}

// Box colour of the GNSS status by GGA fix quality: red without a usable fix (0, 1), aqua for DGPS (2),
// lime for RTK fixed (4) and fixed by a base in motion (7), yellow for the rest.
TColor FixQualityColor(int quality)
{
    switch (quality) {
    case 0:
    case 1: return clRed;
    case 2: return clAqua;
    case 4:
    case 7: return clLime;
    default: return clYellow;
    }
}

void SetGGAFont(TCanvas* canvas)
{
    canvas->Font->Name = "Consolas";
    canvas->Font->Size = 12;
    canvas->Font->Style = TFontStyles() << fsBold;
    canvas->Font->Color = clBlack;
}

void SetPen(TCanvas* canvas, TColor color)
{
    canvas->Pen->Color = color;
    canvas->Pen->Width = 1;
    canvas->Pen->Style = psSolid;
}

void SetBrush(TCanvas* canvas, TColor color, TBrushStyle style)
{
    canvas->Brush->Color = color;
    canvas->Brush->Style = style;
}

// A rounded box 6 pixels around the w x h text at (x, y), then the text over it.
void DrawTextBox(TCanvas* canvas, const TPoint& origin, int w, int h, const String& text)
{
    canvas->RoundRect(origin.X - 6, origin.Y - 6, origin.X + w + 6, origin.Y + h + 6, 6, 6);
    canvas->Brush->Style = bsClear;
    canvas->TextOut(origin.X, origin.Y, text);
}

// One piece of a box's text and whether its value is old.
struct TBoxPart {
    String Text;
    bool Stale;
};

// The parts side by side in one rounded box with the font and pen set: the box on `fill`, or on the stale
// ground when every part is old; an old part among live ones on its own stale ground. Parts alike are drawn
// as one text.
void DrawPartsBox(TCanvas* canvas, const TPoint& origin, std::vector<TBoxPart> parts, TColor fill)
{
    std::vector<TBoxPart> merged;
    for (TBoxPart& part : parts) {
        if (part.Text.empty())
            continue;
        if (!merged.empty() && merged.back().Stale == part.Stale)
            merged.back().Text += part.Text;
        else
            merged.push_back(std::move(part));
    }
    if (merged.empty())
        return;
    String whole;
    for (const TBoxPart& part : merged)
        whole += part.Text;
    const bool allStale = std::all_of(merged.begin(), merged.end(), [](const TBoxPart& p) { return p.Stale; });
    const TColor textColor = canvas->Font->Color;
    const int h = canvas->TextHeight(whole);
    canvas->Brush->Color = allStale ? StaleDisplayColor : fill;
    canvas->Brush->Style = bsSolid;
    if (merged.size() == 1) {
        if (allStale)
            canvas->Font->Color = StaleTextColor;
        DrawTextBox(canvas, origin, canvas->TextWidth(whole), h, whole);
        return;
    }
    canvas->RoundRect(origin.X - 6, origin.Y - 6, origin.X + canvas->TextWidth(whole) + 6, origin.Y + h + 6, 6, 6);
    int x = origin.X;
    for (const TBoxPart& part : merged) {
        const int w = canvas->TextWidth(part.Text);
        if (part.Stale) {
            canvas->Brush->Color = StaleDisplayColor;
            canvas->Brush->Style = bsSolid;
            canvas->FillRect(TRect(x, origin.Y - 3, x + w, origin.Y + h + 3));
        }
        canvas->Brush->Style = bsClear;
        canvas->Font->Color = part.Stale ? StaleTextColor : textColor;
        canvas->TextOut(x, origin.Y, part.Text);
        x += w;
    }
}
} // namespace

void TQuarexCanvas::DrawOverlays(TCanvas* canvas)
{
    DrawDistanceOverlay(canvas);
    DrawDepthLabelsOverlay(canvas);
    DrawEventLabelsOverlay(canvas);
    DrawCurrentDepthOverlay(canvas);
    DrawGGAOverlay(canvas);
}

// ---- Distance measure ------------------------------------------------------------------------------

void TQuarexCanvas::StartDistanceMeasure(double x, double y)
{
    Measuring = true;
    MeasureStartX = MeasureEndX = x;
    MeasureStartY = MeasureEndY = y;
    MeasureDistance = 0;
    Invalidate();
}

void TQuarexCanvas::UpdateDistanceMeasure(double x, double y, double distance, double bearing)
{
    if (!Measuring)
        return;
    MeasureEndX = x;
    MeasureEndY = y;
    MeasureDistance = distance;
    MeasureBearing = bearing;
    Invalidate();
}

void TQuarexCanvas::EndDistanceMeasure()
{
    Measuring = false;
    Invalidate();
}

void TQuarexCanvas::DrawDistanceOverlay(TCanvas* canvas)
{
    if (!Measuring)
        return;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    WorldToScreen(MeasureStartX, MeasureStartY, sx, sy);
    WorldToScreen(MeasureEndX, MeasureEndY, ex, ey);
    const int dx = ex - sx;
    const int dy = ey - sy;
    const double squared = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    if (squared < 4)
        return;
    const int r = static_cast<int>(std::sqrt(squared));

    SetPen(canvas, clRed);
    canvas->Brush->Style = bsClear;
    if (r > 2)
        canvas->Ellipse(sx - r, sy - r, sx + r, sy + r);
    SetBrush(canvas, clRed, bsSolid);
    canvas->Ellipse(sx - 3, sy - 3, sx + 3, sy + 3);

    SetPen(canvas, clBlue);
    canvas->MoveTo(sx, sy);
    canvas->LineTo(ex, ey);
    canvas->MoveTo(ex - 8, ey);
    canvas->LineTo(ex + 8, ey);
    canvas->MoveTo(ex, ey - 8);
    canvas->LineTo(ex, ey + 8);

    // The face is fixed so that the label looks the same whatever was drawn before it.
    canvas->Font->Name = "Arial";
    canvas->Font->Size = 11;
    canvas->Font->Style = TFontStyles() << fsBold;
    const String distance = Fixed(MeasureDistance, 2) + " m";
    const String bearing = Fixed(MeasureBearing, 1) + "\u00B0";
    const int w1 = canvas->TextWidth(distance);
    const int w2 = canvas->TextWidth(bearing);
    const int m = std::max(w1, w2);
    const int h = canvas->TextHeight(distance);
    const int mx = sx + dx / 2;
    const int top = sy + dy / 2 - 30;

    SetBrush(canvas, clYellow, bsSolid);
    SetPen(canvas, clBlack);
    canvas->Rectangle(mx - m / 2 - 8, top - 2, mx + m / 2 + 8, top + 2 * h + 6);
    canvas->Brush->Style = bsClear;
    canvas->Font->Color = clBlack;
    canvas->TextOut(mx - w1 / 2, top, distance);
    canvas->Font->Color = clNavy;
    canvas->TextOut(mx - w2 / 2, top + h + 2, bearing);
    canvas->Font->Style = TFontStyles();
}

// ---- GNSS status box -------------------------------------------------------------------------------

void TQuarexCanvas::DrawGGAOverlay(TCanvas* canvas)
{
    if (GGAStatusText.empty())
        return;
    SetGGAFont(canvas);
    const int w = canvas->TextWidth(GGAStatusText);
    const int h = canvas->TextHeight(GGAStatusText);
    const TPoint origin = GGAOrigin(GGAOverlayPosition, ClientWidth, ClientHeight, w, h);
    // Black reads on every fill of a fix quality (5.3:1 on red, where white gives 4:1).
    const TColor fill = FixQualityColor(GGAFixQuality);
    const size_t tail = std::min(GGAStatusStaleFrom, GGAStatusText.size());
    SetPen(canvas, GGAStatusStale ? StaleDisplayColor : fill);
    DrawPartsBox(canvas, origin,
                 {{GGAStatusText.substr(0, tail), GGAStatusStale}, {GGAStatusText.substr(tail), true}}, fill);
}

bool TQuarexCanvas::IsPointInGGAOverlay(int x, int y)
{
    if (GGAStatusText.empty())
        return false;
    TCanvas* own = Canvas;
    SetGGAFont(own);
    const int w = own->TextWidth(GGAStatusText);
    const int h = own->TextHeight(GGAStatusText);
    const TPoint origin = GGAOrigin(GGAOverlayPosition, ClientWidth, ClientHeight, w, h);
    return x >= origin.X - 6 && x <= origin.X + w + 6 && y >= origin.Y - 6 && y <= origin.Y + h + 6;
}

void TQuarexCanvas::ToggleGGAOverlayPosition()
{
    GGAOverlayPosition = (GGAOverlayPosition + 1) % 4;
    Invalidate();
}

// ---- Depth and event labels ------------------------------------------------------------------------

void TQuarexCanvas::AddDepthLabel(double x, double y, double depth)
{
    for (const DepthLabel& label : DepthLabels)
        if (std::hypot(label.X - x, label.Y - y) < DepthLabelMinSpacing)
            return;
    DepthLabels.push_back({x, y, depth});
    if (DepthLabels.size() > MaxDepthLabels)
        DepthLabels.erase(DepthLabels.begin(), DepthLabels.begin() + OldLabelsDropped);
    Invalidate();
}

void TQuarexCanvas::ClearDepthLabels()
{
    DepthLabels.clear();
    Invalidate();
}

void TQuarexCanvas::SetDepthLabelSettings(bool enabled, double minSpacing, const UnicodeString& fontName,
                                          int fontSize, TColor color)
{
    DepthLabelsEnabled = enabled;
    DepthLabelMinSpacing = minSpacing;
    DepthLabelFontName = fontName;
    DepthLabelFontSize = fontSize;
    DepthLabelColor = color;
    Invalidate();
}

void TQuarexCanvas::AddEventLabel(double x, double y, int number, const String& note)
{
    EventLabels.push_back({x, y, number, note});
    Invalidate();
}

void TQuarexCanvas::ClearEventLabels()
{
    EventLabels.clear();
    Invalidate();
}

namespace {
// Draws `text` centred on the pixel of the world point (x, y) unless that pixel lies more than 50 pixels left
// or right or 20 pixels above or below the client.
void DrawCentredLabel(const TQuarexCanvas& owner, TCanvas* canvas, double x, double y, const String& text)
{
    int px = 0, py = 0;
    owner.WorldToScreen(x, y, px, py);
    if (px < -50 || px > owner.ClientWidth + 50 || py < -20 || py > owner.ClientHeight + 20)
        return;
    canvas->TextOut(px - canvas->TextWidth(text) / 2, py - canvas->TextHeight(text) / 2, text);
}
} // namespace

void TQuarexCanvas::DrawDepthLabelsOverlay(TCanvas* canvas)
{
    if (!DepthLabelsEnabled || DepthLabels.empty())
        return;
    canvas->Font->Name = DepthLabelFontName;
    canvas->Font->Size = DepthLabelFontSize;
    canvas->Font->Style = TFontStyles();
    canvas->Font->Color = DepthLabelColor;
    canvas->Brush->Style = bsClear;
    for (const DepthLabel& label : DepthLabels)
        DrawCentredLabel(*this, canvas, label.X, label.Y, Fixed(label.Depth, 1));
}

void TQuarexCanvas::DrawEventLabelsOverlay(TCanvas* canvas)
{
    if (EventLabels.empty())
        return;
    canvas->Font->Name = "Arial";
    canvas->Font->Size = EventLabelFontSize;
    canvas->Font->Style = TFontStyles() << fsBold;
    canvas->Font->Color = EventLabelColor;
    canvas->Brush->Style = bsClear;
    for (const EventLabel& label : EventLabels)
        DrawCentredLabel(*this, canvas, label.X, label.Y,
                         IntToStr(label.Number) + (label.Note.empty() ? "" : " (" + label.Note + ")"));
}

// ---- Depth and speed box ---------------------------------------------------------------------------

void TQuarexCanvas::SetCurrentDepth(double depthHF, double depthLF, bool valid)
{
    CurrentDepthHF = depthHF;
    CurrentDepthLF = depthLF;
    CurrentDepthValid = valid;
    Invalidate();
}

void TQuarexCanvas::SetCurrentSpeed(double knots, bool valid)
{
    CurrentSpeed = knots;
    CurrentSpeedValid = valid;
    Invalidate();
}

void TQuarexCanvas::SetDepthSpeedStale(bool depthStale, bool speedStale)
{
    if (depthStale == CurrentDepthStale && speedStale == CurrentSpeedStale)
        return;
    CurrentDepthStale = depthStale;
    CurrentSpeedStale = speedStale;
    Invalidate();
}

void TQuarexCanvas::DrawCurrentDepthOverlay(TCanvas* canvas)
{
    String depth, speed;
    // A frequency that measured nothing is "---"; the box needs one that measured.
    const bool highMissing = std::isnan(CurrentDepthHF) && CurrentDepthLF > 0;
    if (CurrentDepthValid && (CurrentDepthHF > 0 || highMissing)) {
        depth = "HF: " + (highMissing ? String("---") : Fixed(CurrentDepthHF, 2) + " m");
        if (std::isnan(CurrentDepthLF))
            depth += "  LF: ---";
        else if (CurrentDepthLF > 0)
            depth += "  LF: " + Fixed(CurrentDepthLF, 2) + " m";
    }
    if (CurrentSpeedValid)
        speed = (depth.empty() ? "" : "  ") + Fixed(CurrentSpeed, 1) + " kn";
    const String text = depth + speed;
    if (text.empty())
        return;
    canvas->Font->Name = DepthLabelFontName;
    canvas->Font->Size = DepthLabelFontSize + 4;
    canvas->Font->Style = TFontStyles() << fsBold;
    canvas->Font->Color = DepthLabelColor;
    const int w = canvas->TextWidth(text);
    const int h = canvas->TextHeight(text);
    const TPoint origin = DepthSpeedOrigin(DepthSpeedDisplayMode, ClientWidth, ClientHeight, w, h);
    SetPen(canvas, DepthLabelColor);
    DrawPartsBox(canvas, origin, {{depth, CurrentDepthStale}, {speed, CurrentSpeedStale}}, clWhite);
}

void TQuarexCanvas::DrawCurrentSpeedOverlay(TCanvas*) {}

void TQuarexCanvas::ToggleDepthSpeedDisplayMode()
{
    DepthSpeedDisplayMode = (DepthSpeedDisplayMode + 1) % 4;
    Invalidate();
}
