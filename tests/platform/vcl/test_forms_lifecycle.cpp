// Creation, showing, closing, modality and freeing of forms.
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

// The class is declared first so that the global pointer can exist before the class body that
// reads it.
class TLogForm;
// CreateForm assigns this global, and each test that uses it deletes the form and clears the
// pointer again.
TLogForm* LogForm = nullptr;

// A form that records its events; its constructor and OnCreate look through the global.
class TLogForm : public TForm {
public:
    // SeenInConstructor records whether the global already pointed at this object while the
    // constructor ran. The OnCreate handler logs "create(global set)" only when the global is set
    // by the time it fires, and plain "create" otherwise.
    explicit TLogForm(TComponent* AOwner) : TForm(AOwner)
    {
        SeenInConstructor = LogForm == this;
        OnCreate = [this](TObject*) { Log.push_back(LogForm == this ? "create(global set)" : "create"); };
        OnShow = [this](TObject*) { Log.push_back("show"); };
        OnHide = [this](TObject*) { Log.push_back("hide"); };
    }
    // This flag is false for forms built directly rather than through CreateForm.
    bool SeenInConstructor = false;
    // The log receives one entry per OnCreate, OnShow or OnHide, in the order they fire.
    std::vector<String> Log;
};

class FormsLifecycle : public VclTest {};

// CreateForm takes the global by reference and makes Application the owner. The test frees the
// form itself.
TEST_F(FormsLifecycle, CreateFormSetsTheGlobalBeforeTheConstructorAndOnCreate)
{
    Application->CreateForm(LogForm);
    ASSERT_NE(LogForm, nullptr);
    EXPECT_TRUE(LogForm->SeenInConstructor);
    EXPECT_EQ(LogForm->Log, std::vector<String>{"create(global set)"});
    EXPECT_EQ(LogForm->Owner(), Application);
    delete LogForm;
    LogForm = nullptr;
}

// Repeated Show calls, setting Visible to true, and minimising or restoring by WindowState or
// through the widget do not fire OnShow. Only Hide followed by making the form visible again fires
// it a second time.
TEST_F(FormsLifecycle, OnShowOnlyOnHiddenToVisible)
{
    TLogForm form(nullptr);
    form.Show();
    form.Show();                      // already visible
    form.Visible = true;              // the same
    form.WindowState = wsMinimized;
    form.WindowState = wsNormal;      // restored: no OnShow
    // A minimise done through the widget is reflected in WindowState; the test reads it without
    // pumping events.
    WidgetOf(&form)->showMinimized(); // the same through the window system
    EXPECT_EQ(form.WindowState, wsMinimized);
    WidgetOf(&form)->showNormal();
    // Events are pumped before WindowState is read after showNormal.
    QApplication::processEvents();
    EXPECT_EQ(form.WindowState, wsNormal);
    form.Hide();
    form.Visible = true;
    EXPECT_EQ(form.Log, (std::vector<String>{"create", "show", "hide", "show"}));
}

// Close asks OnCloseQuery first; a refusal keeps the form visible. After that, OnClose's chosen
// action decides: caNone keeps the form shown, while caHide hides it.
TEST_F(FormsLifecycle, CloseQueryCanRefuseAndOnCloseChoosesTheAction)
{
    TLogForm form(nullptr);
    form.Show();
    bool allow = false;
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    form.Close();
    EXPECT_TRUE(form.Visible);
    allow = true;
    TCloseAction chosen = caNone;
    form.OnClose = [&](TObject*, TCloseAction& action) { action = chosen; };
    form.Close();
    EXPECT_TRUE(form.Visible);
    chosen = caHide;
    form.Close();
    EXPECT_FALSE(form.Visible);
}

// Closing the widget directly asks OnCloseQuery exactly once. A refusal keeps both the form and
// its widget visible.
TEST_F(FormsLifecycle, TheWindowCloseButtonGoesThroughClose)
{
    TLogForm form(nullptr);
    form.Show();
    int queries = 0;
    form.OnCloseQuery = [&](TObject*, bool& canClose) {
        ++queries;
        canClose = false;
    };
    WidgetOf(&form)->close();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form.Visible);
    EXPECT_TRUE(WidgetOf(&form)->isVisible());
}

