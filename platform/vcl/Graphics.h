#pragma once
// Colours, pens, brushes, fonts, canvases and bitmaps of the class library.
//
// Drawing is aliased and follows the Windows pixel rules: FillRect and Rectangle leave out the right column
// and the bottom row, LineTo leaves out its end pixel, Polygon fills even-odd, TextOut puts the top-left of the
// text cell at (x, y). The Qt canvas behind these classes lives in platform/vcl/GraphicsQt.h.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/vcl/Object.h"
#include "platform/vcl/Types.h"

// ---- Colours -------------------------------------------------------------------------------------
// 0x00BBGGRR. Negative values are system colours (0xFF000000 | Windows colour index) and clNone/clDefault
// are markers; ColorToRGB turns every one of them into a real colour.
using TColor = int;

constexpr TColor RGB(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: the Windows colour index in the low byte.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// The 0x00BBGGRR colour that `color` stands for: system colours take the fixed Windows 10 defaults (so a
// drawing looks the same on every desktop), clNone is white and clDefault black; others are returned as given.
TColor ColorToRGB(TColor color);

// ---- Graphics objects ----------------------------------------------------------------------------
// Pens, brushes, fonts and bitmaps are plain values read at each drawing call. Their properties are fields
// that tell the owning object when they change, so a control can follow its Font and a bitmap its size:
// `Canvas->Pen->Color = clRed;  TColor c = Canvas->Pen->Color;  Font->Style->Contains(fsBold)`.
class TGraphicsObject : public TPersistent {
public:
    // Raised after any property changed; a control sets it to follow its font.
    TNotifyEvent OnChange;
    virtual void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
};

template <class T>
class TGraphicsField {
public:
    TGraphicsField(TGraphicsObject* owner, T value) : FOwner(owner), FValue(std::move(value)) {}
    TGraphicsField(const TGraphicsField&) = delete;
    TGraphicsField& operator=(const TGraphicsField& other) { return *this = other.FValue; }
    TGraphicsField& operator=(const T& value)
    {
        if (!(FValue == value)) {
            FValue = value;
            FOwner->Changed();
        }
        return *this;
    }
    operator const T&() const { return FValue; }
    const T& Get() const { return FValue; }
    const T* operator->() const { return &FValue; }
    friend bool operator==(const TGraphicsField& a, const TGraphicsField& b) { return a.FValue == b.FValue; }
    friend bool operator==(const TGraphicsField& a, const T& b) { return a.FValue == b; }

private:
    TGraphicsObject* FOwner;
    T FValue;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Raster operations of the pen (and of the brush of filled figures), as the Windows ROP2 codes.
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle : unsigned char { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
                                   bsDiagCross };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles: `TFontStyles() << fsBold << fsItalic`, `Style->Contains(fsBold)`.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    friend constexpr TFontStyles operator<<(TFontStyles set, TFontStyle s) { set.FBits |= Bit(s); return set; }
    friend constexpr TFontStyles operator>>(TFontStyles set, TFontStyle s) { set.FBits &= ~Bit(s); return set; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
    unsigned FBits = 0;
};

class TPen : public TGraphicsObject {
public:
    TGraphicsField<TColor> Color{this, clBlack};
    TGraphicsField<int> Width{this, 1};           // pixels; 0 and 1 draw one pixel wide
    TGraphicsField<TPenStyle> Style{this, psSolid}; // dash styles apply to one-pixel pens only, as on Windows
    TGraphicsField<TPenMode> Mode{this, pmCopy};
    void Assign(const TPen& source);
};

class TBrush : public TGraphicsObject {
public:
    TGraphicsField<TColor> Color{this, clWhite};
    TGraphicsField<TBrushStyle> Style{this, bsSolid}; // hatches draw on a transparent background
    void Assign(const TBrush& source);
};

constexpr int DEFAULT_CHARSET = 1;
constexpr int ANSI_CHARSET = 0;
constexpr int OEM_CHARSET = 255;

class TFont : public TGraphicsObject {
public:
    TGraphicsField<String> Name{this, "Tahoma"};  // Windows names are substituted, see SubstituteFontName
    TGraphicsField<int> Size{this, 8};            // points at 96 dpi
    TGraphicsField<TColor> Color{this, clWindowText};
    TGraphicsField<TFontStyles> Style{this, TFontStyles()};
    TGraphicsField<int> Orientation{this, 0};     // tenths of a degree, counter-clockwise about the text origin
    TGraphicsField<int> Charset{this, DEFAULT_CHARSET}; // kept for the settings; text is UTF-8 whatever it says
    // Height in pixels as the class library has it: negative is the character height (-Size * 96 / 72,
    // rounded), positive the cell height. Setting it sets Size.
    int Height() const;
    void SetHeight(int height);
    // The em height in pixels that text is drawn with.
    int PixelSize() const;
    void Assign(const TFont& source);
};

// The installed, metric-compatible family that draws a Windows font name ("Arial" -> "Liberation Sans");
// names without a substitute are returned as given. Matching ignores case.
String SubstituteFontName(const String& name);

// ---- Canvas --------------------------------------------------------------------------------------
struct TSize {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

class TBitmap;
class TCanvas;

// `Canvas->Pixels[x][y] = clRed; TColor c = Canvas->Pixels[x][y];`
class TCanvasPixels {
public:
    class Pixel {
    public:
        Pixel(TCanvas* canvas, int x, int y) : FCanvas(canvas), FX(x), FY(y) {}
        operator TColor() const;
        Pixel& operator=(TColor color);

    private:
        TCanvas* FCanvas;
        int FX, FY;
    };
    class Column {
    public:
        Column(TCanvas* canvas, int x) : FCanvas(canvas), FX(x) {}
        Pixel operator[](int y) const { return {FCanvas, FX, y}; }

    private:
        TCanvas* FCanvas;
        int FX;
    };
    explicit TCanvasPixels(TCanvas* canvas) : FCanvas(canvas) {}
    Column operator[](int x) const { return {FCanvas, x}; }

private:
    TCanvas* FCanvas;
};

// A surface to draw on. Every drawing operation is virtual so that a recording canvas can stand in for the
// real one (platform/vcl/RecordingCanvas.h). Coordinates are pixels, y pointing down.
class TCanvas : public TPersistent {
public:
    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

private:
    TPen FPen;
    TBrush FBrush;
    TFont FFont;

public:
    TPen* const Pen = &FPen;
    TBrush* const Brush = &FBrush;
    TFont* const Font = &FFont;
    TPoint PenPos;                 // where the next LineTo starts
    TCanvasPixels Pixels{this};

    virtual void MoveTo(int x, int y);
    // A line from PenPos to (x, y) without its end pixel; PenPos becomes (x, y).
    virtual void LineTo(int x, int y) = 0;
    // Outline with the pen, interior with the brush; the right column and bottom row stay out.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    virtual void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) = 0;
    // The brush over Left..Right-1, Top..Bottom-1; the pen and its mode play no part.
    virtual void FillRect(const TRect& r) = 0;
    // A one-pixel frame along the inside of r in the brush colour.
    virtual void FrameRect(const TRect& r) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Counter-clockwise arc of the ellipse in the box (x1, y1)-(x2, y2), from the ray towards (x3, y3) to
    // the ray towards (x4, y4).
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // Closed figure filled even-odd with the brush and outlined with the pen.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // Cubic Bezier curves: 1 + 3n points, each curve starting at the end of the previous one.
    virtual void PolyBezier(std::span<const TPoint> points) = 0;
    // Text with the top-left of its cell at (x, y), rotated by Font->Orientation about (x, y). A solid
    // brush paints the cell first; any other brush leaves the background.
    virtual void TextOut(int x, int y, const String& text) = 0;
    // Text at (x, y) clipped to r; a solid brush paints all of r first.
    virtual void TextRect(const TRect& r, int x, int y, const String& text) = 0;
    virtual int TextWidth(const String& text) = 0;
    virtual int TextHeight(const String& text) = 0;
    TSize TextExtent(const String& text) { return {TextWidth(text), TextHeight(text)}; }
    // One pixel, whatever the pen mode; GetPixel gives -1 outside the surface.
    virtual TColor GetPixel(int x, int y) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    virtual void Draw(int x, int y, const TBitmap* bitmap) = 0;
    // Copies srcRect of source, stretched, into dest.
    virtual void CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect) = 0;
    // The part of the surface that drawing can reach.
    virtual TRect ClipRect() = 0;

    // Keeps the surface prepared for drawing from the first Lock to the matching Unlock, so that a run of
    // drawing calls (the rebuild of a back buffer) shares what each call would otherwise set up and tear
    // down. Calls nest; LockCount tells how deep. The surface must keep its size while locked.
    virtual void Lock();
    virtual void Unlock();
    int LockCount = 0;
};

// Lock for the lifetime of the object: `TCanvasLock lock(buffer);`.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas* canvas) : FCanvas(canvas) { FCanvas->Lock(); }
    ~TCanvasLock() { FCanvas->Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas* FCanvas;
};

// ---- Bitmaps -------------------------------------------------------------------------------------
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

struct TBitmapImage;

// An image in memory with a canvas of its own. New bitmaps and grown areas are white.
class TBitmap : public TGraphicsObject {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

private:
    std::unique_ptr<TBitmapImage> FImage;
    std::unique_ptr<TCanvas> FCanvas;

public:
    TGraphicsField<int> Width{this, 0};
    TGraphicsField<int> Height{this, 0};
    TGraphicsField<TPixelFormat> PixelFormat{this, pfDevice}; // pf24bit saves without alpha; drawing is 32 bit
    TCanvas* const Canvas;

    void SetSize(int width, int height);
    void Assign(const TBitmap& source);
    // Writes PNG when the name ends in ".png" (any case), else a Windows bitmap. False when it cannot write.
    bool SaveToFile(const String& fileName) const;
    // Reads any PNG or BMP file; false, and the bitmap unchanged, when the file cannot be read.
    bool LoadFromFile(const String& fileName);
    void Changed() override;

    TBitmapImage& Image() const { return *FImage; }
};

// A PNG picture made from a bitmap, saved with a chosen zlib compression level (0..9).
class TPngImage : public TPersistent {
public:
    TPngImage();
    ~TPngImage() override;
    int CompressionLevel = 9;
    void Assign(const TBitmap* bitmap);
    // Replaces the file whole or not at all. False when it fails, errno then saying why (0: the picture could
    // not be made).
    bool SaveToFile(const String& fileName) const;
    bool LoadFromFile(const String& fileName);
    // Copies the picture into a bitmap.
    void AssignTo(TBitmap* bitmap) const;
    int Width() const;
    int Height() const;

private:
    std::unique_ptr<TBitmapImage> FImage;
};
