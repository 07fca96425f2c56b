#include "platform/vcl/Application.h"

#include <QApplication>
#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExceptionRoute.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/ScriptedClose.h"

namespace {

String ExecutablePath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? String(path, static_cast<size_t>(n)) : String();
}

// The forms go while Qt and everything they use still live, and their OnDestroy runs.
void FreeForms()
{
    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
}

// Messages of exceptions now on screen: the same message is not shown twice at a time.
std::vector<String>& MessagesOnScreen()
{
    static std::vector<String> messages;
    return messages;
}

TMsgDlgButtons ButtonsOf(int flags, std::vector<TMsgDlgBtn>& order)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: order = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: order = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: order = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: order = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: order = {mbRetry, mbCancel}; break;
    default: order = {mbOK}; break;
    }
    TMsgDlgButtons buttons;
    for (TMsgDlgBtn b : order)
        buttons = buttons << b;
    return buttons;
}

TMsgDlgType TypeOf(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return mtError;
    case MB_ICONQUESTION: return mtConfirmation;
    case MB_ICONWARNING: return mtWarning;
    case MB_ICONINFORMATION: return mtInformation;
    default: return mtCustom;
    }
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

void TApplication::FormCreated(TCustomForm* form)
{
    if (!MainForm)
        MainForm.Store(form);
    form->DoCreate();
}

void TApplication::Run()
{
    Initialize();
    if (MainForm && ShowMainForm && !FTerminated) {
        TCustomForm* form = MainForm;
        RunGuarded(form, [form] { form->Show(); });
    }
    if (!FTerminated) {
        ScheduleScriptedClose(MainForm);
        QApplication::exec();
    }
    FTerminated = true;
    FreeForms();
}

void TApplication::HintChanged()
{
    if (OnHint)
        RaiseEvent(OnHint, this);
    else
        ShowHintInStatusBars(Hint);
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

void TApplication::ShowException(const Exception* E)
{
    String message = E->Message;
    // Compared as bytes of UTF-8: a message ending in a letter beyond ASCII gets its period too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    auto& onScreen = MessagesOnScreen();
    if (std::find(onScreen.begin(), onScreen.end(), message) != onScreen.end())
        return;
    onScreen.push_back(message);
    // Off the screen list however the box ends, or the message would never be shown again.
    const auto offScreen = [&] { onScreen.erase(std::find(onScreen.begin(), onScreen.end(), message)); };
    try {
        ShowMessageBox(Title, message, mtError, mbOK, mbOK);
    } catch (...) {
        offScreen();
        throw;
    }
    offScreen();
}

int TApplication::MessageBox(const String& Text, const String& Caption, int Flags)
{
    std::vector<TMsgDlgBtn> order;
    const TMsgDlgButtons buttons = ButtonsOf(Flags, order);
    const size_t defaultIndex = std::min(static_cast<size_t>((Flags >> 8) & 0xF), order.size() - 1);
    return ShowMessageBox(Caption.empty() ? String(Title) : Caption, Text, TypeOf(Flags), buttons,
                          order[defaultIndex]);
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
