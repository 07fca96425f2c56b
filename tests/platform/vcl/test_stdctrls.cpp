// Standard controls: which events a change from code raises and which only the user's change raises, and the
// values travelling between facade and widget.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

void KeyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        KeyClick(widget, c.toUpper().unicode(), QString(c));
}

// A shown form to put controls on, and a log of the events they raise.
class ControlTest : public FormTest {
protected:
    TNotifyEvent Log(const char* name)
    {
        return [this, name](TObject*) { Events.push_back(name); };
    }
    std::vector<String> TakeEvents() { return std::exchange(Events, {}); }

    std::vector<String> Events;
};

using EventList = std::vector<String>;

TEST_F(ControlTest, EditRaisesOnChangeOnEveryRealChangeOfItsText)
{
    auto* edit = Make<TEdit>();
    edit->OnChange = Log("change");
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit));

    edit->Text = "abc"; // from code
    EXPECT_EQ(TakeEvents(), EventList{"change"});
    EXPECT_EQ(line->text(), "abc");
    edit->Text = "abc"; // the same text is no change
    EXPECT_EQ(TakeEvents(), EventList{});

    line->setFocus();
    line->end(false);
    KeyClick(line, Qt::Key_D, "d"); // the user's typing
    EXPECT_EQ(TakeEvents(), EventList{"change"});
    EXPECT_EQ(edit->Text, "abcd");

    edit->Clear();
    EXPECT_EQ(TakeEvents(), EventList{"change"});
    EXPECT_EQ(line->text(), "");
}

// A value longer than its edit shows its start, sign included, when set from code; the user's typing (as the
// tests of the programs send it) replaces the whole text.
TEST_F(ControlTest, EditShowsTheStartOfATextSetFromCode)
{
    auto* edit = Make<TEdit>();
    edit->Width = 60;
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit));
    edit->Text = "-0.482080633613328";
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_EQ(edit->SelStart, 0);

    edit->OnChange = Log("change");
    UserTypes(edit, "29 0 36E");
    EXPECT_EQ(edit->Text, "29 0 36E");
    EXPECT_FALSE(TakeEvents().empty());
}

TEST_F(ControlTest, EditOptionsReachTheWidget)
{
    auto* edit = Make<TEdit>();
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit));
    edit->NumbersOnly = true;
    edit->ReadOnly = true;
    edit->PasswordChar = '*';
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    edit->ReadOnly = false;
    line->setFocus();
    KeyClicks(line, "1a2");
    EXPECT_EQ(edit->Text, "12");
}

TEST_F(ControlTest, GroupBoxShowsADoubledAmpersandAsOne)
{
    auto* box = Make<TGroupBox>();
    box->Caption = " Alerts && Grid ";
    // Qt shows "&&" as one '&' and takes a single '&' as an access key.
    EXPECT_EQ(static_cast<QGroupBox*>(WidgetOf(box))->title(), QString(" Alerts && Grid "));
    box->Caption = "&Vessel";
    EXPECT_EQ(static_cast<QGroupBox*>(WidgetOf(box))->title(), QString("Vessel"));
}

TEST_F(ControlTest, AutoSizedLabelFitsItsTextInANewFont)
{
    auto* label = Make<TLabel>();
    label->Caption = "Velmora";
    const int small = label->Width;
    label->Font->SetHeight(-40);
    EXPECT_GT(label->Width, 2 * small);
    EXPECT_GE(label->Height, 40);
}

TEST_F(ControlTest, LabeledEditKeepsItsLabelAboveIt)
{
    auto* edit = Make<TLabeledEdit>();
    edit->EditLabel->Caption = "&Port";
    edit->SetBounds(20, 50, 100, 21);
    EXPECT_EQ(edit->EditLabel->Parent, Form);
    EXPECT_EQ(edit->EditLabel->Left, 20);
    EXPECT_EQ(edit->EditLabel->Top + edit->EditLabel->Height + 3, 50);
    edit->Visible = false;
    EXPECT_FALSE(edit->EditLabel->Visible);
}

