#pragma once
// TApplication: the one application object, `Application`.
//
// Initialize creates the Qt application (and puts LC_NUMERIC back to "C", which Qt changes to the desktop's
// locale, so that sscanf("%lf") keeps reading "1.5"). CreateForm creates the auto-created forms in order;
// the first becomes the main form. Run shows the main form and runs the message loop until Terminate or
// until the main form closes, then frees the forms it owns (their OnDestroy runs) while everything they use
// still lives. Forms of a program that never runs are freed by their code, or not at all.
// Its work with the windows above it (the run, the hints, the messages) is in ApplicationWindows.cpp, so that
// the forms and controls below can reach the application object.
#include <functional>
#include <new>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Property.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UITypes.h"

class TCustomForm;

using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;
// Answers a help command; true when it was handled.
using THelpEvent = std::function<bool(int Command, int Data, bool& CallHelp)>;

// The help command that asks for the help contents.
constexpr int HELP_FINDER = 11;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The caption of the program's messages; window titles stay the forms' captions alone.
    Property<String> Title{""};
    Property<TCustomForm*> MainForm{nullptr};
    Property<bool> ShowMainForm{true};
    const String ExeName;                      // full path of the executable
    ComputedProperty<bool> Terminated{[this] { return FTerminated; }, [this](bool t) { if (t) Terminate(); }};
    TExceptionEvent OnException;
    // The application's help system: the program decides how help requests are answered.
    THelpEvent OnHelp;
    // The long hint of the control under the mouse (or of its nearest parent that has a hint; "" over none),
    // kept up to date as the mouse moves. A change raises OnHint when it is set; otherwise every status bar
    // with AutoHint shows it.
    Property<String> Hint{"", [this] { HintChanged(); }};
    TNotifyEvent OnHint;

    // Creates a form with the application as owner. `ref` points at the form before its constructor and
    // OnCreate run, so code run from them can reach the form through its global.
    template <class T>
    void CreateForm(T*& ref)
    {
        void* memory = ::operator new(sizeof(T));
        ref = static_cast<T*>(memory);
        try {
            ::new (memory) T(this);
        } catch (...) {
            ref = nullptr;
            ::operator delete(memory);
            throw;
        }
        FormCreated(ref);
    }

    void Run();
    // Handles every pending event, then returns.
    void ProcessMessages();
    // Passes a help command to OnHelp; false when nothing answered it.
    bool HelpCommand(int Command, int Data);
    // Ends the message loop, modal loops included.
    void Terminate();
    // Back to the state of a program that has not run yet: not terminated, no main form, no title, no
    // handlers. For test programs, which start and end the programs many times in one process.
    void ResetForTesting();
    // Shows the exception being handled (call inside a catch): OnException when set, else ShowException.
    // EAbort is silent.
    void HandleException(TObject* Sender);
    // A message box with the application title and the message, ended with a period as the class library
    // does. A message identical to one still on screen is not shown again.
    void ShowException(const Exception* E);
    // Win32 MessageBox: flags MB_YESNO | MB_ICONQUESTION...; answers IDYES, IDNO...; caption "" is the title.
    int MessageBox(const String& Text, const String& Caption = "", int Flags = MB_OK);
    // While a message box, dialog or modal form is up, the stay-on-top windows lose their place on top so
    // that they cover none of its fields; RestoreTopMosts gives it back. Calls nest.
    void NormalizeTopMosts();
    void RestoreTopMosts();
    bool TopMostsNormalized() const { return FTopMostLevel > 0; }

private:
    void HintChanged();
    void FormCreated(TCustomForm* form);

    bool FTerminated = false;
    int FTopMostLevel = 0;
};

extern TApplication* Application;