// OnDestroy must see the whole form, including the parts of the derived class.
class TDestroyForm : public TForm {
public:
    // Name is set in the derived class. If OnDestroy ran after that part had been destroyed, the
    // comparison would not see "derived part".
    explicit TDestroyForm(bool* seen) : TForm(nullptr), Seen(seen), Name("derived part")
    {
        OnDestroy = [this](TObject*) { *Seen = Name == "derived part"; };
    }
    // Seen points at a flag that the caller owns, and that flag must outlive the form.
    bool* Seen;
    String Name;
};

TEST_F(FormsLifecycle, OnDestroyRunsWhileTheDerivedFormStillLives)
{
    bool seen = false;
    TComponent* owner = new TComponent(nullptr);
    auto* form = new TDestroyForm(&seen);
    owner->InsertComponent(form);
    // The owner's destructor frees the owned form through a base-class pointer.
    delete owner;  // frees the form through a TComponent pointer
    EXPECT_TRUE(seen);
}

// With caFree, Close returns before the form is destroyed; the destruction comes only once events
// are pumped.
TEST_F(FormsLifecycle, CaFreeFreesTheFormAfterTheHandler)
{
    bool destroyed = false;
    auto* form = new TDestroyForm(&destroyed);
    form->Show();
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Close();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
}

// ShowModal returns the queued answer. The log shows OnShow before the answer and OnHide after it.
// The request records the modal kind and the form's caption.
TEST_F(FormsLifecycle, ScriptedShowModalReturnsTheAnswerAfterOnShow)
{
    TLogForm form(nullptr);
    form.Caption = "Datum";
    Answerer::QueueAnswer(mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.Log, (std::vector<String>{"create", "show", "hide"}));
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Kind, TDialogKind::ModalForm);
    EXPECT_EQ(Answerer::Requests()[0].Caption, "Datum");
    EXPECT_FALSE(form.Visible);
}

TEST_F(FormsLifecycle, ResponderWorksTheModalFormAndCloseQueryCanSendItBack)
{
    TLogForm form(nullptr);
    int refusals = 1;
    // The first call compares 1 and refuses, leaving refusals at 0; the second call compares 0 and
    // allows the close.
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = refusals-- <= 0; };
    Answerer::QueueAnswer(mrOk);  // refused by OnCloseQuery
    Answerer::SetResponder([&](const TDialogRequest& request) {
        request.Form->ModalResult = mrYes;  // as a button with ModalResult would
        return TDialogAnswer(mrNone);
    });
    // The queued mrOk is refused, so the form stays modal and a second request goes to the
    // responder. The responder sets ModalResult to mrYes, and that value is returned: two requests
    // in all.
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(Answerer::Requests().size(), 2u);
}

// With no queued answer and no responder, the modal form ends as mrCancel.
TEST_F(FormsLifecycle, ModalFormWithoutAnswersIsCancelled)
{
    TLogForm form(nullptr);
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// Exceptions escaping a handler are caught around Click. The first one is shown once, with a
// period added, the application title as caption and mtError as type. EAbort from Abort shows
// nothing, and both clicks ran.
TEST_F(FormsLifecycle, HandlerExceptionShowsOneMessageAndTheProgramGoesOn)
{
    TLogForm form(nullptr);
    Application->Title = "Zentova";
    int clicks = 0;
    form.OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw EConvertError("'abc' is not a valid floating point value");
        Abort();
    };
    form.Click();
    form.Click();  // EAbort: silent
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(Answerer::Requests()[0].Caption, "Zentova");
    EXPECT_EQ(Answerer::Requests()[0].Type, mtError);
    EXPECT_EQ(clicks, 2);
}

// The class library adds a period when the last character sorts after '.'.
TEST_F(FormsLifecycle, ShownMessagesEndWithAPeriod)
{
    // ')' sorts before '.', so no period is added to the third message; the first ends in a letter
    // and gets one.
    const std::pair<const char*, const char*> cases[] = {
        {"Port COM3 is not available", "Port COM3 is not available."},
        {"Saved.", "Saved."},
        {"List index out of bounds (5)", "List index out of bounds (5)"},
        {"Dosya bulunamad\xC4\xB1", "Dosya bulunamad\xC4\xB1."},  // a last letter beyond ASCII
    };
    for (const auto& [message, shown] : cases) {
        // UseScript is called for each case so that the size check counts only that case's
        // request.
        Answerer::UseScript();
        const Exception e(message);
        Application->ShowException(&e);
        ASSERT_EQ(Answerer::Requests().size(), 1u) << message;
        EXPECT_EQ(Answerer::Requests()[0].Text, shown);
    }
}