TEST_F(ControlTest, CheckBoxRaisesOnClickWhenCheckedFromCodeAsTheClassLibraryDoes)
{
    auto* box = Make<TCheckBox>();
    box->OnClick = Log("click");
    auto* widget = static_cast<QCheckBox*>(WidgetOf(box));

    box->Checked = true;
    EXPECT_EQ(TakeEvents(), EventList{"click"});
    EXPECT_TRUE(widget->isChecked());
    box->Checked = true;
    EXPECT_EQ(TakeEvents(), EventList{});

    widget->click(); // the user's click
    EXPECT_EQ(TakeEvents(), EventList{"click"});
    EXPECT_FALSE(box->Checked);
}

// Controls of a program that override a handler, and a handler that fails.
class TFailingEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    void Change() override { throw Exception("Change failed"); }
};

template <class Base>
class TFailingClick : public Base {
public:
    using Base::Base;

protected:
    void Click() override { throw Exception("Click failed"); }
};

// The user's typing and clicks reach overridden handlers inside the guard: a failure shows its message and stays
// out of Qt's event loop.
TEST_F(ControlTest, OverriddenHandlersThatFailShowTheirMessage)
{
    auto* edit = Make<TFailingEdit>();
    auto* box = Make<TFailingClick<TCheckBox>>();
    auto* radio = Make<TFailingClick<TRadioButton>>();
    const struct {
        const char* User;
        std::function<void()> Act;
        const char* Shown;
    } cases[] = {
        {"types", [&] { KeyClick(WidgetOf(edit), Qt::Key_D, "d"); }, "Change failed."},
        {"checks", [&] { static_cast<QCheckBox*>(WidgetOf(box))->click(); }, "Click failed."},
        {"picks", [&] { static_cast<QRadioButton*>(WidgetOf(radio))->click(); }, "Click failed."},
    };
    for (const auto& c : cases) {
        Answerer::UseScript();
        EXPECT_NO_THROW(c.Act()) << c.User;
        ASSERT_EQ(Answerer::Requests().size(), 1u) << c.User;
        EXPECT_EQ(Answerer::Requests()[0].Text, c.Shown);
    }
}

TEST_F(ControlTest, RadioButtonsOfOneParentCheckOneAtATime)
{
    auto* a = Make<TRadioButton>();
    auto* b = Make<TRadioButton>();
    a->OnClick = Log("a");
    b->OnClick = Log("b");

    a->Checked = true;
    EXPECT_EQ(TakeEvents(), EventList{"a"});
    static_cast<QRadioButton*>(WidgetOf(b))->click(); // the user's click
    EXPECT_EQ(TakeEvents(), EventList{"b"});
    EXPECT_FALSE(a->Checked);
    EXPECT_FALSE(static_cast<QRadioButton*>(WidgetOf(a))->isChecked());
    static_cast<QRadioButton*>(WidgetOf(b))->click(); // on the checked one: nothing
    EXPECT_EQ(TakeEvents(), EventList{});
    EXPECT_TRUE(b->Checked);
    EXPECT_TRUE(static_cast<QRadioButton*>(WidgetOf(b))->isChecked());
}

TEST_F(ControlTest, ComboBoxRaisesOnChangeOnlyOnTheUsersChange)
{
    auto* combo = Make<TComboBox>();
    combo->Style = csDropDownList;
    combo->OnChange = Log("change");
    combo->Items->Add("4800");
    combo->Items->Add("9600");
    auto* widget = static_cast<QComboBox*>(WidgetOf(combo));
    EXPECT_EQ(widget->count(), 2);

    // From code: nothing fires.
    combo->ItemIndex = 1;
    EXPECT_EQ(combo->Text, "9600");
    combo->Text = "4800";
    EXPECT_EQ(combo->ItemIndex, 0);
    EXPECT_EQ(widget->currentIndex(), 0);
    combo->Text = "1200"; // not an item of a drop-down list: nothing chosen
    EXPECT_EQ(combo->ItemIndex, -1);
    EXPECT_EQ(combo->Text, "");
    EXPECT_EQ(TakeEvents(), EventList{});

    // The user's choice.
    widget->setFocus();
    KeyClick(widget, Qt::Key_Down);
    EXPECT_EQ(TakeEvents(), EventList{"change"});
    EXPECT_EQ(combo->ItemIndex, widget->currentIndex());
    EXPECT_EQ(combo->Text, combo->Items->Strings(combo->ItemIndex));

    combo->Items->Clear();
    EXPECT_EQ(combo->ItemIndex, -1);
    EXPECT_EQ(TakeEvents(), EventList{});
}

