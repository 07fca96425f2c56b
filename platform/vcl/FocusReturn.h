#pragma once
// Private to the platform layer. When a modal window or a message box closes, the window manager picks the
// next window to focus, often a stay-on-top tool window; the keys then miss the window the user worked in.
#include <QApplication>
#include <QPointer>
#include <QWidget>

// Gives the focus back, when the scope ends, to the window that had it when the scope began.
class TFocusReturn {
public:
    TFocusReturn() : FWindow(QApplication::activeWindow()) {}
    ~TFocusReturn()
    {
        if (FWindow && FWindow->isVisible() && QApplication::activeWindow() != FWindow) {
            FWindow->raise();
            FWindow->activateWindow();
        }
    }
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> FWindow;
};
