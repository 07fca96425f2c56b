// Bitmaps: size changes, PNG and BMP files, drawing bitmaps and copying between canvases.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/vcl/GraphicsQt.h"
#include "tests/platform/vcl/GraphicsTesting.h"

namespace {

class BitmapFileTest : public BitmapTest {
protected:
    std::string TempPath(const std::string& name) { return testing::TempDir() + "graphics_" + name; }

    // A picture with a colour in every channel and a pixel at each corner.
    void PaintPattern()
    {
        PaintBands();
        Canvas().Pixels[0][0] = RGB(1, 2, 3);
        Canvas().Pixels[39][29] = RGB(250, 251, 252);
    }
};

TEST_F(BitmapFileTest, NewBitmapIsWhiteAndGrowingKeepsTheOldPixels)
{
    EXPECT_EQ(PaintedBounds(), Rect(1 << 20, 1 << 20, -(1 << 20), -(1 << 20)));
    Canvas().Pixels[39][29] = clRed;
    Bitmap.SetSize(50, 35);
    EXPECT_EQ(At(39, 29), clRed);
    EXPECT_EQ(At(49, 34), clWhite);
    Bitmap.Width = 10;
    EXPECT_EQ(Canvas().ClipRect(), Rect(0, 0, 10, 35));
}

TEST_F(BitmapFileTest, AssignTellsTheOwnerOnceThePixelsAreCopied)
{
    // A button shows its glyph from the bitmap when told of a change: it must see the copied pixels, not the
    // white picture of the new size that comes first.
    Canvas().Pixels[3][4] = clRed;
    TBitmap glyph;
    std::vector<TColor> seen;
    glyph.OnChange = [&](TObject*) { seen.push_back(glyph.Width > 3 ? glyph.Canvas->Pixels[3][4] : clNone); };
    glyph.Assign(Bitmap);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), clRed);
}

// The figures written straight into the pixels keep what they learnt of the image between calls. A copy of the
// bitmap taken between two drawings shares its pixels until one is written, so it must keep the picture it
// was taken with; and a bitmap that grew must be drawn on to its new edges. Locked or not.
TEST_F(BitmapFileTest, DirectDrawingNeitherReachesACopyNorMissesANewSize)
{
    const std::pair<const char*, std::function<void(TCanvas&, int)>> figures[] = {
        {"fill", [](TCanvas& c, int at) { c.FillRect(Rect(at, at, at + 5, at + 4)); }},
        {"line", [](TCanvas& c, int at) { c.MoveTo(at, at); c.LineTo(at + 6, at + 3); }},
        {"ellipse", [](TCanvas& c, int at) { c.Ellipse(at, at, at + 6, at + 6); }},
        {"text", [](TCanvas& c, int at) { c.TextOut(at, at, "8"); }},
    };
    for (const auto& [name, draw] : figures)
        for (bool locked : {false, true}) {
            Bitmap.SetSize(0, 0);
            Bitmap.SetSize(40, 30);
            Canvas().Brush->Color = clRed;
            Canvas().Pen->Color = clRed;
            Canvas().Font->Color = clRed;
            if (locked)
                Canvas().Lock();
            draw(Canvas(), 3);
            ASSERT_FALSE(Painted().empty()) << name;
            TBitmap copy;
            copy.Assign(Bitmap);
            const auto taken = Snapshot();
            draw(Canvas(), 20);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(copy.Canvas->Pixels[x][y], taken[static_cast<size_t>(y * 40 + x)])
                        << name << (locked ? " locked" : "") << " at " << x << "," << y;
            EXPECT_NE(Snapshot(), taken) << name;
            if (locked)
                Canvas().Unlock(); // a locked surface keeps its size
            Bitmap.SetSize(90, 70);
            if (locked)
                Canvas().Lock();
            draw(Canvas(), 60);
            int beyond = 0;
            for (const TPoint& p : Painted())
                beyond += (p.X >= 40 || p.Y >= 30) && At(p.X, p.Y) == clRed;
            EXPECT_GT(beyond, 0) << name << (locked ? " locked" : "");
            if (locked)
                Canvas().Unlock();
        }
}

