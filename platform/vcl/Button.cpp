#include <QApplication>
#include <QPushButton>
#include <QShortcut>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

// Enter for a Default button, Escape for a Cancel button: keys of the whole window.
void AddWindowKey(TButton* button, QPushButton* widget, std::initializer_list<Qt::Key> keys, bool active)
{
    for (Qt::Key key : keys) {
        const QString name = QString("xqm-key-%1").arg(static_cast<int>(key));
        QShortcut* shortcut = widget->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly);
        if (!active) {
            delete shortcut;
            continue;
        }
        if (shortcut)
            continue;
        shortcut = new QShortcut(QKeySequence(key), widget);
        shortcut->setObjectName(name);
        shortcut->setContext(Qt::WindowShortcut);
        const bool enter = key != Qt::Key_Escape;
        QObject::connect(shortcut, &QShortcut::activated, WidgetContext(button), [button, widget, enter] {
            // Enter on another button that has the focus presses that one, as its own key.
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (enter && focused && focused != widget && focused->window() == widget->window()) {
                focused->click();
                return;
            }
            if (widget->isVisible() && widget->isEnabled())
                RunGuarded(button, [button] { button->Click(); });
        });
    }
}

} // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 75;
    Height = 25;
    ClickOnMouseUp = false;
}

void TButton::CreateWidget()
{
    auto* button = new QPushButton;
    SetWidget(this, button);
    QObject::connect(button, &QPushButton::clicked, WidgetContext(this), [this] {
        RunGuarded(this, [this] { Click(); });
    });
    Push();
}

void TButton::Push()
{
    if (!WidgetCreated())
        return;
    auto* button = static_cast<QPushButton*>(WidgetOf(this));
    button->setText(ToQString(Caption));
    // Enter presses the button that has the focus, whether or not it is the window's default.
    button->setAutoDefault(true);
    button->setDefault(Default);
    AddWindowKey(this, button, {Qt::Key_Return, Qt::Key_Enter}, Default);
    AddWindowKey(this, button, {Qt::Key_Escape}, Cancel);
}

void TButton::Click()
{
    TWinControl::Click();
    if (ModalResult != mrNone) {
        if (TCustomForm* form = GetParentForm(this))
            form->ModalResult = ModalResult.Get();
    }
}
