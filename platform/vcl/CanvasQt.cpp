// Drawing on Qt images and painters with the Windows pixel rules.
#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/LineRaster.h"

namespace {

// Rows of a solid fill up to this many pixels wide are filled in place rather than copied from the first.
constexpr int NarrowFillColumns = 32;

// What a pen or a figure's brush puts on the surface under the pen mode (the Windows ROP2 codes).
struct TInk {
    bool Visible = true;
    QColor Color;
    QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
};

TInk InkFor(TColor color, TPenMode mode)
{
    TInk ink{true, ToQColor(color), QPainter::CompositionMode_SourceOver};
    switch (mode) {
    case pmBlack: ink.Color = Qt::black; break;
    case pmWhite: ink.Color = Qt::white; break;
    case pmNop: ink.Visible = false; break;
    case pmNot: ink.Mode = QPainter::RasterOp_NotDestination; break;
    case pmCopy: break;
    case pmNotCopy: ink.Mode = QPainter::RasterOp_NotSource; break;
    case pmMergePenNot: ink.Mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: ink.Mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: ink.Mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: ink.Mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case pmMerge: ink.Mode = QPainter::RasterOp_SourceOrDestination; break;
    case pmNotMerge: ink.Mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: ink.Mode = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMask: ink.Mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: ink.Mode = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: ink.Mode = QPainter::RasterOp_NotSourceXorDestination; break;
    }
    return ink;
}

// On and off runs, in pixels, of the dash styles of one-pixel pens as Windows draws them; empty for solid.
std::span<const int> DashRuns(TPenStyle style)
{
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return {};
    }
}

// Whether pixel i of a dashed line is drawn.
bool DashOn(std::span<const int> runs, int64_t i)
{
    if (runs.empty())
        return true;
    int64_t k = i % std::accumulate(runs.begin(), runs.end(), 0);
    for (size_t r = 0; r < runs.size(); ++r) {
        if (k < runs[r])
            return r % 2 == 0;
        k -= runs[r];
    }
    return true;
}

// Images whose pixels a one-pixel pen writes directly: 32 bits, opaque.
bool IsDirectFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The Windows raster operation of the pen mode on one opaque pixel.
QRgb Rop2(TPenMode mode, QRgb pen, QRgb dest)
{
    QRgb result = dest;
    switch (mode) {
    case pmBlack: result = 0; break;
    case pmWhite: result = 0xFFFFFF; break;
    case pmNop: break;
    case pmNot: result = ~dest; break;
    case pmCopy: result = pen; break;
    case pmNotCopy: result = ~pen; break;
    case pmMergePenNot: result = pen | ~dest; break;
    case pmMaskPenNot: result = pen & ~dest; break;
    case pmMergeNotPen: result = ~pen | dest; break;
    case pmMaskNotPen: result = ~pen & dest; break;
    case pmMerge: result = pen | dest; break;
    case pmNotMerge: result = ~(pen | dest); break;
    case pmMask: result = pen & dest; break;
    case pmNotMask: result = ~(pen & dest); break;
    case pmXor: result = pen ^ dest; break;
    case pmNotXor: result = ~(pen ^ dest); break;
    }
    return result | 0xFF000000u;
}

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

QString ToQString(const String& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

void ResetPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
}

// Puts the corners of a box in order; false when it holds no pixel.
bool NormalizeBox(int& x1, int& y1, int& x2, int& y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return x2 > x1 && y2 > y1;
}

// The point of the cubic Bezier p0..p3 at t.
QPointF BezierPoint(const TPoint* p, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X, a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y};
}