TEST_F(ControlTest, EditableComboBoxTakesTheUsersTyping)
{
    auto* combo = Make<TComboBox>();
    combo->OnChange = Log("change");
    combo->Items->Add("COM1");
    combo->Text = "COM7";
    EXPECT_EQ(combo->ItemIndex, -1);
    auto* widget = static_cast<QComboBox*>(WidgetOf(combo));
    EXPECT_EQ(widget->currentText(), "COM7");
    EXPECT_EQ(TakeEvents(), EventList{});

    widget->lineEdit()->selectAll();
    KeyClicks(widget->lineEdit(), "COM1");
    EXPECT_EQ(TakeEvents(), (EventList{"change", "change", "change", "change"}));
    EXPECT_EQ(combo->Text, "COM1");
    EXPECT_EQ(combo->ItemIndex, 0);
}

TEST_F(ControlTest, MemoLinesTravelBothWays)
{
    auto* memo = Make<TMemo>();
    memo->OnChange = Log("change");
    auto* editor = static_cast<QPlainTextEdit*>(WidgetOf(memo));

    memo->Lines->Add("first");
    memo->Lines->Add("second");
    EXPECT_EQ(editor->toPlainText(), "first\nsecond");
    EXPECT_EQ(TakeEvents(), (EventList{"change", "change"}));
    memo->Lines->Put(0, "one");
    EXPECT_EQ(editor->toPlainText(), "one\nsecond");
    memo->Text = "a\r\nb\r\nc\r\n";
    EXPECT_EQ(editor->toPlainText(), "a\nb\nc");
    EXPECT_EQ(memo->Lines->Count(), 3);
    TakeEvents();

    // The user's typing comes back as lines.
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    KeyClick(editor, Qt::Key_Return, "\r");
    KeyClicks(editor, "d");
    EXPECT_EQ(memo->Lines->Count(), 4);
    EXPECT_EQ(memo->Lines->Strings(3), "d");
    EXPECT_FALSE(TakeEvents().empty());

    // Line ends count as CR LF in SelStart.
    memo->SelStart = 4; // after the "b" of "a\r\nb"
    EXPECT_EQ(editor->textCursor().position(), 3);
    EXPECT_EQ(memo->SelStart, 4);
    memo->ScrollToEnd();
    EXPECT_TRUE(editor->textCursor().atEnd());
}

// A log memo that empties itself from its own change event when it is full: the Add that filled it ends
// normally (no error box), returns where its line went, and the widget shows the emptied memo.
TEST_F(ControlTest, MemoClearedByItsOwnChangeEventKeepsTheAddWhole)
{
    auto* memo = Make<TMemo>();
    int changes = 0;
    memo->OnChange = [&](TObject*) {
        ++changes;
        if (memo->Lines->Count() > 3)
            memo->Clear();
    };
    auto* editor = static_cast<QPlainTextEdit*>(WidgetOf(memo));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(memo->Lines->Add("line " + std::to_string(i)), i);
    EXPECT_EQ(memo->Lines->Add("full"), 3);
    EXPECT_EQ(memo->Lines->Count(), 0);
    EXPECT_EQ(editor->toPlainText(), "");
    EXPECT_EQ(changes, 5) << "three adds, the fourth and the clear it caused";
    EXPECT_TRUE(Answerer::Requests().empty()) << Answerer::Requests().front().Text;

    EXPECT_EQ(memo->Lines->Add("again"), 0);
    EXPECT_EQ(editor->toPlainText(), "again");
}

TEST_F(ControlTest, FontColourColoursTheText)
{
    auto* memo = Make<TMemo>();
    memo->SetBounds(0, 0, 200, 60);
    memo->Color = clBlack;
    memo->Font->Color = clLime;
    memo->Font->Size = 16;
    memo->Lines->Add("WWWW");
    const QImage image = RenderControl(memo).convertToFormat(QImage::Format_RGB32);
    int lime = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lime += image.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_GT(lime, 20);
}

TEST_F(ControlTest, ButtonClickSetsTheModalResultOfItsForm)
{
    auto* ok = Make<TButton>();
    ok->ModalResult = mrOk;
    ok->OnClick = Log("click");
    static_cast<QPushButton*>(WidgetOf(ok))->click();
    EXPECT_EQ(TakeEvents(), EventList{"click"});
    EXPECT_EQ(Form->ModalResult, mrOk);
}