// The responder throws on its first call. The exception leaves ShowException, and a second
// ShowException asks again, so the failed attempt did not mark the message as shown.
TEST_F(FormsLifecycle, AMessageBoxThatFailsDoesNotSilenceItsMessage)
{
    int asked = 0;
    Answerer::SetResponder([&](const TDialogRequest&) -> TDialogAnswer {
        if (++asked == 1)
            throw std::runtime_error("no display");
        return mrOk;
    });
    const Exception e("Port COM3 is not available");
    EXPECT_THROW(Application->ShowException(&e), std::runtime_error);
    Application->ShowException(&e);
    EXPECT_EQ(asked, 2);
}

TEST_F(FormsLifecycle, OnExceptionReplacesTheMessage)
{
    String caught;
    // While OnException is set, it receives the exception instead of a dialog being shown. A
    // std::runtime_error arrives as an Exception carrying its text.
    Application->OnException = [&](TObject*, Exception* e) { caught = e->Message; };
    TLogForm form(nullptr);
    form.OnClick = [](TObject*) { throw std::runtime_error("plain"); };
    form.Click();
    // The handler is cleared so that later tests show their exceptions again.
    Application->OnException = nullptr;
    EXPECT_EQ(caught, "plain");
    EXPECT_TRUE(Answerer::Requests().empty());
}

// A window manager draws minimise, maximise and close on every window with a title bar (openbox does on a
// dialog, a tool window and a message box too): each needs the title room of a main window with its caption.
TEST_F(FormsLifecycle, TitleRoomHoldsTheButtonsOfEveryKindOfWindow)
{
    const String caption = "Quarex NTRIP Client - Connection Error";
    TForm main(nullptr);
    main.Caption = caption;
    main.BorderStyle = bsSizeable;
    // The main window's title room depends only on the caption. Every bordered style gets the same
    // room, and bsNone gets none.
    const int room = TitleBarWidth(main);
    EXPECT_EQ(room, TitleBarWidth(caption));
    for (const TFormBorderStyle style : {bsSingle, bsDialog, bsToolWindow, bsSizeToolWin, bsNone}) {
        TForm form(nullptr);
        form.Caption = caption;
        form.BorderStyle = style;
        EXPECT_EQ(TitleBarWidth(form), style == bsNone ? 0 : room) << "border style " << int(style);
    }

    Answerer::UseInteractive();
    int boxWidth = 0;
    // The zero-delay timer fires inside the message box's own event loop. There it measures the
    // box and rejects it, so MessageBox returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            boxWidth = box->width();
            box->reject();
        }
    });
    Application->MessageBox("Saved.", caption, MB_OK);
    // Scripted answering is restored so later tests do not open real dialogs.
    Answerer::UseScript();
    EXPECT_GE(boxWidth, room) << "a message box narrower than its title";
}

