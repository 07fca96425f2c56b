#include "platform/vcl/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/KeysQt.h"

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
    // One place for every event, as the desktop builds them.
    std::optional<QKeyEvent> event;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        event.emplace(type, key, modifiers, text);
        QApplication::sendEvent(widget, &*event);
    }
}

// What the key types with the modifiers held, as an X keyboard gives it.
QString TextOf(WORD key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier))
        return {};
    if (key >= 'A' && key <= 'Z') {
        if (modifiers.testFlag(Qt::ControlModifier))
            return QString(QChar(key - 'A' + 1));
        return QString(QChar(modifiers.testFlag(Qt::ShiftModifier) ? key : key - 'A' + 'a'));
    }
    if (modifiers.testFlag(Qt::ControlModifier))
        return {};
    if (key >= '0' && key <= '9')
        return QString(QChar(key));
    switch (key) {
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_SPACE: return QStringLiteral(" ");
    case VK_DELETE: return QStringLiteral("\x7f");
    default: return {};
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

void UserPresses(TWinControl* control, const String& keys)
{
    const TShortCut shortCut = TextToShortCut(keys);
    const WORD key = shortCut & 0xFF;
    QWidget* widget = ClientWidgetOf(control);
    // Keys go to the active window, and its Enter and Escape buttons listen there.
    QApplication::setActiveWindow(widget->window());
    if (QWidget* focus = widget->window()->focusWidget(); focus && widget->isAncestorOf(focus))
        widget = focus;
    Qt::KeyboardModifiers modifiers;
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    SendKey(widget, QtKeyOf(key), modifiers, TextOf(key, modifiers));
}