// The opaque pixel value of a colour, as ToQColor(color).rgb() gives it, without making a QColor: it is
// taken once per line or fill, by the ten thousand in a rebuild.
QRgb OpaqueRgb(TColor color)
{
    // A plain 0x00BBGGRR colour, nearly every shape's, needs no look-up.
    const TColor rgb = (color & ~0xFFFFFF) == 0 ? color : ColorToRGB(color);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

} // namespace

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QFont ToQFont(const TFont& font)
{
    EnsureQtApplication();
    QFont q(ToQString(SubstituteFontName(font.Name)));
    q.setPixelSize(font.PixelSize());
    const TFontStyles style = font.Style;
    q.setBold(style.Contains(fsBold));
    q.setItalic(style.Contains(fsItalic));
    q.setUnderline(style.Contains(fsUnderline));
    q.setStrikeOut(style.Contains(fsStrikeOut));
    q.setStyleStrategy(QFont::NoAntialias);
    q.setKerning(false); // Windows text output does not kern
    return q;
}

void TQtCanvas::AttachImage(QImage* image)
{
    EndLockedPainter();
    FDirect = {};
    FImage = image;
    FPainter = nullptr;
}

void TQtCanvas::AttachPainter(QPainter* painter)
{
    EndLockedPainter();
    FDirect = {};
    FPainter = painter;
    FImage = nullptr;
}

void TQtCanvas::Detach()
{
    EndLockedPainter();
    FDirect = {};
    FImage = nullptr;
    FPainter = nullptr;
}

void TQtCanvas::Lock()
{
    TCanvas::Lock();
}

void TQtCanvas::Unlock()
{
    TCanvas::Unlock();
    if (LockCount == 0)
        EndLockedPainter();
}

void TQtCanvas::EndLockedPainter()
{
    FLocked.reset(); // ends the painter
    FLockedBits = nullptr;
}

QPainter* TQtCanvas::LockedPainter()
{
    if (LockCount == 0 || !FImage || FImage->isNull())
        return nullptr;
    // A painter stays valid only on the pixels it began on: an image resized, replaced or copied on write
    // since then gets a new one.
    if (FLocked && FLockedBits == FImage->constBits() && FLocked->device() == FImage)
        return FLocked.get();
    EndLockedPainter();
    FLocked = std::make_unique<QPainter>(FImage);
    ResetPainter(*FLocked);
    FLockedBits = FImage->constBits();
    return FLocked.get();
}

// A new picture, resized or copied on write, gets a new cache key (every bits() call, painter and detach moves
// it on); a shared one would need copying before it is written, which bits() does.
const TQtCanvas::TDirectPixels* TQtCanvas::DirectPixels()
{
    if (!FImage)
        return nullptr;
    if (FDirect.Bits && FImage->cacheKey() == FDirectKey && FImage->isDetached())
        return &FDirect;
    FDirect = {};
    if (FImage->isNull() || !IsDirectFormat(FImage->format()))
        return nullptr;
    uchar* bits = FImage->bits();
    if (FLocked && bits != FLockedBits)
        EndLockedPainter(); // bits() copied pixels shared with another image: the painter has the old ones
    FDirect.Bits = reinterpret_cast<QRgb*>(bits);
    FDirect.Stride = FImage->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    FDirect.Width = FImage->width();
    FDirect.Height = FImage->height();
    FDirectKey = FImage->cacheKey();
    return &FDirect;
}

QImage* TQtCanvas::TargetImage() const
{
    if (FImage)
        return FImage;
    if (FPainter && FPainter->device() && FPainter->device()->devType() == QInternal::Image)
        return static_cast<QImage*>(FPainter->device());
    return nullptr;
}

template <class Paint>
void TQtCanvas::WithPainter(Paint&& paint)
{
    if (FPainter) {
        FPainter->save();
        ResetPainter(*FPainter);
        paint(*FPainter);
        FPainter->restore();
    } else if (QPainter* locked = LockedPainter()) {
        // Only texts move or clip the painter, and they put it back themselves; the render hints were set
        // when it began and no call changes them.
        locked->setCompositionMode(QPainter::CompositionMode_SourceOver);
        locked->setPen(Qt::NoPen);
        locked->setBrush(Qt::NoBrush);
        paint(*locked);
    } else if (FImage && !FImage->isNull()) {
        QPainter painter(FImage);
        ResetPainter(painter);
        paint(painter);
    }
}

