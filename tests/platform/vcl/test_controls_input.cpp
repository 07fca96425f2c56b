// Mouse, wheel and keys as custom controls and forms receive them, synthesised through Qt, and handlers of
// theirs that fail.
#include <optional>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/InputHeld.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

// A custom control that logs what reaches its virtual handlers.
class TLogControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<String> Log;
    int WheelSum = 0;
    bool HandleWheel = true;

protected:
    void MouseDown(TMouseButton, TShiftState Shift, int X, int Y) override
    {
        Log.push_back(Shift.Contains(ssDouble) ? "down2" : "down");
        LastPoint = TPoint(X, Y);
    }
    void MouseUp(TMouseButton, TShiftState, int, int) override { Log.push_back("up"); }
    void DblClick() override { Log.push_back("dbl"); }
    void Click() override { Log.push_back("click"); }
    bool DoMouseWheel(TShiftState, int WheelDelta, TPoint) override
    {
        Log.push_back("wheel " + std::to_string(WheelDelta));
        return HandleWheel;
    }
    void KeyDown(WORD& Key, TShiftState) override
    {
        Log.push_back("key " + std::to_string(Key));
        TCustomControl::KeyDown(Key, {});
    }

public:
    TPoint LastPoint;
};

class ControlsInput : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Control = new TLogControl(Form);
        Control->SetBounds(10, 20, 100, 50);
        Control->Parent = Form;
        Form->Show();
    }
    void TearDown() override { delete Form; }

    void Mouse(QEvent::Type type, QPoint at = QPoint(5, 6), Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        SendMouse(ClientWidgetOf(Control), type, at, button, held);
    }
    void Wheel(QPoint angle) { SendWheel(ClientWidgetOf(Control), QPointF(5, 5), angle); }
    void Key(TWinControl* target, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = {})
    {
        KeyClick(ClientWidgetOf(target), qtKey, text, mods);
    }

    TForm* Form = nullptr;
    TLogControl* Control = nullptr;
};

// While a job holds a form's input, the user's keys and clicks change nothing on it; afterwards the form is as
// enabled as before, the control that had the focus has it again and takes the keys. A form disabled before
// stays disabled.
TEST_F(ControlsInput, HeldInputChangesNothingAndComesBackWithItsFocus)
{
    auto* edit = new TEdit(Form);
    edit->Parent = Form;
    edit->SetBounds(10, 100, 120, 24);
    edit->Text = "kept";
    auto* button = new TButton(Form);
    button->Parent = Form;
    button->SetBounds(140, 100, 80, 24);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    UserPresses(edit, "End"); // the window made active, as the user's work makes it
    edit->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(edit->Focused());
    {
        const TInputHeld held(Form);
        EXPECT_FALSE(Form->Enabled);
        UserTypes(edit, "lost");
        UserClicks(button);
        EXPECT_EQ(edit->Text, "kept");
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_TRUE(Form->Enabled);
    Application->ProcessMessages();
    EXPECT_TRUE(edit->Focused());
    UserTypes(edit, "typed");
    UserClicks(button);
    EXPECT_EQ(edit->Text, "typed");
    EXPECT_EQ(clicks, 1);

    Form->Enabled = false;
    { const TInputHeld held(Form); }
    EXPECT_FALSE(Form->Enabled);
    { const TInputHeld none(nullptr); }
}

TEST_F(ControlsInput, DoubleClickGivesTheSecondPressAsWell)
{
    Mouse(QEvent::MouseButtonPress);
    Mouse(QEvent::MouseButtonRelease);
    Mouse(QEvent::MouseButtonDblClick);
    Mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(Control->Log, (std::vector<String>{"down", "up", "click", "dbl", "down2", "up"}));
    EXPECT_EQ(Control->LastPoint, TPoint(5, 6));
}

TEST_F(ControlsInput, ClickNeedsTheReleaseInsideTheControl)
{
    Mouse(QEvent::MouseButtonPress);
    Mouse(QEvent::MouseButtonRelease, QPoint(500, 6));
    Mouse(QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(5, 6), Qt::RightButton);
    EXPECT_EQ(Control->Log, (std::vector<String>{"down", "up", "down", "up"}));
}

TEST_F(ControlsInput, VerticalWheelArrivesInStepsOf120AndHorizontalNotAtAll)
{
    Wheel(QPoint(120, 0));   // horizontal
    Wheel(QPoint(0, 240));   // two notches
    Wheel(QPoint(0, -60));   // half a notch of a fine wheel...
    Wheel(QPoint(0, -60));   // ...and the other half
    EXPECT_EQ(Control->Log, (std::vector<String>{"wheel 120", "wheel 120", "wheel -120"}));
}

TEST_F(ControlsInput, UnhandledWheelGoesOnToTheForm)
{
    Control->HandleWheel = false;
    std::vector<int> formDeltas;
    Form->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        formDeltas.push_back(delta);
        handled = true;
    };
    Wheel(QPoint(0, -120));
    EXPECT_EQ(formDeltas, std::vector<int>{-120});
}

