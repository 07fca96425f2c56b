#include <QToolButton>

#include "platform/vcl/GlyphQt.h"
#include "platform/vcl/GraphicsQt.h"

QIcon GlyphIcon(const TBitmap& glyph, int numGlyphs)
{
    const QImage& image = BitmapImage(glyph);
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    const int width = image.width() / std::max(numGlyphs, 1);
    QImage first = image.copy(0, 0, std::max(width, 1), image.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = first.pixel(0, first.height() - 1);
    for (int y = 0; y < first.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(first.scanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QIcon(QPixmap::fromImage(first));
}

void ShowGlyph(QAbstractButton* button, const TBitmap& glyph, int numGlyphs, TButtonLayout layout)
{
    const QIcon icon = GlyphIcon(glyph, numGlyphs);
    button->setIcon(icon);
    if (!icon.isNull())
        button->setIconSize(QSize(BitmapImage(glyph).width() / std::max(numGlyphs, 1), BitmapImage(glyph).height()));
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        const bool vertical = layout == blGlyphTop || layout == blGlyphBottom;
        tool->setToolButtonStyle(icon.isNull()              ? Qt::ToolButtonTextOnly
                                 : button->text().isEmpty() ? Qt::ToolButtonIconOnly
                                 : vertical                 ? Qt::ToolButtonTextUnderIcon
                                                            : Qt::ToolButtonTextBesideIcon);
    }
    button->setLayoutDirection(layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}