TRect TQtCanvas::ClipRect()
{
    QRect r;
    if (FImage) {
        r = FImage->rect();
    } else if (FPainter && FPainter->device()) {
        r = QRect(0, 0, FPainter->device()->width(), FPainter->device()->height());
        if (FPainter->hasClipping())
            r &= FPainter->clipBoundingRect().toAlignedRect();
    }
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// One-pixel pens are walked pixel by pixel (exact Windows pixels, each drawn once, so pmXor twice restores)
// and written straight into a 32-bit image, or drawn as points through a painter; wider pens are solid with
// round ends and joins, centred on the pixels.
void TQtCanvas::StrokePath(std::span<const TPoint> points, bool closed)
{
    if (points.size() < 2 || Pen->Style == psClear || Pen->Mode == pmNop)
        return;
    if (Pen->Width > 1) {
        const TInk ink = InkFor(Pen->Color, Pen->Mode);
        QPolygonF polygon;
        for (const TPoint& p : points)
            polygon << QPointF(p.X + 0.5, p.Y + 0.5);
        WithPainter([&](QPainter& painter) {
            painter.setCompositionMode(ink.Mode);
            painter.setPen(QPen(ink.Color, Pen->Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (closed)
                painter.drawPolygon(polygon);
            else
                painter.drawPolyline(polygon);
        });
        return;
    }
    // Each pixel of the walk is visited once, so it may be written at once: straight into a 32-bit image
    // (also under the locked painter, which paints on the same pixels), else collected for a painter.
    const TDirectPixels* direct = DirectPixels();
    // The common solid copying pen, most lines of a drawing: each pixel just takes the pen colour.
    if (direct && Pen->Mode == pmCopy && DashRuns(Pen->Style).empty()) {
        StrokePlain(*direct, points, closed);
        return;
    }
    const std::span<const int> runs = DashRuns(Pen->Style);
    const TRect clip = direct ? TRect{0, 0, direct->Width, direct->Height} : ClipRect();
    const QRgb penRgb = OpaqueRgb(Pen->Color);
    const TPenMode mode = Pen->Mode;
    std::vector<QPoint> pixels;
    int64_t along = 0;
    auto segment = [&](TPoint a, TPoint b) {
        line_raster::ForEachPixel(a, b, clip, [&](int x, int y, int64_t i) {
            if (!DashOn(runs, along + i))
                return;
            if (direct) {
                QRgb* pixel = direct->Row(y) + x;
                *pixel = Rop2(mode, penRgb, *pixel);
            } else {
                pixels.emplace_back(x, y);
            }
        });
        along += std::max(std::llabs(int64_t(b.X) - a.X), std::llabs(int64_t(b.Y) - a.Y));
    };
    for (size_t i = 1; i < points.size(); ++i)
        segment(points[i - 1], points[i]);
    if (closed)
        segment(points.back(), points.front());
    if (direct)
        return;
    const TInk ink = InkFor(Pen->Color, Pen->Mode);
    WithPainter([&](QPainter& painter) {
        painter.setCompositionMode(ink.Mode);
        painter.setPen(QPen(ink.Color, 1));
        painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    });
}

void TQtCanvas::StrokePlain(const TDirectPixels& direct, std::span<const TPoint> points, bool closed)
{
    const TRect clip{0, 0, direct.Width, direct.Height};
    const QRgb rgb = OpaqueRgb(Pen->Color) | 0xFF000000u;
    const auto segment = [&](TPoint a, TPoint b) {
        if (!line_raster::FillInside(a, b, clip, direct.Bits, direct.Stride, rgb))
            line_raster::ForEachPixel(a, b, clip, [&](int x, int y, int64_t) { direct.Row(y)[x] = rgb; });
    };
    for (size_t i = 1; i < points.size(); ++i)
        segment(points[i - 1], points[i]);
    if (closed)
        segment(points.back(), points.front());
}

// The interior of a figure: the brush under the pen mode; a clear brush leaves it.
void TQtCanvas::FillWithBrush(QPainter& painter, const QPainterPath& area)
{
    if (Brush->Style == bsClear || area.isEmpty())
        return;
    const TInk ink = InkFor(Brush->Color, Pen->Mode);
    if (!ink.Visible)
        return;
    painter.setCompositionMode(ink.Mode);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(ink.Color, ToQtBrushStyle(Brush->Style)));
    painter.drawPath(area);
}

template <class Shape>
void TQtCanvas::DrawBoxFigure(int x1, int y1, int x2, int y2, Shape&& shape)
{
    if (!NormalizeBox(x1, y1, x2, y2))
        return;
    const bool outlined = Pen->Style != psClear;
    // The outline runs through the centres of the pixels x1..x2-1; a null pen leaves the filled figure one
    // pixel smaller, as on Windows.
    QPainterPath outline;
    shape(outline, QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
    QPainterPath area;
    if (outlined)
        area = outline;
    else
        shape(area, QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    WithPainter([&](QPainter& p) {
        FillWithBrush(p, area);
        if (!outlined)
            return;
        const TInk ink = InkFor(Pen->Color, Pen->Mode);
        if (!ink.Visible)
            return;
        p.setCompositionMode(ink.Mode);
        p.setBrush(Qt::NoBrush);
        if (Pen->Width <= 1) {
            QPen pen(ink.Color, 0);
            const std::span<const int> runs = DashRuns(Pen->Style);
            if (!runs.empty())
                pen.setDashPattern(QList<qreal>(runs.begin(), runs.end()));
            p.setPen(pen);
        } else {
            p.setPen(QPen(ink.Color, Pen->Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        p.drawPath(outline);
    });
}

void TQtCanvas::LineTo(int x, int y)
{
    const TPoint line[] = {PenPos, {x, y}};
    PenPos = {x, y};
    StrokePath(line, false);
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!NormalizeBox(x1, y1, x2, y2))
        return;
    const bool outlined = Pen->Style != psClear;
    WithPainter([&](QPainter& p) {
        QPainterPath interior;
        if (!outlined)
            interior.addRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
        else if (x2 - x1 > 2 && y2 - y1 > 2)
            interior.addRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2);
        FillWithBrush(p, interior);
    });
    const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    StrokePath(corners, true);
}

void TQtCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    DrawBoxFigure(x1, y1, x2, y2, [&](QPainterPath& path, const QRectF& box) {
        path.addRoundedRect(box, std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
    });
}

namespace {
// The pixels of an ellipse in a box of one size, as offsets from the box's corner: those of the interior
// a solid brush paints, and those of the one-pixel outline drawn over it.
struct TEllipseStamp {
    struct TOffset {
        int8_t X, Y;
    };
    std::vector<TOffset> Interior;
    std::vector<TOffset> Outline;
};
// Boxes up to this size are stamped: the small circles of a drawing's soundings, drawn by the ten thousand.
constexpr int MaxStampSize = 32;
// The outline of a box one or two pixels thin can reach a pixel beyond it.
constexpr int StampMargin = 2;
} // namespace

// Rasterising is the same wherever the box lies (only whole pixels move it), so each box size is drawn
// once on a scratch image and its pixels are then written straight into the image.
bool TQtCanvas::StampEllipse(int x1, int y1, int x2, int y2)
{
    if (Pen->Style != psSolid || Pen->Width > 1 || Pen->Mode != pmCopy ||
        (Brush->Style != bsClear && Brush->Style != bsSolid))
        return false;
    const TDirectPixels* direct = DirectPixels();
    if (!direct)
        return false;
    if (!NormalizeBox(x1, y1, x2, y2))
        return true; // nothing to draw, as for any figure
    const int w = x2 - x1, h = y2 - y1;
    if (w > MaxStampSize || h > MaxStampSize || x1 < StampMargin || y1 < StampMargin ||
        x2 > direct->Width - StampMargin || y2 > direct->Height - StampMargin)
        return false;

    thread_local std::unordered_map<int, TEllipseStamp> stamps;
    auto [entry, made] = stamps.try_emplace(w * (MaxStampSize + 1) + h);
    TEllipseStamp& stamp = entry->second;
    if (made) {
        QImage scratch(w + 2 * StampMargin, h + 2 * StampMargin, QImage::Format_RGB32);
        scratch.fill(0);
        TQtCanvas painter(&scratch);
        painter.Brush->Color = clRed;
        painter.Pen->Color = clLime;
        painter.DrawBoxFigure(StampMargin, StampMargin, StampMargin + w, StampMargin + h,
                              [](QPainterPath& path, const QRectF& box) { path.addEllipse(box); });
        const QRgb interior = ToQColor(clRed).rgb();
        const QRgb outline = ToQColor(clLime).rgb();
        for (int y = 0; y < scratch.height(); ++y)
            for (int x = 0; x < scratch.width(); ++x) {
                const QRgb pixel = scratch.pixel(x, y);
                const TEllipseStamp::TOffset offset{static_cast<int8_t>(x - StampMargin),
                                                    static_cast<int8_t>(y - StampMargin)};
                if (pixel == interior)
                    stamp.Interior.push_back(offset);
                else if (pixel == outline)
                    stamp.Outline.push_back(offset);
            }
    }

    auto write = [&](const std::vector<TEllipseStamp::TOffset>& offsets, TColor color) {
        const QRgb rgb = OpaqueRgb(color);
        for (const auto& o : offsets)
            direct->Row(y1 + o.Y)[x1 + o.X] = rgb;
    };
    if (Brush->Style == bsSolid)
        write(stamp.Interior, Brush->Color);
    write(stamp.Outline, Pen->Color);
    return true;
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (StampEllipse(x1, y1, x2, y2))
        return;
    DrawBoxFigure(x1, y1, x2, y2, [](QPainterPath& path, const QRectF& box) { path.addEllipse(box); });
}

void TQtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!NormalizeBox(x1, y1, x2, y2) || Pen->Style == psClear)
        return;
    const TInk ink = InkFor(Pen->Color, Pen->Mode);
    if (!ink.Visible)
        return;
    const QRectF box(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    const QPointF centre = box.center();
    // Qt's angles run counter-clockwise from three o'clock like the Windows arc, with y pointing up.
    const double start = std::atan2(centre.y() - (y3 + 0.5), (x3 + 0.5) - centre.x()) * 180 / M_PI;
    const double end = std::atan2(centre.y() - (y4 + 0.5), (x4 + 0.5) - centre.x()) * 180 / M_PI;
    double sweep = std::fmod(end - start + 360.0, 360.0);
    if (sweep == 0)
        sweep = 360; // equal rays: the whole ellipse
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    WithPainter([&](QPainter& p) {
        p.setCompositionMode(ink.Mode);
        if (Pen->Width <= 1)
            p.setPen(QPen(ink.Color, 0));
        else
            p.setPen(QPen(ink.Color, Pen->Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    });
}

void TQtCanvas::FillRect(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top || Brush->Style == bsClear)
        return;
    // A solid fill of a 32-bit image is written row by row: the same pixels a painter gives, far cheaper
    // for the many small squares of a drawing's soundings.
    const TDirectPixels* direct = Brush->Style == bsSolid ? DirectPixels() : nullptr;
    if (direct) {
        const int left = std::max(r.Left, 0), right = std::min(r.Right, direct->Width);
        const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, direct->Height);
        if (left >= right || top >= bottom)
            return;
        const QRgb color = OpaqueRgb(Brush->Color);
        const int columns = right - left;
        if (columns > NarrowFillColumns) {
            // A wide fill: the first row is filled pixel by pixel and copied into the others, which a block copy
            // does faster.
            QRgb* first = direct->Row(top) + left;
            std::fill(first, first + columns, color);
            const size_t rowBytes = sizeof(QRgb) * static_cast<size_t>(columns);
            for (int y = top + 1; y < bottom; ++y)
                std::memcpy(direct->Row(y) + left, first, rowBytes);
            return;
        }
        // A narrow one (a sounding's square) is filled in place, where a copy call a row costs more: eight
        // pixels a store (four below eight), the last store ending at the row's end.
        const QRgb octet[8] = {color, color, color, color, color, color, color, color};
        QRgb* row = direct->Row(top) + left;
        const QRgb* const end = direct->Row(bottom) + left;
        if (columns < 4) {
            for (; row != end; row += direct->Stride)
                std::fill(row, row + columns, color);
        } else if (columns < 8) {
            for (; row != end; row += direct->Stride) {
                std::memcpy(row, octet, 4 * sizeof(QRgb));
                std::memcpy(row + columns - 4, octet, 4 * sizeof(QRgb));
            }
        } else {
            for (; row != end; row += direct->Stride) {
                for (int x = 0; x < columns - 8; x += 8)
                    std::memcpy(row + x, octet, sizeof octet);
                std::memcpy(row + columns - 8, octet, sizeof octet);
            }
        }
        return;
    }
    WithPainter([&](QPainter& p) { p.fillRect(ToQRect(r), QBrush(ToQColor(Brush->Color), ToQtBrushStyle(Brush->Style))); });
}

void TQtCanvas::FrameRect(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top || Brush->Style == bsClear)
        return;
    WithPainter([&](QPainter& p) {
        const QColor color = ToQColor(Brush->Color);
        const int w = r.Width(), h = r.Height();
        p.fillRect(QRect(r.Left, r.Top, w, 1), color);
        if (h > 1)
            p.fillRect(QRect(r.Left, r.Bottom - 1, w, 1), color);
        if (h > 2) {
            p.fillRect(QRect(r.Left, r.Top + 1, 1, h - 2), color);
            if (w > 1)
                p.fillRect(QRect(r.Right - 1, r.Top + 1, 1, h - 2), color);
        }
    });
}

void TQtCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.size() < 2)
        return;
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    area.moveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        area.lineTo(points[i].X, points[i].Y);
    area.closeSubpath();
    WithPainter([&](QPainter& p) { FillWithBrush(p, area); });
    StrokePath(points, true);
}

void TQtCanvas::Polyline(std::span<const TPoint> points)
{
    StrokePath(points, false);
}

// Each curve is flattened into short chords (about 4 pixels of its control polygon each, at most 256) that
// are drawn like a polyline.
void TQtCanvas::PolyBezier(std::span<const TPoint> points)
{
    if (points.size() < 4)
        return;
    std::vector<TPoint> chords{points[0]};
    for (size_t k = 0; k + 3 < points.size(); k += 3) {
        const TPoint* p = &points[k];
        double length = 0;
        for (int j = 0; j < 3; ++j)
            length += std::hypot(double(p[j + 1].X) - p[j].X, double(p[j + 1].Y) - p[j].Y);
        const int steps = static_cast<int>(std::clamp(length / 4, 1.0, 256.0));
        for (int s = 1; s <= steps; ++s) {
            const QPointF q = BezierPoint(p, double(s) / steps);
            const TPoint pixel(static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y())));
            if (!(pixel == chords.back()))
                chords.push_back(pixel);
        }
    }
    if (chords.size() < 2)
        return;
    StrokePath(chords, false);
}