TEST_F(ControlsInput, KeysArriveAsWindowsVirtualKeys)
{
    struct Case {
        int QtKey;
        QString Text;
        Qt::KeyboardModifiers Modifiers;
        WORD Expected;
    };
    const Case cases[] = {
        {Qt::Key_Escape, "\x1b", {}, 27},  {Qt::Key_Delete, "\x7f", {}, 46}, {Qt::Key_F2, "", {}, 113},
        {Qt::Key_Left, "", {}, 37},        {Qt::Key_Down, "", {}, 40},       {Qt::Key_A, "a", {}, 'A'},
        {Qt::Key_Exclam, "!", Qt::ShiftModifier, '1'}, {Qt::Key_5, "5", Qt::KeypadModifier, VK_NUMPAD0 + 5},
    };
    for (const Case& c : cases) {
        std::vector<WORD> keys;
        Control->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
        Key(Control, c.QtKey, c.Text, c.Modifiers);
        EXPECT_EQ(keys, std::vector<WORD>{c.Expected}) << c.QtKey;
    }
}

TEST_F(ControlsInput, KeyPressGetsTheTypedCharacterButNotDelete)
{
    std::vector<wchar_t> typed;
    Control->OnKeyPress = [&](TObject*, wchar_t& key) { typed.push_back(key); };
    Key(Control, Qt::Key_A, "a");
    Key(Control, Qt::Key_Return, "\r");
    Key(Control, Qt::Key_Delete, "\x7f");
    EXPECT_EQ(typed, (std::vector<wchar_t>{L'a', 13}));
}

TEST_F(ControlsInput, KeyPreviewFormSeesTheKeyFirstAndCanSwallowIt)
{
    Form->KeyPreview = true;
    std::vector<String> order;
    Form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        order.push_back("form " + std::to_string(key));
        if (key == VK_DELETE)
            key = 0;
    };
    Key(Control, Qt::Key_Escape, "\x1b");
    Key(Control, Qt::Key_Delete);
    EXPECT_EQ(order, (std::vector<String>{"form 27", "form 46"}));
    EXPECT_EQ(Control->Log, (std::vector<String>{"key 27"}));
}

TEST_F(ControlsInput, KeyLeftByAWidgetIsNotGivenToItsParentAgain)
{
    int formKeys = 0;
    Form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++formKeys; };
    Key(Control, Qt::Key_F2);
    EXPECT_EQ(Control->Log, (std::vector<String>{"key 113"}));
    EXPECT_EQ(formKeys, 0);
}

// Tab goes through the controls as the class library orders them: those of one pane before the next pane's,
// whatever order their widgets were made in, and never stops on a pane; Shift+Tab the same way back.
TEST_F(ControlsInput, TabFollowsEachPaneWhateverOrderTheControlsWereMadeIn)
{
    auto* left = new TPanel(Form);
    left->Parent = Form;
    left->SetBounds(0, 80, 140, 100);
    auto* right = new TPanel(Form);
    right->Parent = Form;
    right->SetBounds(150, 80, 140, 100);
    // Made crosswise, as a window made in parts makes them: the left pane's second edit after the right's first.
    std::vector<TEdit*> edits;
    for (const auto& [pane, top] : {std::pair{left, 5}, std::pair{right, 5}, std::pair{left, 40}, std::pair{right, 40}}) {
        auto* edit = new TEdit(Form);
        edit->Parent = pane;
        edit->SetBounds(5, top, 100, 23);
        edits.push_back(edit);
    }
    const std::vector<TEdit*> order{edits[0], edits[2], edits[1], edits[3]};
    edits[0]->SetFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        UserPresses(Form, "Tab");
        EXPECT_TRUE(order[i]->Focused()) << "Tab " << i;
    }
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        UserPresses(Form, "Shift+Tab");
        EXPECT_TRUE(order[i]->Focused()) << "Shift+Tab to " << i;
    }
}

