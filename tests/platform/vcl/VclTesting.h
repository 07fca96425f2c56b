#pragma once
// Shared helpers of the class-library tests: a scripted answerer, the Qt application, waiting for something
// that the event loop brings, a shown form to put controls on, the user's mouse and keys, and a scratch folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"

// The lines of a list, each as a string of its own.
inline std::vector<String> Lines(const TStrings& list)
{
    std::vector<String> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Runs the event loop until `done` holds or `ms` milliseconds passed; returns whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// Handles every event already waiting, without waiting for more: a check after it sees what was posted before.
inline void PumpPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class VclTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Answerer::UseScript();
    }
};

// A shown 400 x 300 form to put controls on; Owner frees it.
class FormTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
    }
    // A new control of type T on the form, or on `parent`.
    template <class T>
    T* Make(TWinControl* parent = nullptr)
    {
        auto* control = new T(Form);
        control->Parent = parent ? parent : Form;
        return control;
    }

    TComponent Owner{nullptr};
    TForm* Form = nullptr;
};

// A mouse event at a pixel of a widget, as the user makes it.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A wheel turned by `angle` (eighths of a degree, 120 a notch) over a pixel of a widget.
inline void SendWheel(QWidget* widget, QPointF at, QPoint angle)
{
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(widget, &event);
}

// A key pressed and released on a widget, as the user types it.
inline void KeyClick(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A fresh folder per test, FDir with a trailing '/', removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/xqm-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = String(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    String FDir;
};