TEST_F(BitmapFileTest, PngSavesAndLoadsEveryPixel)
{
    PaintPattern();
    const auto before = Snapshot();
    const std::string path = TempPath("roundtrip.PNG");
    ASSERT_TRUE(Bitmap.SaveToFile(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    TBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.Width, 40);
    EXPECT_EQ(loaded.Height, 30);
    Bitmap.Assign(loaded);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BitmapFileTest, OtherNamesSaveWindowsBitmaps)
{
    PaintPattern();
    const auto before = Snapshot();
    const std::string path = TempPath("picture.bmp");
    ASSERT_TRUE(Bitmap.SaveToFile(path));
    EXPECT_EQ(QImageReader(QString::fromStdString(path)).format(), "bmp");
    Bitmap.SetSize(1, 1);
    ASSERT_TRUE(Bitmap.LoadFromFile(path));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BitmapFileTest, FailedLoadLeavesTheBitmap)
{
    PaintPattern();
    const auto before = Snapshot();
    EXPECT_FALSE(Bitmap.LoadFromFile(TempPath("missing.png")));
    EXPECT_EQ(Snapshot(), before);
    TBitmap empty;
    EXPECT_FALSE(empty.SaveToFile(TempPath("empty.png")));
}

TEST_F(BitmapFileTest, PngImageSavesTwentyFourBitsAtTheChosenCompression)
{
    PaintPattern();
    Bitmap.PixelFormat = pf24bit;
    TPngImage png;
    png.Assign(&Bitmap);
    png.CompressionLevel = 0;
    ASSERT_TRUE(png.SaveToFile(TempPath("level0.png")));
    png.CompressionLevel = 9;
    ASSERT_TRUE(png.SaveToFile(TempPath("level9.png")));
    EXPECT_GT(std::filesystem::file_size(TempPath("level0.png")), std::filesystem::file_size(TempPath("level9.png")));

    const QImage saved(QString::fromStdString(TempPath("level9.png")));
    EXPECT_FALSE(saved.hasAlphaChannel());
    TPngImage loaded;
    ASSERT_TRUE(loaded.LoadFromFile(TempPath("level9.png")));
    TBitmap copy;
    loaded.AssignTo(&copy);
    EXPECT_EQ(copy.Canvas->Pixels[39][29], RGB(250, 251, 252));
}

TEST_F(BitmapFileTest, DrawAndCopyRectPlacePixels)
{
    TBitmap stamp;
    stamp.SetSize(3, 2);
    stamp.Canvas->Brush->Color = clRed;
    stamp.Canvas->FillRect(Rect(0, 0, 3, 2));
    Canvas().Draw(5, 6, &stamp);
    EXPECT_EQ(PaintedBounds(), Rect(5, 6, 8, 8));

    // Copy within the same canvas: the source is read before it is overwritten.
    Canvas().CopyRect(Rect(6, 7, 12, 11), &Canvas(), Rect(5, 6, 8, 8));
    EXPECT_EQ(PaintedBounds(), Rect(5, 6, 12, 11));
    EXPECT_EQ(At(11, 10), clRed);
}

TEST(PainterCanvasTest, DrawsThroughAnActivePainterAndReadsItsImage)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtCanvas canvas(&painter);
    canvas.Brush->Color = clLime;
    canvas.FillRect(Rect(2, 2, 4, 4));
    canvas.MoveTo(0, 9);
    canvas.LineTo(5, 9);
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 20, 10));
    painter.end();
    EXPECT_EQ(FromQRgb(image.pixel(3, 3)), clLime);
    EXPECT_EQ(FromQRgb(image.pixel(4, 4)), clWhite);
    EXPECT_EQ(FromQRgb(image.pixel(4, 9)), clBlack);
    EXPECT_EQ(FromQRgb(image.pixel(5, 9)), clWhite);
}

// Through a painter one-pixel lines are drawn as points under the raster operation, not written directly.
TEST(PainterCanvasTest, XorThroughAPainterDrawnTwiceRestores)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QImage before = image.copy();
    QPainter painter(&image);
    TQtCanvas canvas(&painter);
    canvas.Pen->Mode = pmXor;
    canvas.Pen->Color = clWhite;
    const TPoint path[] = {{0, 0}, {19, 9}, {0, 9}};
    canvas.Polyline(path);
    EXPECT_EQ(canvas.GetPixel(19, 9), RGB(245, 55, 225));
    canvas.Polyline(path);
    painter.end();
    EXPECT_EQ(image, before);
}

TEST(PainterCanvasTest, DetachedCanvasDrawsNothingAndReadsNothing)
{
    TQtCanvas canvas;
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(canvas.GetPixel(0, 0), -1);
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 0, 0));
    EXPECT_GT(canvas.TextWidth("x"), 0);
}

} // namespace