// Text ignores the pen mode; a solid brush paints the cell (or the clip rectangle) behind it.
void TQtCanvas::DrawText(const TRect* clip, int x, int y, const String& text)
{
    const QFont font = ToQFont(*Font);
    const QString s = ToQString(text);
    WithPainter([&](QPainter& p) {
        p.save();
        p.setFont(font);
        const QFontMetrics metrics = p.fontMetrics();
        const QColor background = ToQColor(Brush->Color);
        const bool opaque = Brush->Style == bsSolid;
        if (clip) {
            p.setClipRect(ToQRect(*clip), Qt::IntersectClip);
            if (opaque)
                p.fillRect(ToQRect(*clip), background);
        }
        p.translate(x, y);
        if (Font->Orientation % 3600 != 0)
            p.rotate(-Font->Orientation / 10.0);
        if (opaque && !clip)
            p.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()), background);
        p.setPen(ToQColor(Font->Color));
        p.drawText(QPoint(0, metrics.ascent()), s);
        p.restore();
    });
}

namespace {
// The pixels of a caption in one font, as offsets from the top-left of its text cell, and the cell's size.
struct TTextStamp {
    bool Usable = false;
    int Width = 0; // the advance, which the pen moves by
    int Height = 0;
    struct TOffset {
        int16_t X, Y;
    };
    std::vector<TOffset> Ink;
};
// Captions up to this many bytes are stamped: the depths and labels of a chart, drawn by the hundred in a rebuild.
constexpr size_t MaxStampedTextBytes = 64;
// Cells placed further out are drawn by the painter: the offsets of a stamp added to them stay within int.
constexpr int MaxStampedTextPosition = 1 << 30;
// The stamps start over when this many are kept.
constexpr size_t MaxTextStamps = 4096;
} // namespace

