#include "platform/vcl/Application.h"

#include <QApplication>
#include <csignal>
#include <unistd.h>

#include "platform/vcl/ExceptionRoute.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"

namespace {

String ExecutablePath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? String(path, static_cast<size_t>(n)) : String();
}

} // namespace

TApplication::TApplication() : TComponent(nullptr), ExeName(ExecutablePath()) {}

// Forms still here when the process ends (a program that never ran) are left to the system: by the time static
// objects are destroyed, Qt and the registries that a form's destructor uses may be gone already.
TApplication::~TApplication()
{
    while (ComponentCount() > 0)
        RemoveComponent(Components(ComponentCount() - 1));
}

void TApplication::Initialize()
{
    EnsureQtApplication();
    // A write beyond the file-size limit (ulimit -f) then fails with EFBIG and is said as any failed save,
    // instead of ending the program with the drawing unsaved. Set at every start: a forked child may have
    // been given the default again.
    std::signal(SIGXFSZ, SIG_IGN);
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The main form ends the program, not the last window closed.
    qApp->setQuitOnLastWindowClosed(false);
}

bool TApplication::HelpCommand(int Command, int Data)
{
    bool callHelp = true;
    return OnHelp && OnHelp(Command, Data, callHelp);
}

void TApplication::ProcessMessages()
{
    EnsureQtApplication();
    QCoreApplication::processEvents();
}

void TApplication::Terminate()
{
    FTerminated = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TApplication::ResetForTesting()
{
    FTerminated = false;
    MainForm.Store(nullptr);
    ShowMainForm.Store(true);
    Title = "";
    OnException = nullptr;
    OnHelp = nullptr;
}

void TApplication::HandleException(TObject* Sender)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    auto report = [&](Exception& e) {
        if (TExceptionRoute* route = TExceptionRoute::Current())
            route->Report(e);
        else if (OnException)
            OnException(Sender, &e);
        else
            ShowException(&e);
    };
    try {
        std::rethrow_exception(current);
    } catch (const EAbort&) {
    } catch (Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void HandleCurrentException(TObject* Sender) noexcept
{
    try {
        Application->HandleException(Sender);
    } catch (...) {
        // An OnException handler that fails has nobody left to tell.
    }
}

namespace {
TApplication TheApplication;
} // namespace

TApplication* Application = &TheApplication;
