/*
 * Lists monitors and copies desktop rectangles through Qt's screens, unless SetScreenSource
 * installed replacements. Monitors and Capture are each checked on their own, so an empty function
 * falls back to the desktop for that half only.
 */
#include "platform/os/ScreenCapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "platform/vcl/GraphicsQt.h"

namespace {

TScreenSource CustomSource;

std::vector<TRect> DesktopMonitors()
{
    EnsureQtApplication();
    std::vector<TRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // The right and bottom edges are left + width and top + height, one past the last pixel.
        monitors.emplace_back(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    return monitors;
}

bool CaptureDesktop(const TRect& rect, TBitmap& bitmap)
{
    EnsureQtApplication();
    const QRect wanted(rect.Left, rect.Top, rect.Width(), rect.Height());
    QImage& image = BitmapImage(bitmap);
    QPainter painter(&image);
    bool any = false;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = screen->geometry().intersected(wanted);
        if (part.isEmpty())
            continue;
        // grabWindow with window 0 takes coordinates relative to that screen, not to the desktop.
        const QPoint local = part.topLeft() - screen->geometry().topLeft();
        const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
        // One screen that cannot be read fails the whole capture.
        if (shot.isNull())
            return false;
        // Each piece is drawn at its offset within the requested rectangle.
        painter.drawPixmap(part.topLeft() - wanted.topLeft(), shot);
        any = true;
    }
    // False when the rectangle touches no monitor.
    return any;
}

} // namespace

void SetScreenSource(TScreenSource source)
{
    CustomSource = std::move(source);
}

std::vector<TRect> ScreenMonitorRects()
{
    return CustomSource.Monitors ? CustomSource.Monitors() : DesktopMonitors();
}

bool CaptureScreenRect(const TRect& rect, TBitmap& bitmap)
{
    // Checked before SetSize, so an empty rectangle leaves the bitmap unchanged.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    bitmap.PixelFormat = pf24bit;
    bitmap.SetSize(rect.Width(), rect.Height());
    return CustomSource.Capture ? CustomSource.Capture(rect, bitmap) : CaptureDesktop(rect, bitmap);
}
