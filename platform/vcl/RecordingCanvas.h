#pragma once
// A canvas that records what is drawn on it, so tests can check drawing without fonts or pixels.
#include <map>
#include <utility>
#include <vector>

#include "platform/vcl/Graphics.h"

struct TPenState {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrushState {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFontState {
    String Name;
    int Size = 0;
    TColor Color = clBlack;
    TFontStyles Style;
    int Orientation = 0;
};

// One drawing call: its name ("LineTo", "Rectangle", ...), its integer arguments in order, its points, its
// text, and the pen, brush and font it drew with.
struct TCanvasCall {
    String Op;
    std::vector<int> Args;
    std::vector<TPoint> Points;
    String Text;
    TPenState Pen;
    TBrushState Brush;
    TFontState Font;
};

// Records every drawing call; queries (text metrics, pixels read, the clip) are answered, not recorded.
// LineTo records the line's start and end as Points; Draw records x, y and the bitmap's width and height.
class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasCall> Calls;
    // Fixed text metrics: every character CharWidth pixels wide, every text LineHeight pixels high.
    int CharWidth = 8;
    int LineHeight = 16;
    // The surface size that ClipRect reports; pixels outside read -1, others white until set.
    TRect Bounds{0, 0, 1000, 1000};

    // The recorded calls named op, in order.
    std::vector<TCanvasCall> CallsOf(const String& op) const;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    using TCanvas::Rectangle;
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    using TCanvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Polygon(std::span<const TPoint> points) override;
    void Polyline(std::span<const TPoint> points) override;
    void PolyBezier(std::span<const TPoint> points) override;
    void TextOut(int x, int y, const String& text) override;
    void TextRect(const TRect& r, int x, int y, const String& text) override;
    int TextWidth(const String& text) override;
    int TextHeight(const String& text) override;
    TColor GetPixel(int x, int y) override;
    void SetPixel(int x, int y, TColor color) override;
    void Draw(int x, int y, const TBitmap* bitmap) override;
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect) override;
    TRect ClipRect() override;

private:
    void Record(String op, std::vector<int> args, std::vector<TPoint> points = {}, String text = {});
    std::map<std::pair<int, int>, TColor> FPixels;
};