// A stay-on-top window activated while a modal window or a message box is up (as a window manager does when it
// picks the next window) does not keep the focus when it closes: the window the user worked in gets it back,
// whether the modal window is worked by the user or by a script.
TEST_F(FormsLifecycle, FocusGoesBackToTheWorkingWindowAfterAModalWindowOrAMessageBox)
{
    TForm main(nullptr);
    main.Show();
    TForm tool(nullptr);
    tool.FormStyle = fsStayOnTop;
    tool.Show();
    WidgetOf(&main)->activateWindow();
    // The main window must hold the focus first, so that its return can be checked afterwards.
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(&main); }));
    int takenByTool = 0;
    // The helper moves the focus to the stay-on-top window and counts how often that succeeded.
    const auto takeByTool = [&] {
        WidgetOf(&tool)->activateWindow();
        takenByTool += PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(&tool); });
    };
    const auto focusCameBack = [&] {
        return PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(&main); });
    };

    TForm scripted(nullptr);
    // The scripted answer takes the focus away while the modal form is up, before answering.
    Answerer::SetResponder([&](const TDialogRequest&) {
        takeByTool();
        return TDialogAnswer{mrOk};
    });
    EXPECT_EQ(scripted.ShowModal(), mrOk);
    EXPECT_TRUE(focusCameBack()) << "after a modal window answered by a script";

    Answerer::UseInteractive();
    TForm dialog(nullptr);
    // In interactive mode, the timer runs inside the dialog's loop, and setting ModalResult ends
    // that loop.
    QTimer::singleShot(0, [&] {
        takeByTool();
        dialog.ModalResult = mrOk;
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(focusCameBack()) << "after a modal window";

    QTimer::singleShot(0, [&] {
        takeByTool();
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    Application->MessageBox("Saved.", "Survey", MB_OK);
    EXPECT_TRUE(focusCameBack()) << "after a message box";
    Answerer::UseScript();
    // The count of 3 confirms that the tool window really held the focus in each case, so each
    // focus-return check tested something.
    EXPECT_EQ(takenByTool, 3) << "the stay-on-top window had the focus while each was up";
}

TEST_F(FormsLifecycle, ClientAreaLiesBelowNothingWithoutAMenu)
{
    TForm form(nullptr);
    // Without a menu, the client size equals the outer width, and the client rectangle starts at
    // 0,0.
    form.ClientWidth = 400;
    form.ClientHeight = 280;
    EXPECT_EQ(form.Width, 400);
    EXPECT_EQ(form.ClientRect(), TRect(0, 0, 400, 280));
    form.Show();
    EXPECT_EQ(ClientWidgetOf(&form)->size(), QSize(400, 280));
}

TEST_F(FormsLifecycle, ScreenCentredFormIsPlacedOnShow)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.Position = poScreenCenter;
    form.Show();
    const TRect area = Screen->WorkAreaRect();
    // For example, a work area 1920 wide starting at 0 places a 200-wide form at (1920 - 200) / 2
    // = 860.
    EXPECT_EQ(form.Left, area.Left + (area.Width() - 200) / 2);
    EXPECT_EQ(form.Top, area.Top + (area.Height() - 100) / 2);
}

// A dialog or a tool window belongs to the main window: the window manager keeps it above the main window and
// minimises and restores it with the main window.
TEST_F(FormsLifecycle, ADialogOrToolWindowShownBelongsToTheMainWindow)
{
    TForm main(nullptr);
    main.Show();
    // The transient parent is checked against MainForm, so the main form is set here and cleared
    // after the loop.
    Application->MainForm = &main;
    struct Case {
        TFormBorderStyle Border;
        bool Owned;
    };
    for (const Case& c : {Case{bsDialog, true}, Case{bsToolWindow, true}, Case{bsSizeToolWin, true},
                          Case{bsSingle, false}, Case{bsSizeable, false}}) {
        TForm form(nullptr);
        form.BorderStyle = c.Border;
        form.Show();
        const QWindow* owner = WidgetOf(&form)->windowHandle()->transientParent();
        // Only dialog and tool-window styles get the main window as their transient parent;
        // bsSingle and bsSizeable get none.
        EXPECT_EQ(owner == WidgetOf(&main)->windowHandle(), c.Owned) << c.Border;
    }
    Application->MainForm = nullptr;
}

TEST_F(FormsLifecycle, FormImageShowsTheFormAsItLooks)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 240, 160);
    auto* panel = new TPanel(&form);
    panel->Parent = &form;
    panel->SetBounds(100, 60, 50, 50);
    panel->Color = clRed;
    form.Show();
    // The caller owns the returned bitmap; here a unique_ptr frees it.
    std::unique_ptr<TBitmap> image(form.GetFormImage());
    EXPECT_EQ(image->Width, 240);
    EXPECT_EQ(image->Height, 160);
    // Point 120,80 lies inside the panel's 100..150 by 60..110 rectangle, so it must show the
    // panel's red.
    EXPECT_EQ(image->Canvas->Pixels[120][80], clRed);
}

// The program decides how help is answered; without an answer nothing happens.
TEST_F(FormsLifecycle, HelpCommandsGoToTheProgramsHelpSystem)
{
    // With no OnHelp handler, HelpCommand returns false. With a handler, it passes the command and
    // data on and returns the handler's result.
    EXPECT_FALSE(Application->HelpCommand(HELP_FINDER, 0));
    std::vector<std::pair<int, int>> asked;
    Application->OnHelp = [&](int command, int data, bool&) {
        asked.emplace_back(command, data);
        return true;
    };
    EXPECT_TRUE(Application->HelpCommand(HELP_FINDER, 10));
    Application->OnHelp = nullptr;
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{HELP_FINDER, 10}}));
}

} // namespace
