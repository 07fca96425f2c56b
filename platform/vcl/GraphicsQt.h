#pragma once
// Private to the platform layer: the Qt side of the graphics classes. A control draws through TQtCanvas,
// attached either to its persistent back image (outside painting) or to the painter of a paint event.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/vcl/Graphics.h"

// The pixels of a TBitmap or TPngImage: Format_RGB32 for bitmaps.
struct TBitmapImage {
    QImage Image;
};

inline QImage& BitmapImage(TBitmap& bitmap) { return bitmap.Image().Image; }
inline const QImage& BitmapImage(const TBitmap& bitmap) { return bitmap.Image().Image; }

QColor ToQColor(TColor color);
TColor FromQRgb(QRgb rgb);
// The substituted family, the pixel size, the styles, and no antialiasing.
QFont ToQFont(const TFont& font);

// A canvas on a QImage or on an active QPainter. Detached, it draws nothing and reads -1 for pixels.
// On an image each operation opens its own painter, so the image may be resized or shown between calls;
// while the canvas is locked they share one.
// On a painter each operation saves and restores the painter's state.
class TQtCanvas : public TCanvas {
public:
    TQtCanvas() = default;
    explicit TQtCanvas(QImage* image) { AttachImage(image); }
    explicit TQtCanvas(QPainter* painter) { AttachPainter(painter); }

    void AttachImage(QImage* image);
    void AttachPainter(QPainter* painter);
    void Detach();
    // The image drawn on, directly or through the painter; null when there is none.
    QImage* TargetImage() const;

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
    // While locked, every drawing call on an attached image goes through one painter, begun at the first
    // call and ended at the last Unlock (or when the image is detached or replaced).
    void Lock() override;
    void Unlock() override;

private:
    template <class Paint>
    void WithPainter(Paint&& paint);
    // The painter of a locked canvas on its image, begun when needed; null when not locked.
    QPainter* LockedPainter();
    void EndLockedPainter();
    void StrokePath(std::span<const TPoint> points, bool closed);
    void FillWithBrush(QPainter& painter, const QPainterPath& area);
    void DrawText(const TRect* clip, int x, int y, const String& text);
    // The outline of an ellipse-like figure in the box: pen, brush, and the null-pen rule.
    template <class Shape>
    void DrawBoxFigure(int x1, int y1, int x2, int y2, Shape&& shape);
    // A small solid ellipse copied from the pixels drawn once for its box size; false when it does not qualify.
    bool StampEllipse(int x1, int y1, int x2, int y2);
    // An upright text copied from the pixels drawn once for its font and caption, the pen moved past it; false
    // when it does not qualify.
    bool StampText(int x, int y, const String& text);

    // The pixels of the attached image to be written directly: a 32-bit opaque image of its own, not drawn on
    // through a painter of the caller's.
    struct TDirectPixels {
        QRgb* Bits = nullptr;
        qsizetype Stride = 0; // pixels from one row to the next
        int Width = 0;
        int Height = 0;
        QRgb* Row(int y) const { return Bits + y * Stride; }
    };
    // Those pixels, null when the canvas has none. Asking the image for them costs more than writing a small
    // figure, so they are kept while the image has neither changed nor been shared since.
    const TDirectPixels* DirectPixels();
    // A one-pixel solid copying pen straight into those pixels.
    void StrokePlain(const TDirectPixels& direct, std::span<const TPoint> points, bool closed);

    QImage* FImage = nullptr;
    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FLocked;
    const uchar* FLockedBits = nullptr; // the pixels FLocked paints on: a replaced image needs a new painter
    TDirectPixels FDirect;              // valid while FDirect.Bits is set and the image's cache key is FDirectKey
    qint64 FDirectKey = 0;
};

// The Qt application that fonts and widgets need, created on first use (offscreen when there is no display)
// with LC_NUMERIC put back to "C". The class library's application object creates it the same way.
void EnsureQtApplication();
