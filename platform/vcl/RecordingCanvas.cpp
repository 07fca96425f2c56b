// The recording canvas of the tests.
#include "platform/vcl/RecordingCanvas.h"

namespace {

// Characters of a UTF-8 text: every byte that does not continue a sequence.
int CharacterCount(const String& text)
{
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::vector<TCanvasCall> TRecordingCanvas::CallsOf(const String& op) const
{
    std::vector<TCanvasCall> found;
    for (const TCanvasCall& call : Calls)
        if (call.Op == op)
            found.push_back(call);
    return found;
}

void TRecordingCanvas::Record(String op, std::vector<int> args, std::vector<TPoint> points, String text)
{
    TCanvasCall call;
    call.Op = std::move(op);
    call.Args = std::move(args);
    call.Points = std::move(points);
    call.Text = std::move(text);
    call.Pen = {Pen->Color, Pen->Width, Pen->Style, Pen->Mode};
    call.Brush = {Brush->Color, Brush->Style};
    call.Font = {Font->Name, Font->Size, Font->Color, Font->Style, Font->Orientation};
    Calls.push_back(std::move(call));
}

void TRecordingCanvas::MoveTo(int x, int y)
{
    Record("MoveTo", {x, y});
    TCanvas::MoveTo(x, y);
}

void TRecordingCanvas::LineTo(int x, int y)
{
    Record("LineTo", {x, y}, {PenPos, {x, y}});
    PenPos = {x, y};
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record("Rectangle", {x1, y1, x2, y2});
}

void TRecordingCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    Record("RoundRect", {x1, y1, x2, y2, cornerWidth, cornerHeight});
}

void TRecordingCanvas::FillRect(const TRect& r)
{
    Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordingCanvas::FrameRect(const TRect& r)
{
    Record("FrameRect", {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record("Ellipse", {x1, y1, x2, y2});
}

void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TRecordingCanvas::Polygon(std::span<const TPoint> points)
{
    Record("Polygon", {}, {points.begin(), points.end()});
}

void TRecordingCanvas::Polyline(std::span<const TPoint> points)
{
    Record("Polyline", {}, {points.begin(), points.end()});
}

void TRecordingCanvas::PolyBezier(std::span<const TPoint> points)
{
    Record("PolyBezier", {}, {points.begin(), points.end()});
}

void TRecordingCanvas::TextOut(int x, int y, const String& text)
{
    Record("TextOut", {x, y}, {}, text);
    PenPos = {x + TextWidth(text), y};
}

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, const String& text)
{
    Record("TextRect", {r.Left, r.Top, r.Right, r.Bottom, x, y}, {}, text);
}

int TRecordingCanvas::TextWidth(const String& text)
{
    return CharacterCount(text) * CharWidth;
}

int TRecordingCanvas::TextHeight(const String&)
{
    return LineHeight;
}

TColor TRecordingCanvas::GetPixel(int x, int y)
{
    if (!Bounds.Contains({x, y}))
        return -1;
    const auto it = FPixels.find({x, y});
    return it == FPixels.end() ? clWhite : it->second;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color)
{
    Record("SetPixel", {x, y, color});
    if (Bounds.Contains({x, y}))
        FPixels[{x, y}] = color;
}

void TRecordingCanvas::Draw(int x, int y, const TBitmap* bitmap)
{
    Record("Draw", {x, y, bitmap ? bitmap->Width.Get() : 0, bitmap ? bitmap->Height.Get() : 0});
}

void TRecordingCanvas::CopyRect(const TRect& dest, TCanvas*, const TRect& srcRect)
{
    Record("CopyRect", {dest.Left, dest.Top, dest.Right, dest.Bottom, srcRect.Left, srcRect.Top, srcRect.Right,
                        srcRect.Bottom});
}

TRect TRecordingCanvas::ClipRect()
{
    return Bounds;
}
