#include "platform/vcl/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/vcl/ControlsQt.h"

namespace {

QPoint CentreOf(QWidget* widget)
{
    return {widget->width() / 2, widget->height() / 2};
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint at = CentreOf(widget);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

void UserPoints(TControl* control)
{
    QWidget* widget = ClientWidgetOf(control);
    QEnterEvent enter(CentreOf(widget), CentreOf(widget), widget->mapToGlobal(CentreOf(widget)));
    QApplication::sendEvent(widget, &enter);
    SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
}

void UserClicks(TControl* control)
{
    QWidget* widget = ClientWidgetOf(control);
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

void UserTypes(TWinControl* control, const String& text)
{
    QWidget* widget = ClientWidgetOf(control);
    control->SetFocus();
    SendKey(widget, Qt::Key_A, Qt::ControlModifier, QString());
    for (const QChar ch : QString::fromStdString(text)) {
        // Printable ASCII keys are their upper-case character codes.
        const int key = ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        SendKey(widget, key, Qt::NoModifier, QString(ch));
    }
}
