#include "platform/vcl/TextsOnBackgrounds.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/TextQt.h"

namespace {

TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QString TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

void Collect(TControl* control, std::vector<TextOnBackground>& texts)
{
    if (!control->Visible || !control->Enabled)
        return;
    QWidget* widget = WidgetOf(control);
    const QString text = TextOf(widget);
    if (!text.trimmed().isEmpty()) {
        const TColor foreground = FromQColor(widget->palette().color(QPalette::Active, widget->foregroundRole()));
        const TColor background = FromQColor(TextBackgroundOf(widget));
        texts.push_back({control, ToString(text), foreground, background, ContrastRatio(foreground, background)});
    }
    if (auto* parent = dynamic_cast<TWinControl*>(control)) {
        for (int i = 0; i < parent->ControlCount(); ++i)
            Collect(parent->Controls(i), texts);
    }
}

} // namespace

std::vector<TextOnBackground> TextsOnBackgrounds(TControl* root)
{
    std::vector<TextOnBackground> texts;
    Collect(root, texts);
    return texts;
}