// Unantialiased text at whole pixels comes out the same wherever it is drawn, so each caption is drawn once per
// font on a scratch image, in white on black with a margin all round, and its pixels are then written straight
// into the image. A caption whose pixels are not all of the one colour, or reach the margin, is drawn as before.
bool TQtCanvas::StampText(int x, int y, const String& text)
{
    const TDirectPixels* direct = DirectPixels();
    if (!direct || Font->Orientation % 3600 != 0 ||
        (Brush->Style != bsClear && Brush->Style != bsSolid) || text.empty() || text.size() > MaxStampedTextBytes ||
        std::abs(x) > MaxStampedTextPosition || std::abs(y) > MaxStampedTextPosition)
        return false;
    const TFontStyles styles = Font->Style;
    int styleBits = 0;
    for (TFontStyle style : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        styleBits = styleBits * 2 + (styles.Contains(style) ? 1 : 0);
    std::string key = Font->Name.Get();
    key += '\0';
    key += std::to_string(Font->PixelSize()) + ' ' + std::to_string(styleBits) + ' ' +
           std::to_string(FImage->dotsPerMeterX()) + ' ' + std::to_string(FImage->dotsPerMeterY());
    key += '\0';
    key += text;

    thread_local std::unordered_map<std::string, TTextStamp> stamps;
    if (stamps.size() >= MaxTextStamps)
        stamps.clear();
    auto [entry, made] = stamps.try_emplace(std::move(key));
    TTextStamp& stamp = entry->second;
    if (made) {
        stamp.Width = TextWidth(text);
        stamp.Height = TextHeight(text);
        const int margin = std::max(Font->PixelSize(), 1);
        if (stamp.Width + 2 * margin > INT16_MAX || stamp.Height + 2 * margin > INT16_MAX)
            return false;
        QImage scratch(stamp.Width + 2 * margin, stamp.Height + 2 * margin, QImage::Format_RGB32);
        scratch.setDotsPerMeterX(FImage->dotsPerMeterX());
        scratch.setDotsPerMeterY(FImage->dotsPerMeterY());
        scratch.fill(Qt::black);
        TQtCanvas painter(&scratch);
        painter.Font->Assign(*Font);
        painter.Font->Color = clWhite;
        painter.Brush->Style = bsClear;
        painter.DrawText(nullptr, margin, margin, text);
        const QRgb ink = ToQColor(clWhite).rgb();
        const QRgb background = QColor(0, 0, 0).rgb();
        stamp.Usable = true;
        for (int py = 0; py < scratch.height() && stamp.Usable; ++py)
            for (int px = 0; px < scratch.width(); ++px) {
                const QRgb pixel = scratch.pixel(px, py);
                if (pixel == background)
                    continue;
                const bool edge = px == 0 || py == 0 || px == scratch.width() - 1 || py == scratch.height() - 1;
                if (pixel != ink || edge) {
                    stamp.Usable = false;
                    break;
                }
                stamp.Ink.push_back({static_cast<int16_t>(px - margin), static_cast<int16_t>(py - margin)});
            }
        if (!stamp.Usable)
            stamp.Ink = {};
    }
    if (!stamp.Usable)
        return false;

    if (Brush->Style == bsSolid)
        FillRect(Rect(x, y, x + stamp.Width, y + stamp.Height));
    const QRgb rgb = OpaqueRgb(Font->Color);
    for (const TTextStamp::TOffset& o : stamp.Ink) {
        const int px = x + o.X, py = y + o.Y;
        if (px >= 0 && px < direct->Width && py >= 0 && py < direct->Height)
            direct->Row(py)[px] = rgb;
    }
    PenPos = {x + stamp.Width, y};
    return true;
}

void TQtCanvas::TextOut(int x, int y, const String& text)
{
    if (StampText(x, y, text))
        return;
    DrawText(nullptr, x, y, text);
    PenPos = {x + TextWidth(text), y};
}

void TQtCanvas::TextRect(const TRect& r, int x, int y, const String& text)
{
    DrawText(&r, x, y, text);
}

int TQtCanvas::TextWidth(const String& text)
{
    const QImage* image = TargetImage();
    const QFontMetrics metrics = image ? QFontMetrics(ToQFont(*Font), image) : QFontMetrics(ToQFont(*Font));
    return metrics.horizontalAdvance(ToQString(text));
}

int TQtCanvas::TextHeight(const String&)
{
    const QImage* image = TargetImage();
    const QFontMetrics metrics = image ? QFontMetrics(ToQFont(*Font), image) : QFontMetrics(ToQFont(*Font));
    return metrics.height();
}

TColor TQtCanvas::GetPixel(int x, int y)
{
    const QImage* image = TargetImage();
    if (!image || !image->valid(x, y))
        return -1;
    return FromQRgb(image->pixel(x, y));
}

void TQtCanvas::SetPixel(int x, int y, TColor color)
{
    if (FImage) {
        if (FImage->valid(x, y))
            FImage->setPixel(x, y, ToQColor(color).rgb());
        return;
    }
    WithPainter([&](QPainter& p) { p.fillRect(QRect(x, y, 1, 1), ToQColor(color)); });
}

void TQtCanvas::Draw(int x, int y, const TBitmap* bitmap)
{
    if (!bitmap)
        return;
    const QImage source = BitmapImage(*bitmap); // shares the pixels until this canvas writes to them
    WithPainter([&](QPainter& p) { p.drawImage(QPoint(x, y), source); });
}

void TQtCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect)
{
    const auto* qtSource = dynamic_cast<TQtCanvas*>(source);
    const QImage* sourceImage = qtSource ? qtSource->TargetImage() : nullptr;
    if (!sourceImage)
        return;
    // A real copy of the part when the source is this canvas's own image: a locked painter writes on the
    // shared pixels without copying them first. Otherwise a copy on write.
    const bool own = sourceImage == TargetImage();
    const QImage pixels = own ? sourceImage->copy(ToQRect(srcRect)) : *sourceImage;
    const QRect from = own ? QRect(QPoint(0, 0), ToQRect(srcRect).size()) : ToQRect(srcRect);
    WithPainter([&](QPainter& p) { p.drawImage(ToQRect(dest), pixels, from); });
}
