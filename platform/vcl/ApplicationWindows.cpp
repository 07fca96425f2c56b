// The application's work with the windows above it: the run of the forms, the hints in the status bars and the
// message boxes.
#include <QApplication>
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/ScriptedClose.h"

namespace {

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
