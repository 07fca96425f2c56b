#include "platform/vcl/EdgeStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/TextContrast.h"

namespace {

class TVisibleEdgeStyle : public QProxyStyle {
public:
    explicit TVisibleEdgeStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) ||
            baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0 || !(option->state & State_Enabled))
            return;
        // The keyboard's focus shows in the highlight's colour, as the style draws it.
        if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
            return;
        const bool box = element == PE_IndicatorCheckBox;
        // The edge as Fusion draws it: the window colour darkened.
        const QColor window = option->palette.window().color();
        const QColor designed = box ? window.darker(140).lighter(110) : window.darker(150);
        const QColor behind = widget ? TextBackgroundOf(const_cast<QWidget*>(widget)) : window;
        // With a margin for the shade a style lays under its controls (a group box's fill).
        const TColor edge = VisibleEdgeColor(FromQRgb(designed.rgb()), FromQRgb(behind.rgb()),
                                             FromQRgb(option->palette.windowText().color().rgb()), EdgeContrast * 1.1);
        if (edge == FromQRgb(designed.rgb()))
            return;
        // Over the style's own edge, on the same pixels.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(ToQColor(edge)));
        painter->setBrush(Qt::NoBrush);
        const QRect rect = option->rect;
        if (box) {
            painter->translate(0.5, 0.5);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        } else {
            // A ring one pixel wide is smoothed into its neighbours all round: half as wide again, its pixels
            // take the edge's colour whole.
            painter->setPen(QPen(ToQColor(edge), 1.5));
            const QPointF centre = rect.center() + QPoint(1, 1);
            const qreal radius = (rect.width() + (rect.width() + 1) % 2) / 2.0 - 1;
            painter->drawEllipse(centre, radius, radius);
        }
        painter->restore();
    }
};

} // namespace

QStyle* WithVisibleEdges(QStyle* base)
{
    return new TVisibleEdgeStyle(base);
}
