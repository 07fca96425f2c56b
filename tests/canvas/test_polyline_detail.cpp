// A long track draws from its levels: within a pixel of the full polyline at every scale and pen, converting
// only what shows, and an edit of its vertices shows at the next draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "canvas/PolylineDetail.h"
#include "canvas/QuarexShapes.h"
#include "platform/vcl/RecordingCanvas.h"

namespace {

constexpr int Width = 400;
constexpr int Height = 300;

struct TWindow {
    double Left, Right, Top, Bottom;
};

// A survey day in miniature: 40 lines of 5,000 vertices each, 0.2 world units apart, run back and forth 25
// apart with a little noise: at the whole extent about fourteen vertices fall on a pixel.
std::unique_ptr<TQPolyline> SurveyTrack()
{
    auto track = std::make_unique<TQPolyline>();
    std::mt19937 random(55);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    for (int line = 0; line < 40; ++line)
        for (int i = 0; i < 5000; ++i) {
            const double along = i * 0.2;
            track->AddPoint(line % 2 == 0 ? along : 1000 - along, line * 25 + noise(random));
        }
    return track;
}

// The painted pixels of a bitmap, a flag each.
std::vector<bool> Painted(TBitmap& bitmap)
{
    std::vector<bool> painted(static_cast<size_t>(Width * Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            painted[static_cast<size_t>(y * Width + x)] = bitmap.Canvas->Pixels[x][y] != clWhite;
    return painted;
}

// The pixels painted in `a` with no painted pixel of `b` at most one pixel away.
int Unmatched(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int unmatched = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (!a[static_cast<size_t>(y * Width + x)])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < Width && ny < Height && b[static_cast<size_t>(ny * Width + nx)];
                }
            unmatched += near ? 0 : 1;
        }
    return unmatched;
}

// What the track draws through the window.
std::vector<bool> Drawn(const TQPolyline& track, const TWindow& w)
{
    TBitmap bitmap;
    bitmap.SetSize(Width, Height);
    track.Draw(bitmap.Canvas, w.Left, w.Right, w.Top, w.Bottom, Width, Height);
    return Painted(bitmap);
}

// Every vertex converted and drawn as one polyline, as a short polyline is drawn.
std::vector<bool> DrawnWhole(const TQPolyline& track, const TWindow& w)
{
    TBitmap bitmap;
    bitmap.SetSize(Width, Height);
    const auto transform = TWorldTransform::FromWindow(w.Left, w.Right, w.Top, w.Bottom, Width, Height);
    std::vector<TPoint> pixels;
    for (const TWorldPoint& p : track.Points)
        pixels.push_back(transform.ToPixelClamped(p.X, p.Y));
    bitmap.Canvas->Pen->Color = track.PenColor;
    bitmap.Canvas->Pen->Width = track.PenWidth;
    bitmap.Canvas->Polyline(pixels);
    return Painted(bitmap);
}

int Count(const std::vector<bool>& painted)
{
    return static_cast<int>(std::count(painted.begin(), painted.end(), true));
}

// The vertices handed to the canvas for a draw through the window.
size_t PixelsGiven(const TQPolyline& track, const TWindow& w)
{
    TRecordingCanvas canvas;
    track.Draw(&canvas, w.Left, w.Right, w.Top, w.Bottom, Width, Height);
    size_t given = 0;
    for (const TCanvasCall& call : canvas.Calls)
        given += call.Points.size();
    return given;
}

// The whole track with a margin, 10 times in on a line, 300 times in (the full vertices), and a window whose
// left half lies beside the track.
const TWindow Windows[] = {
    {-200, 1200, 1012.5, -37.5},
    {450, 590, 535, 430},
    {500, 504, 501.5, 498.5},
    {-700, 700, 1012.5, -37.5},
};

TEST(PolylineDetailTest, ALongTrackDrawsWithinAPixelOfTheFullPolylineAtEveryScaleAndPen)
{
    const auto track = SurveyTrack();
    for (const int pen : {1, 3}) {
        track->PenWidth = pen;
        for (const TWindow& window : Windows) {
            const std::vector<bool> drawn = Drawn(*track, window);
            const std::vector<bool> whole = DrawnWhole(*track, window);
            SCOPED_TRACE(testing::Message() << "pen " << pen << ", window " << window.Left << " " << window.Right);
            EXPECT_GT(Count(whole), 100);
            EXPECT_EQ(Unmatched(drawn, whole), 0) << "drawn where the track is not";
            EXPECT_EQ(Unmatched(whole, drawn), 0) << "the track left out";
        }
    }
}

TEST(PolylineDetailTest, ADrawConvertsWhatShowsNotEveryVertex)
{
    const auto track = SurveyTrack();
    const size_t vertices = track->Points.size();
    // The whole track: about a pixel per vertex given, not fourteen.
    EXPECT_LT(PixelsGiven(*track, Windows[0]), vertices / 5);
    // Far in: the few vertices of the window's stretch of one line.
    EXPECT_LT(PixelsGiven(*track, Windows[2]), 2000u);
    // The level drawn lies within half a pixel of the track.
    const TPolylineDetail detail(track->Points);
    for (const TWindow& w : Windows) {
        const auto transform = TWorldTransform::FromWindow(w.Left, w.Right, w.Top, w.Bottom, Width, Height);
        EXPECT_LE(detail.DistanceAt(transform), 0.5 / transform.ScaleX);
    }
}

TEST(PolylineDetailTest, AnEditOfTheVerticesShowsAtTheNextDraw)
{
    const auto track = SurveyTrack();
    const TWindow& whole = Windows[0];
    Drawn(*track, whole); // the levels are made
    const auto check = [&](const char* edit) {
        SCOPED_TRACE(edit);
        const std::vector<bool> drawn = Drawn(*track, whole);
        const std::vector<bool> reference = DrawnWhole(*track, whole);
        EXPECT_EQ(Unmatched(drawn, reference), 0);
        EXPECT_EQ(Unmatched(reference, drawn), 0);
    };
    track->SetPoint(100000, 500, 1000); // a spike to the top of the window
    check("a vertex moved");
    track->Translate(0, -300);
    check("the track moved");
    track->AddPoint(1000, 900);
    check("a vertex added");
    track->Points.erase(track->Points.begin() + 5000, track->Points.end() - 1);
    track->UpdateBounds();
    check("vertices removed");
}

TEST(PolylineDetailTest, ALongTrackWithAVertexThatIsNoNumberIsNotDrawnAsBefore)
{
    auto track = SurveyTrack();
    track->Points[7].X = std::nan("");
    track->UpdateBounds();
    EXPECT_EQ(Count(Drawn(*track, Windows[0])), 0);
    EXPECT_EQ(PixelsGiven(*track, Windows[0]), 0u);
}

} // namespace
