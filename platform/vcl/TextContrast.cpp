#include "platform/vcl/TextContrast.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

namespace {

double Channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return 0.2126 * Channel(rgb & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) + 0.0722 * Channel((rgb >> 16) & 0xFF);
}

} // namespace

QColor TextBackgroundOf(QWidget* widget)
{
    auto* tool = qobject_cast<QToolButton*>(widget);
    if (qobject_cast<QAbstractButton*>(widget) && (!tool || !tool->autoRaise()) &&
        !widget->inherits("QCheckBox") && !widget->inherits("QRadioButton"))
        return widget->palette().color(QPalette::Active, QPalette::Button);
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Base);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // A custom control's widget paints all of itself, in its palette's window colour first.
        if (w->autoFillBackground() || w->isWindow() || w->testAttribute(Qt::WA_OpaquePaintEvent))
            return w->palette().color(QPalette::Active, w->backgroundRole());
    }
    return widget->palette().color(QPalette::Active, QPalette::Window);
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor designed, TColor background)
{
    if (ContrastRatio(designed, background) >= ReadableContrast)
        return designed;
    return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
}

TColor VisibleEdgeColor(TColor designed, TColor background, TColor text, double least)
{
    if (ContrastRatio(designed, background) >= least)
        return ColorToRGB(designed);
    if (ContrastRatio(text, background) < least)
        return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
    // The mix of the two in steps of 1/64: as near the style's own edge as the contrast allows.
    const TColor from = ColorToRGB(designed), to = ColorToRGB(text);
    for (int step = 1;; ++step) {
        TColor mixed = 0;
        for (const int shift : {0, 8, 16}) {
            const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            mixed |= TColor((a * (64 - step) + b * step + 32) / 64) << shift;
        }
        if (ContrastRatio(mixed, background) >= least)
            return mixed;
    }
}

TColor HoverFaceColor(TColor text, TColor background)
{
    const bool darken = RelativeLuminance(text) > RelativeLuminance(background);
    QColor face = ToQColor(background);
    for (int step = 0; step < 20 && ContrastRatio(text, FromQRgb(face.lighter(150).rgb())) < ReadableContrast; ++step)
        face = darken ? face.darker(115) : face.lighter(110);
    return FromQRgb(face.rgb());
}

TColor ClosedTextColor(TColor text, TColor background, TColor closed)
{
    const TColor a = ColorToRGB(text), b = ColorToRGB(background);
    TColor faded = 0;
    for (const int shift : {0, 8, 16})
        faded |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + 1) / 2) << shift;
    return ContrastRatio(closed, background) >= ContrastRatio(faded, background) ? ColorToRGB(closed) : faded;
}
