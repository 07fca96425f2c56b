// The recording canvas: calls, arguments, state and fixed text metrics.
#include <gtest/gtest.h>

#include "platform/vcl/RecordingCanvas.h"

namespace {

TEST(RecordingCanvasTest, RecordsCallsWithTheStateTheyDrewWith)
{
    TRecordingCanvas canvas;
    canvas.Pen->Color = clRed;
    canvas.Pen->Width = 3;
    canvas.MoveTo(1, 2);
    canvas.LineTo(10, 20);
    canvas.Brush->Style = bsClear;
    canvas.Font->Name = "Arial";
    canvas.Font->Orientation = 450;
    canvas.TextOut(5, 6, "ab\xC3\xA9"); // three characters
    const TPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    canvas.Polygon(triangle);

    ASSERT_EQ(canvas.Calls.size(), 4u);
    const TCanvasCall& line = canvas.Calls[1];
    EXPECT_EQ(line.Op, "LineTo");
    EXPECT_EQ(line.Args, (std::vector<int>{10, 20}));
    EXPECT_EQ(line.Points, (std::vector<TPoint>{{1, 2}, {10, 20}}));
    EXPECT_EQ(line.Pen.Color, clRed);
    EXPECT_EQ(line.Pen.Width, 3);
    EXPECT_EQ(line.Brush.Style, bsSolid);

    const TCanvasCall text = canvas.CallsOf("TextOut").at(0);
    EXPECT_EQ(text.Text, "ab\xC3\xA9");
    EXPECT_EQ(text.Brush.Style, bsClear);
    EXPECT_EQ(text.Font.Name, "Arial");
    EXPECT_EQ(text.Font.Orientation, 450);
    EXPECT_EQ(canvas.PenPos, Point(5 + 3 * 8, 6));
    EXPECT_EQ(canvas.CallsOf("Polygon").at(0).Points.size(), 3u);
}

TEST(RecordingCanvasTest, TextMetricsAndPixelsAreFixed)
{
    TRecordingCanvas canvas;
    canvas.CharWidth = 7;
    canvas.LineHeight = 13;
    EXPECT_EQ(canvas.TextExtent("abcd"), (TSize{28, 13}));
    canvas.Pixels[3][4] = clBlue;
    EXPECT_EQ(canvas.Pixels[3][4], clBlue);
    EXPECT_EQ(canvas.Pixels[5][5], clWhite);
    EXPECT_EQ(canvas.Pixels[-1][5], -1);
    EXPECT_EQ(canvas.CallsOf("SetPixel").size(), 1u);
}

} // namespace
