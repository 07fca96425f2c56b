// Overlays of the map canvas: the distance measure, depth and event labels, the depth and speed box and the
// GNSS status box, through a recording canvas for texts and positions and through real pixels for colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CanvasGlobals.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/RecordingCanvas.h"
#include "platform/vcl/TextContrast.h"

namespace {
// A 400 x 300 canvas showing one world unit per pixel (world y = 300 - pixel y), with the GNSS globals
// restored after each test.
class Overlays : public testing::Test {
protected:
    Overlays() { canvas.WorldSet(0, 300, 400, 0); }
    // Resets the GNSS globals that some tests set, so that the next test starts with no status
    // text, no fix quality and no grey tail.
    ~Overlays() override
    {
        GGAStatusText.clear();
        GGAFixQuality = 0;
        // npos marks that no part of the status text is old. The grey-parts test instead sets the
        // offset where the old tail begins.
        GGAStatusStaleFrom = AnsiString::npos;
    }
    // Collects the text of each TextOut call in the order it was drawn, for comparing whole
    // sequences.
    std::vector<String> Texts() const
    {
        std::vector<String> texts;
        for (const TCanvasCall& call : recorder.CallsOf("TextOut"))
            texts.push_back(call.Text);
        return texts;
    }

    TQuarexCanvas canvas{nullptr};
    TRecordingCanvas recorder; // 8 pixels per character, 16 per line
};

TEST_F(Overlays, DepthAndSpeedBoxText)
{
    // The depth part appears only when its HF is valid and above 0. A HF of 0 or -3 hides LF too.
    // A NaN LF shows as "---", and an LF of 0 is left out. Speed is rounded to one decimal, so
    // 0.04 becomes "0.0 kn". With neither part shown, the box draws nothing at all.
    const struct {
        double HF, LF;
        bool DepthValid;
        double Knots;
        bool SpeedValid;
        const char* Text; // nullptr: nothing drawn
    } cases[] = {
        {12.5, 0, true, 4.26, true, "HF: 12.50 m  4.3 kn"},
        {12.5, std::nan(""), true, 4.26, true, "HF: 12.50 m  LF: ---  4.3 kn"},
        {12.5, 11.904, true, 4.26, false, "HF: 12.50 m  LF: 11.90 m"},
        {12.5, 11.9, false, 0.04, true, "0.0 kn"},
        {0, 11.9, true, 4.26, true, "4.3 kn"},
        {12.5, 0, false, 4.26, false, nullptr},
        {0, 0, true, 4.26, false, nullptr},
        {-3, 0, true, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "nothing");
        canvas.SetCurrentDepth(c.HF, c.LF, c.DepthValid);
        canvas.SetCurrentSpeed(c.Knots, c.SpeedValid);
        // The canvas keeps its state across cases, but each case resets depth and speed first.
        // Clearing the recorder leaves only this case's calls.
        recorder.Calls.clear();
        canvas.DrawCurrentDepthOverlay(&recorder);
        if (!c.Text) {
            EXPECT_TRUE(recorder.Calls.empty());
            continue;
        }
        EXPECT_EQ(Texts(), (std::vector<String>{c.Text}));
    }
}

TEST_F(Overlays, DepthAndSpeedBoxCorners)
{
    // A label font size of 9 yields a bold size-13 box text, as checked below. The navy colour
    // goes to both the text and the box outline.
    canvas.SetDepthLabelSettings(true, 10, "Tahoma", 9, clNavy);
    canvas.SetCurrentDepth(12.5, 0, true);
    canvas.SetCurrentSpeed(4.26, true);
    const int w = 19 * 8; // "HF: 12.50 m  4.3 kn"
    const int h = 16;
    const struct {
        int Mode;
        TPoint Origin;
    } cases[] = {{0, {10, 300 - h - 10}}, {1, {400 - w - 10, 300 - h - 10}}, {2, {400 - w - 10, 10}},
                 {3, {10, 10}}, {7, {10, 300 - h - 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        canvas.DepthSpeedDisplayMode = c.Mode;
        recorder.Calls.clear();
        canvas.DrawCurrentDepthOverlay(&recorder);
        const auto boxes = recorder.CallsOf("RoundRect");
        const auto texts = recorder.CallsOf("TextOut");
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        const TPoint o = c.Origin;
        // The white box is the text rectangle grown by 6 on every side, with corner radius 6. For
        // mode 0 this gives (4, 268, 168, 296).
        EXPECT_EQ(boxes[0].Args, (std::vector<int>{o.X - 6, o.Y - 6, o.X + w + 6, o.Y + h + 6, 6, 6}));
        EXPECT_EQ(boxes[0].Brush.Color, clWhite);
        EXPECT_EQ(boxes[0].Brush.Style, bsSolid);
        EXPECT_EQ(boxes[0].Pen.Color, clNavy);
        EXPECT_EQ(texts[0].Args, (std::vector<int>{o.X, o.Y}));
        EXPECT_EQ(texts[0].Font.Name, "Tahoma");
        EXPECT_EQ(texts[0].Font.Size, 13);
        EXPECT_TRUE(texts[0].Font.Style.Contains(fsBold));
        EXPECT_EQ(texts[0].Font.Color, clNavy);
    }
}

// An old value among live ones is drawn on its own grey ground in the grey text; a box that shows only old
// values is grey as a whole.
TEST_F(Overlays, OldPartsOfTheBoxesAreGrey)
{
    using TTexts = std::vector<std::pair<String, TColor>>;
    // Reports the texts with their font colours and the fill of the single box, or clNone if no
    // box was drawn. It also counts FillRect calls in the stale colour, which are the grey grounds
    // behind old parts.
    const auto drawn = [this](TColor& box, size_t& greyGrounds) {
        TTexts texts;
        for (const TCanvasCall& call : recorder.CallsOf("TextOut"))
            texts.emplace_back(call.Text, call.Font.Color);
        const auto boxes = recorder.CallsOf("RoundRect");
        EXPECT_EQ(boxes.size(), 1u);
        box = boxes.empty() ? clNone : boxes[0].Brush.Color;
        greyGrounds = 0;
        for (const TCanvasCall& call : recorder.CallsOf("FillRect"))
            greyGrounds += call.Brush.Color == StaleDisplayColor;
        return texts;
    };
    canvas.SetDepthLabelSettings(true, 10, "Tahoma", 9, clNavy);
    canvas.SetCurrentDepth(12.5, std::nan(""), true);
    canvas.SetCurrentSpeed(4.26, true);
    // The speed part starts with its two separating spaces. So when only one part is old, the two
    // TextOut calls join into exactly the one-piece text.
    const String depth = "HF: 12.50 m  LF: ---", speed = "  4.3 kn";
    const struct {
        bool DepthStale, SpeedStale;
        TTexts Texts;
        TColor Box;
        size_t GreyGrounds;
    } cases[] = {
        {false, false, {{depth + speed, clNavy}}, clWhite, 0},
        {true, false, {{depth, StaleTextColor}, {speed, clNavy}}, clWhite, 1},
        {false, true, {{depth, clNavy}, {speed, StaleTextColor}}, clWhite, 1},
        {true, true, {{depth + speed, StaleTextColor}}, StaleDisplayColor, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.DepthStale) + std::to_string(c.SpeedStale));
        canvas.SetDepthSpeedStale(c.DepthStale, c.SpeedStale);
        recorder.Calls.clear();
        canvas.DrawCurrentDepthOverlay(&recorder);
        TColor box = clNone;
        size_t greyGrounds = 0;
        EXPECT_EQ(drawn(box, greyGrounds), c.Texts);
        EXPECT_EQ(box, c.Box);
        EXPECT_EQ(greyGrounds, c.GreyGrounds);
    }

    // The status line's depth of a silent sounder, with a live fix.
    GGAStatusText = "RTK Fix | Spd: 1.0 kn | Depth: 7.50 m";
    GGAFixQuality = 4;
    // Everything from " | Depth" onward counts as old. That tail gets a grey ground and grey text,
    // while the live fix keeps the box lime and the head black.
    GGAStatusStaleFrom = GGAStatusText.find(" | Depth");
    recorder.Calls.clear();
    canvas.DrawGGAOverlay(&recorder);
    TColor box = clNone;
    size_t greyGrounds = 0;
    EXPECT_EQ(drawn(box, greyGrounds), (TTexts{{"RTK Fix | Spd: 1.0 kn", clBlack}, {" | Depth: 7.50 m", StaleTextColor}}));
    EXPECT_EQ(box, clLime);
    EXPECT_EQ(greyGrounds, 1u);
}

TEST_F(Overlays, DistanceMeasureShowsDistanceOverBearing)
{
    // The world y of 200 maps to pixel y 300 - 200 = 100.
    canvas.StartDistanceMeasure(100, 200); // pixel (100, 100)
    // The distance and bearing are passed in, not computed. They are only formatted, with two and
    // one decimals.
    canvas.UpdateDistanceMeasure(160, 120, 1234.5, 45);  // pixel (160, 180)
    canvas.DrawDistanceOverlay(&recorder);
    EXPECT_EQ(Texts(), (std::vector<String>{"1234.50 m", "45.0\u00B0"}));
    const auto texts = recorder.CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    // Label centre (130, 140), top 140 - 30; the wider first text is 72 pixels wide.
    EXPECT_EQ(texts[0].Args, (std::vector<int>{130 - 36, 110}));
    EXPECT_EQ(texts[0].Font.Color, clBlack);
    // "45.0°" is 5 characters, so 40 pixels wide and centred at 130 - 20. It sits one 16-pixel
    // line plus 2 below the first text.
    EXPECT_EQ(texts[1].Args, (std::vector<int>{130 - 20, 110 + 16 + 2}));
    EXPECT_EQ(texts[1].Font.Color, clNavy);
    EXPECT_EQ(texts[0].Font.Size, 11);
    EXPECT_TRUE(texts[0].Font.Style.Contains(fsBold));

    const auto label = recorder.CallsOf("Rectangle");
    ASSERT_EQ(label.size(), 1u);
    // The yellow label spans the wider text plus 8 on each side. It runs from 2 above the first
    // line to 6 below the second: 110 + 32 + 6 = 148.
    EXPECT_EQ(label[0].Args, (std::vector<int>{130 - 36 - 8, 108, 130 + 36 + 8, 110 + 32 + 6}));
    EXPECT_EQ(label[0].Brush.Color, clYellow);
    const auto ellipses = recorder.CallsOf("Ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    // The end is 60 across and 80 down from the start, so the pixel radius is sqrt(3600 + 6400) =
    // 100 around (100, 100).
    EXPECT_EQ(ellipses[0].Args, (std::vector<int>{0, 0, 200, 200})) << "circle through the end, r = 100";
    EXPECT_EQ(ellipses[0].Brush.Style, bsClear);
    // The start dot has a radius of 3 pixels.
    EXPECT_EQ(ellipses[1].Args, (std::vector<int>{97, 97, 103, 103})) << "dot at the start";
    EXPECT_EQ(ellipses[1].Brush.Color, clRed);
    EXPECT_EQ(recorder.CallsOf("LineTo").size(), 3u) << "the line and the two strokes of the cross";
}

// An end 1 pixel from the start draws nothing, 2 pixels draws one ellipse, and 3 pixels draws
// both.
TEST_F(Overlays, DistanceMeasureNeedsTwoPixels)
{
    const struct {
        double EndX;
        size_t Ellipses; // 0: nothing at all
    } cases[] = {{101, 0}, {102, 1}, {103, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.EndX);
        canvas.StartDistanceMeasure(100, 200);
        canvas.UpdateDistanceMeasure(c.EndX, 200, 1, 90);
        recorder.Calls.clear();
        canvas.DrawDistanceOverlay(&recorder);
        EXPECT_EQ(recorder.CallsOf("Ellipse").size(), c.Ellipses);
        EXPECT_EQ(recorder.Calls.empty(), c.Ellipses == 0);
    }
    // Once the measure ends, updates are ignored and nothing is drawn. MeasureEndX keeps the 103
    // from the last case.
    canvas.EndDistanceMeasure();
    canvas.UpdateDistanceMeasure(300, 300, 5, 5);
    EXPECT_EQ(canvas.MeasureEndX, 103) << "no update outside a measure";
    recorder.Calls.clear();
    canvas.DrawDistanceOverlay(&recorder);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST_F(Overlays, DepthLabelsKeepTheirSpacingAndTheNewest)
{
    canvas.AddDepthLabel(100, 100, 5);
    // This label is 9.99 from the first, below the spacing of 10, so it is dropped.
    canvas.AddDepthLabel(109.99, 100, 6);
    // Its offset from (100, 100) is (6, 8), so the distance is exactly 10 and it is kept. A
    // spacing equal to the minimum passes.
    canvas.AddDepthLabel(106, 108, 7); // exactly 10 away
    ASSERT_EQ(canvas.DepthLabels.size(), 2u);
    EXPECT_EQ(canvas.DepthLabels[1].Depth, 7);

    canvas.ClearDepthLabels();
    canvas.DepthLabelMinSpacing = 0;
    // With no spacing test every label is added. After 10001 additions 9001 remain, and labels 1
    // to 1000 are gone, so the oldest are dropped first.
    for (int i = 1; i <= 10001; ++i)
        canvas.AddDepthLabel(i, 0, i);
    ASSERT_EQ(canvas.DepthLabels.size(), 9001u);
    EXPECT_EQ(canvas.DepthLabels.front().Depth, 1001);
    EXPECT_EQ(canvas.DepthLabels.back().Depth, 10001);
}

TEST_F(Overlays, LabelsAreCentredAndCulled)
{
    canvas.SetDepthLabelSettings(true, 10, "Verdana", 10, clPurple);
    canvas.AddDepthLabel(100, 200, 12.34);  // pixel (100, 100)
    // Labels may lie up to 50 pixels past the right edge and still be drawn. Pixel x -51 and pixel
    // y H + 21 fall outside the kept area.
    canvas.AddDepthLabel(-51, 200, 1);      // pixel -51: culled
    canvas.AddDepthLabel(450, 200, 2);      // pixel W + 50: drawn
    canvas.AddDepthLabel(100, -21, 3);      // pixel H + 21: culled
    canvas.AddEventLabel(200, 150, 17);     // pixel (200, 150)
    canvas.AddEventLabel(200, 150, 17);     // event labels have no spacing test
    canvas.AddEventLabel(200, 400, 18);     // pixel y -100: culled
    canvas.DrawDepthLabelsOverlay(&recorder);
    canvas.DrawEventLabelsOverlay(&recorder);
    const auto texts = recorder.CallsOf("TextOut");
    // Four texts: "12.3" and "2.0", then both copies of event 17. Event 18 is culled.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text, "12.3");
    // "12.3" is 4 characters, or 32 pixels, centred on x. Half the 16-pixel line height centres it
    // on y.
    EXPECT_EQ(texts[0].Args, (std::vector<int>{100 - 16, 100 - 8}));
    EXPECT_EQ(texts[0].Font.Name, "Verdana");
    EXPECT_EQ(texts[0].Font.Color, clPurple);
    EXPECT_FALSE(texts[0].Font.Style.Contains(fsBold));
    EXPECT_EQ(texts[1].Text, "2.0");
    EXPECT_EQ(texts[2].Text, "17");
    EXPECT_EQ(texts[2].Args, (std::vector<int>{200 - 8, 150 - 8}));
    EXPECT_EQ(texts[2].Font.Size, EventLabelFontSize);
    EXPECT_EQ(texts[2].Font.Color, EventLabelColor);
    EXPECT_TRUE(texts[2].Font.Style.Contains(fsBold));

    recorder.Calls.clear();
    // With the first setting off, no depth label is drawn.
    canvas.SetDepthLabelSettings(false, 10, "Verdana", 10, clPurple);
    canvas.DrawDepthLabelsOverlay(&recorder);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST_F(Overlays, DrawnInOrderWithoutTouchingTheBackBuffer)
{
    // The back buffer is built here so Dirty starts false. The later checks then show that the
    // overlay setters leave it so.
    canvas.Paint();
    ASSERT_FALSE(canvas.Dirty);
    canvas.StartDistanceMeasure(100, 200);
    canvas.UpdateDistanceMeasure(160, 120, 1234.5, 45);
    // A depth of 3.25 appears as "3.3", with one decimal. An event number appears as a plain
    // integer.
    canvas.AddDepthLabel(50, 50, 3.25);
    canvas.AddEventLabel(60, 60, 7);
    canvas.SetCurrentDepth(12.5, 0, true);
    canvas.SetCurrentSpeed(4.26, true);
    canvas.SetDepthLabelSettings(true, 10, "Arial", 12, clBlack);
    canvas.ToggleDepthSpeedDisplayMode();
    canvas.ToggleGGAOverlayPosition();
    GGAStatusText = "RTK Fixed";
    EXPECT_FALSE(canvas.Dirty) << "overlay setters only invalidate";
    canvas.DrawOverlays(&recorder);
    // The order is the distance measure, depth labels, event labels, the depth and speed box, then
    // the GNSS status box.
    EXPECT_EQ(Texts(), (std::vector<String>{"1234.50 m", "45.0\u00B0", "3.3", "7", "HF: 12.50 m  4.3 kn",
                                            "RTK Fixed"}));
}

TEST_F(Overlays, CornersCycle)
{
    // Both corner settings advance by one from 0 on each toggle and wrap from 3 back to 0.
    for (int expected : {1, 2, 3, 0}) {
        canvas.ToggleDepthSpeedDisplayMode();
        canvas.ToggleGGAOverlayPosition();
        EXPECT_EQ(canvas.DepthSpeedDisplayMode, expected);
        EXPECT_EQ(canvas.GGAOverlayPosition, expected);
    }
}

TEST_F(Overlays, GnssBoxColoursByFixQuality)
{
    GGAStatusText = "FIX  4.2 kn  14 sats";
    const struct {
        int Quality;
        TColor Fill, Text;
    } cases[] = {{0, clRed, clBlack}, {1, clRed, clBlack}, {2, clAqua, clBlack}, {4, clLime, clBlack},
                 {5, clYellow, clBlack}, {7, clLime, clBlack}, {-1, clYellow, clBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Quality);
        // Each fill and text pair is first checked to read at ReadableContrast or better, so the
        // table itself stays readable.
        EXPECT_GE(ContrastRatio(c.Text, c.Fill), ReadableContrast);
        GGAFixQuality = c.Quality;
        // Setting Dirty forces Paint to redraw. Colours are read from the screen canvas, where the
        // GNSS box is drawn over the back buffer.
        canvas.Dirty = true;
        canvas.Paint();
        TCanvas* screen = canvas.Canvas;
        // The box reaches from 6 pixels left of the text origin (8, 8); its left margin has the fill.
        EXPECT_EQ(screen->GetPixel(4, 14), c.Fill);
        EXPECT_EQ(screen->GetPixel(1, 14), clWhite) << "outside the box";
        int textPixels = 0;
        for (int x = 8; x < 60; ++x)
            for (int y = 8; y < 22; ++y)
                textPixels += screen->GetPixel(x, y) == c.Text;
        // More than 10 pixels in the text colour inside the text area means the status text was
        // drawn in that colour.
        EXPECT_GT(textPixels, 10);
    }
}

TEST_F(Overlays, HitTestOfTheGnssBoxMatchesTheDrawnBox)
{
    canvas.SetBounds(0, 0, 800, 300);
    canvas.WorldSet(0, 300, 800, 0);
    GGAStatusText = "RTK Fixed  0.3 kn";
    GGAFixQuality = 5;
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        canvas.GGAOverlayPosition = position;
        TBitmap bitmap;
        bitmap.SetSize(800, 300);
        canvas.DrawGGAOverlay(bitmap.Canvas);
        // The drawn box: its fill on the middle row of the text.
        const int row = 8 + bitmap.Canvas->TextHeight(GGAStatusText) / 2;
        int left = -1, right = -1;
        for (int x = 0; x < 800; ++x)
            if (bitmap.Canvas->GetPixel(x, row) == clYellow) {
                if (left < 0)
                    left = x;
                right = x;
            }
        ASSERT_GE(left, 0);
        // 8 pixels of margin to the text, 6 of box around it; the right column stays out of a filled shape.
        if (position == 0) {
            EXPECT_EQ(left, 2);
        } else {
            EXPECT_EQ(right, 800 - 8 + 5);
        }
        EXPECT_TRUE(canvas.IsPointInGGAOverlay(left, row));
        EXPECT_FALSE(canvas.IsPointInGGAOverlay(left - 1, row));
        // The hit area takes in the unfilled right column one past the last yellow pixel, and
        // nothing beyond it.
        EXPECT_TRUE(canvas.IsPointInGGAOverlay(right + 1, row)) << "the right edge itself counts";
        EXPECT_FALSE(canvas.IsPointInGGAOverlay(right + 2, row));
        // The box top is at 8 - 6 = 2. Row 2 hits and row 1 does not.
        EXPECT_TRUE(canvas.IsPointInGGAOverlay(left, 2));
        EXPECT_FALSE(canvas.IsPointInGGAOverlay(left, 1));
        // Point (5, 5) lies in the box only when it sits top left, at position 0.
        EXPECT_EQ(canvas.IsPointInGGAOverlay(5, 5), position == 0);
    }
    GGAStatusText.clear();
    // With no status text, no point hits the box.
    EXPECT_FALSE(canvas.IsPointInGGAOverlay(5, 5));
}

} // namespace
