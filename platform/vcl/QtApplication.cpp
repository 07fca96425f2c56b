// The one Qt application of the process, made on first use.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/KeyDelivery.h"

namespace {

class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const TKeyDeliveryScope delivery(event);
            return QApplication::notify(receiver, event);
        }
        default:
            return QApplication::notify(receiver, event);
        }
    }
};

} // namespace

void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    // A test or a tool run without a desktop still gets fonts and images.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "xqm";
    static char* argv[] = {name, nullptr};
    new TQtApplication(argc, argv); // lives as long as the process
    // Windows were laid out for the class library's default font (Tahoma 8 pt); Qt's default is larger and
    // would cut captions short.
    QApplication::setFont(ToQFont(TFont()));
    // Qt has set the locale from the environment; sscanf("%lf") must keep reading '.' decimals.
    std::setlocale(LC_NUMERIC, "C");
}