TEST_F(ControlsInput, EveryKeyArrivesThoughQtBuildsEachInOnePlace)
{
    // The desktop builds each key event at the same address; a control's shortcut, its own key and the
    // form's, one after another and again.
    auto* menu = new TMainMenu(Form);
    auto* item = new TMenuItem(menu);
    item->ShortCut = TextToShortCut("F10");
    int menuClicks = 0;
    item->OnClick = [&](TObject*) { ++menuClicks; };
    menu->Items->Add(item);
    Form->Menu = menu;
    std::vector<WORD> formKeys;
    Form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { formKeys.push_back(key); };
    std::optional<QKeyEvent> event;
    auto press = [&](TControl* target, int qtKey, const QString& text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            event.emplace(type, qtKey, Qt::NoModifier, text);
            QApplication::sendEvent(ClientWidgetOf(target), &*event);
        }
    };
    // A speed button is no windowed control, but Qt may give its widget the focus.
    auto* button = new TSpeedButton(Form);
    button->Parent = Form;
    for (int round = 0; round < 2; ++round) {
        press(Control, Qt::Key_F10, "");
        press(button, Qt::Key_F10, "");
        press(Control, Qt::Key_F2, "");
        press(Form, Qt::Key_Escape, "\x1b");
        press(Control, Qt::Key_F2, "");
    }
    EXPECT_EQ(menuClicks, 4);
    EXPECT_EQ(Control->Log, (std::vector<String>{"key 113", "key 113", "key 113", "key 113"}));
    EXPECT_EQ(formKeys, (std::vector<WORD>{VK_ESCAPE, VK_ESCAPE}));
}

// A custom control whose overridden handler named in Failing fails, as a program's may.
class TFailingControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    String Failing;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Check("MouseDown");
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override
    {
        Check("MouseMove");
        TCustomControl::MouseMove(Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Check("MouseUp");
        TCustomControl::MouseUp(Button, Shift, X, Y);
    }
    void Click() override { Check("Click"); }
    void DblClick() override { Check("DblClick"); }
    bool DoMouseWheel(TShiftState, int, TPoint) override
    {
        Check("DoMouseWheel");
        return true;
    }
    void KeyDown(WORD&, TShiftState) override { Check("KeyDown"); }
    void KeyPress(wchar_t&) override { Check("KeyPress"); }
    void KeyUp(WORD&, TShiftState) override { Check("KeyUp"); }
    void Resize() override { Check("Resize"); }

private:
    void Check(const char* handler) const
    {
        if (Failing == handler)
            throw Exception(Failing + " failed");
    }
};

class FailingHandlers : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Control = new TFailingControl(Form);
        Control->Align = alClient;
        Control->Parent = Form;
        Form->Show();
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TFailingControl* Control = nullptr;
};

// No exception may cross Qt's event loop: whichever handler of a custom control fails, its message is shown
// once and the event ends there.
TEST_F(FailingHandlers, ShowTheirMessageAndLetTheEventLoopGoOn)
{
    const struct {
        const char* Handler;
        std::function<void(QWidget*)> User;
    } cases[] = {
        {"MouseDown", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton); }},
        {"MouseMove", [](QWidget* w) { SendMouse(w, QEvent::MouseMove, {7, 8}, Qt::NoButton, Qt::NoButton); }},
        {"MouseUp", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::RightButton, {}); }},
        {"Click",
         [](QWidget* w) {
             SendMouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
             SendMouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, {});
         }},
        {"DblClick",
         [](QWidget* w) { SendMouse(w, QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton, Qt::LeftButton); }},
        {"DoMouseWheel", [](QWidget* w) { SendWheel(w, {5, 6}, {0, 120}); }},
        {"KeyDown", [](QWidget* w) { KeyClick(w, Qt::Key_F2); }},
        {"KeyPress", [](QWidget* w) { KeyClick(w, Qt::Key_A, "a"); }},
        {"KeyUp", [](QWidget* w) { KeyClick(w, Qt::Key_F2); }},
        {"Resize",
         [this](QWidget*) {
             QWidget* window = WidgetOf(Form);
             window->resize(window->width() + 10, window->height());
             QApplication::processEvents();
         }},
    };
    for (const auto& c : cases) {
        Answerer::UseScript();
        Control->Failing = c.Handler;
        EXPECT_NO_THROW(c.User(ClientWidgetOf(Control))) << c.Handler;
        std::vector<String> shown;
        for (const TDialogRequest& request : Answerer::Requests())
            shown.push_back(request.Text);
        EXPECT_EQ(shown, std::vector<String>{String(c.Handler) + " failed."}) << c.Handler;
    }
}

} // namespace
