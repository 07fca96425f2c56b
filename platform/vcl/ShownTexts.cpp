#include "platform/vcl/ShownTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// The text as shown: access-key marks dropped, "&&" shown as "&".
QString Shown(QString text)
{
    text.replace("&&", QChar(1));
    text.remove('&');
    text.replace(QChar(1), '&');
    return text;
}

// The text the control shows and the width it has for it; an empty text when it shows none.
std::pair<QString, int> TextAndRoom(TControl* control)
{
    QWidget* widget = WidgetOf(control);
    const QStyle* style = widget->style();
    if (auto* panel = dynamic_cast<TPanel*>(control))
        return {panel->ShowCaption ? Shown(QString::fromStdString(panel->Caption)) : QString(), widget->width() - 4};
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText)
            return {};
        return {Shown(label->text()), label->contentsRect().width()};
    }
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        const int box =
            style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        return {Shown(static_cast<QAbstractButton*>(widget)->text()), widget->width() - box};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return {Shown(button->text()), button->width() - icon - 6};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // The title starts where the style puts it (at the frame's edge in some styles, indented in others).
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return {Shown(group->title()), group->width() - label.left() - 2};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return {edit->text(), edit->width() - 8};
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return {combo->currentText(), combo->width() - style->pixelMetric(QStyle::PM_ScrollBarExtent) - 10};
    return {};
}

void Collect(TWinControl* parent, std::vector<TShownText>& texts)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Showing())
            continue;
        const auto [text, room] = TextAndRoom(control);
        if (!text.isEmpty()) {
            const QRect bounds =
                WidgetOf(control)->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, text);
            texts.push_back({control, text.toStdString(), bounds.width(), room});
        }
        if (auto* child = dynamic_cast<TWinControl*>(control))
            Collect(child, texts);
    }
}

} // namespace

std::vector<TShownText> ShownTexts(TWinControl* parent)
{
    std::vector<TShownText> texts;
    Collect(parent, texts);
    return texts;
}