TEST_F(ControlTest, DefaultAndCancelButtonsTakeEnterAndEscape)
{
    auto* ok = Make<TButton>();
    auto* cancel = Make<TButton>();
    auto* edit = Make<TEdit>();
    ok->Default = true;
    cancel->Cancel = true;
    ok->OnClick = Log("ok");
    cancel->OnClick = Log("cancel");
    auto* other = Make<TButton>();
    other->OnClick = Log("other");
    QApplication::setActiveWindow(WidgetOf(Form)->window());
    // Enter presses the button that has the focus, else the default one; Escape is always Cancel.
    const struct {
        TWinControl* Focus;
        Qt::Key Key;
        const char* Text;
        const char* Clicked;
    } cases[] = {
        {edit, Qt::Key_Return, "\r", "ok"},      {edit, Qt::Key_Escape, "\x1b", "cancel"},
        {other, Qt::Key_Return, "\r", "other"},  {other, Qt::Key_Enter, "\r", "other"},
        {other, Qt::Key_Escape, "\x1b", "cancel"}, {cancel, Qt::Key_Return, "\r", "cancel"},
    };
    for (const auto& c : cases) {
        QWidget* focus = WidgetOf(c.Focus);
        focus->setFocus();
        KeyClick(focus, c.Key, c.Text);
        EXPECT_EQ(TakeEvents(), EventList{c.Clicked}) << "key " << c.Key;
    }
}

TEST_F(ControlTest, SpeedButtonDownFromCodeDoesNotClick)
{
    auto* a = Make<TSpeedButton>();
    auto* b = Make<TSpeedButton>();
    a->OnClick = Log("a");
    b->OnClick = Log("b");
    a->GroupIndex = 1;
    b->GroupIndex = 1;

    a->Down = true; // from code: no click, the group follows
    EXPECT_EQ(TakeEvents(), EventList{});
    b->Down = true;
    EXPECT_FALSE(a->Down);
    EXPECT_FALSE(static_cast<QToolButton*>(WidgetOf(a))->isChecked());
    b->Down = false; // a down button stays down without AllowAllUp
    EXPECT_TRUE(b->Down);

    a->Click(); // OnClick only
    EXPECT_EQ(TakeEvents(), EventList{"a"});
    EXPECT_FALSE(a->Down);

    static_cast<QToolButton*>(WidgetOf(a))->click(); // the user's click puts it down
    EXPECT_EQ(TakeEvents(), EventList{"a"});
    EXPECT_TRUE(a->Down);
    EXPECT_FALSE(b->Down);
    static_cast<QToolButton*>(WidgetOf(a))->click(); // and it stays down
    EXPECT_TRUE(a->Down);
    a->AllowAllUp = true;
    static_cast<QToolButton*>(WidgetOf(a))->click(); // now it comes up
    EXPECT_FALSE(a->Down);
    EXPECT_FALSE(static_cast<QToolButton*>(WidgetOf(a))->isChecked());
}

TEST_F(ControlTest, SpeedButtonOfNoGroupNeverStaysDown)
{
    auto* button = Make<TSpeedButton>();
    button->Down = true;
    EXPECT_FALSE(button->Down);
    static_cast<QToolButton*>(WidgetOf(button))->click();
    EXPECT_FALSE(button->Down);
}

TEST_F(ControlTest, BitBtnKindGivesCaptionAndModalResult)
{
    auto* button = Make<TBitBtn>();
    button->Kind = bkCancel;
    EXPECT_EQ(button->ModalResult, mrCancel);
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(button))->text(), "Cancel");
    button->Glyph->SetSize(4, 4);
    EXPECT_FALSE(static_cast<QPushButton*>(WidgetOf(button))->icon().isNull());
}

TEST_F(ControlTest, ListBoxRaisesOnClickOnlyOnTheUsersChoice)
{
    auto* list = Make<TListBox>();
    list->OnClick = Log("click");
    list->Items->SetText("a\nb\nc");
    list->ItemIndex = 2;
    EXPECT_EQ(TakeEvents(), EventList{});
    auto* widget = static_cast<QListWidget*>(WidgetOf(list));
    EXPECT_EQ(widget->currentRow(), 2);
    widget->setFocus();
    KeyClick(widget, Qt::Key_Up);
    EXPECT_EQ(TakeEvents(), EventList{"click"});
    EXPECT_EQ(list->ItemIndex, 1);
}

} // namespace
