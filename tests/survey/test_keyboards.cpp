// The on-screen keyboards: key sequences typed into an edit, the letter captions under Shift, and the keypad
// in the window of its own that shows it.
#include <string>
#include <vector>

#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

#include "platform/vcl/StdCtrls.h"
#include "survey/QuarexKeyboard.h"

namespace {

using survey_test::SaveWindowShot;

TSpeedButton* KeyNamed(TPanel* panel, const std::string& caption)
{
    for (int i = 0; i < panel->ControlCount(); ++i)
        if (auto* key = dynamic_cast<TSpeedButton*>(panel->Controls(i)); key && key->Caption == caption)
            return key;
    return nullptr;
}

// Presses the keys by their captions as they read at the moment of each press.
void Press(TPanel* panel, const std::vector<std::string>& keys)
{
    for (const auto& caption : keys) {
        TSpeedButton* key = KeyNamed(panel, caption);
        ASSERT_NE(key, nullptr) << caption;
        key->Click();
    }
}

class Keyboards : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        Target = new TEdit(FNav);
        Target->Parent = FNav;
    }
    TEdit* Target = nullptr;
};

// The keys type where the user's own keys would: at the caret, in place of the selection.
TEST_F(Keyboards, KeySequencesTypeAtTheCaret)
{
    struct Case {
        bool Qwerty;
        std::string Before;
        int Caret;      // the selection's start
        int Selected;   // its length
        std::vector<std::string> Keys;
        std::string After;
    };
    const Case cases[] = {
        {false, "", 0, 0, {"Back"}, ""},
        {false, "", 0, 0, {"1", "2", "Back"}, "1"},
        {false, "7", 1, 0, {"0", "9", "8"}, "7098"},
        {false, "7", 0, 0, {"0", "9", "8"}, "0987"},
        {false, "2.55", 1, 0, {"Back", "4"}, "4.55"},
        {false, "0.45", 0, 4, {"1"}, "1"},
        {false, "1234", 0, 0, {"Back"}, "1234"},
        {true, "", 0, 0, {"Q", "Shift", "W", "e"}, "QWe"},
        {true, "", 0, 0, {"Shift", "Shift", "a", "1", "Space", "Back", "Back"}, "a"},
        {true, "ab", 2, 0, {"Space", "Z"}, "ab Z"},
        {true, "ABCD", 1, 2, {"X"}, "AXD"},
        {true, "Gavota", 3, 0, {"I"}, "GavIota"},
        {true, "Mé", 2, 0, {"Back"}, "M"},  // the whole character, never half of it
        {true, "a😀", 3, 0, {"Back"}, "a"},
    };
    for (const Case& c : cases) {
        // A new keyboard for each sequence, as at the first request.
        TPanel* panel = c.Qwerty ? static_cast<TPanel*>(new TQuarexSimpleKeyboard(FNav))
                                 : static_cast<TPanel*>(new TQuarexNumericKeypad(FNav));
        panel->Parent = FNav;
        if (auto* keyboard = dynamic_cast<TQuarexSimpleKeyboard*>(panel))
            keyboard->Target = Target;
        else
            static_cast<TQuarexNumericKeypad*>(panel)->Target = Target;
        Target->Text = c.Before;
        Target->SelStart = c.Caret;
        Target->SelLength = c.Selected;
        Press(panel, c.Keys);
        EXPECT_EQ(Target->Text, c.After) << "typed into \"" << c.Before << "\" at " << c.Caret;
        EXPECT_EQ(Target->Modified, c.After != c.Before) << c.Before;
        delete panel;
    }
}

TEST_F(Keyboards, LetterCaptionsFollowShiftDigitsNever)
{
    TQuarexSimpleKeyboard keyboard(FNav);
    keyboard.Parent = FNav;
    EXPECT_EQ(keyboard.Keys[10]->Caption, "Q");  // upper case until Shift first goes off
    keyboard.ShiftClick(nullptr);
    keyboard.ShiftClick(nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(keyboard.Keys[i]->Caption, std::string(1, "1234567890"[i]));
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    for (int i = 10; i < keyboard.CharKeyCount; ++i)
        EXPECT_EQ(keyboard.Keys[i]->Caption, std::string(1, letters[i - 10]));
    // No target: typing changes nothing, Shift and Enter still work.
    keyboard.Keys[10]->Click();
    keyboard.Keys[50]->Click();
    EXPECT_EQ(keyboard.Keys[10]->Caption, "Q");
    keyboard.Keys[53]->Click();
    EXPECT_FALSE(keyboard.Visible);
}

// The board's keys and the user's own keys both reach the edit: the board's window never takes the focus.
TEST_F(Keyboards, TheBoardLeavesTheFocusInTheEdit)
{
    Offsets->Show();
    const TCustomForm* active = Screen->ActiveForm();
    Offsets->OffsetA->OnClick(Offsets->OffsetA);
    auto* window = dynamic_cast<TCustomForm*>(FNav->NumericKeypad->Parent.Get());
    ASSERT_TRUE(window && window->Showing());
    EXPECT_FALSE(window->Active());
    EXPECT_EQ(Screen->ActiveForm(), active);
    Press(FNav->NumericKeypad, {"5"});
    EXPECT_FALSE(window->Active());
}

TEST_F(Keyboards, ASecondKeypadRequestMovesAndRetargetsTheSameKeypad)
{
    FNav->ShowNumericKeypad(Target);
    TQuarexNumericKeypad* keypad = FNav->NumericKeypad;
    Press(keypad, {"5", "Enter"});
    EXPECT_FALSE(keypad->Visible);
    auto* other = new TEdit(FNav);
    other->Parent = FNav;
    FNav->ShowNumericKeypad(other);
    EXPECT_EQ(FNav->NumericKeypad, keypad);
    EXPECT_TRUE(keypad->Visible);
    EXPECT_TRUE(keypad->Showing());
    Press(keypad, {"4"});
    EXPECT_EQ(Target->Text, "5");
    EXPECT_EQ(other->Text, "4");
    FNav->ShowSimpleKeyboard(other);
    SaveWindowShot(dynamic_cast<TForm*>(FNav->SimpleKeyboard->Parent.Get()), "keyboards");
}

// Every key inside its board and every board whole in its window and on the screen, also beside a main window
// too small for them.
TEST_F(Keyboards, KeysFitTheirBoardAndBoardsTheWindow)
{
    for (const int clientWidth : {790, 300}) {
        FNav->ClientWidth = clientWidth;
        FNav->ClientHeight = 250;
        FNav->ShowNumericKeypad(Target);
        FNav->ShowSimpleKeyboard(Target);
        for (TPanel* board : {static_cast<TPanel*>(FNav->NumericKeypad), static_cast<TPanel*>(FNav->SimpleKeyboard)}) {
            for (int i = 0; i < board->ControlCount(); ++i) {
                const TRect key = board->Controls(i)->BoundsRect;
                EXPECT_TRUE(key.Left >= 0 && key.Top >= 0 && key.Right <= board->Width && key.Bottom <= board->Height)
                    << (board == FNav->SimpleKeyboard ? "QWERTY " : "keypad ") << dynamic_cast<TSpeedButton*>(board->Controls(i))->Caption.Get();
            }
            const auto* window = dynamic_cast<TCustomForm*>(board->Parent.Get());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->ClientRect().Contains(board->BoundsRect.Get())) << clientWidth;
            EXPECT_TRUE(Screen->WorkAreaRect().Contains(window->FrameRect())) << clientWidth;
        }
    }
}

TEST_F(Keyboards, CloseWithTheOffsetsWindow)
{
    for (const bool numeric : {true, false}) {
        SCOPED_TRACE(numeric ? "keypad" : "keyboard");
        Offsets->Show();
        if (numeric)
            Offsets->NumericEditClick(Offsets->OffsetA);
        else
            Offsets->TextEditClick(Offsets->Location);
        TPanel* board = numeric ? static_cast<TPanel*>(FNav->NumericKeypad) : FNav->SimpleKeyboard;
        ASSERT_TRUE(board->Visible);
        Offsets->Close();
        EXPECT_FALSE(board->Visible);
        EXPECT_FALSE(board->Parent.Get()->Visible);
    }
}

// An edit of the other kind clicked: its board replaces the one up, whose keys would type into the edit left.
TEST_F(Keyboards, OneBoardAtATime)
{
    Offsets->Show();
    Offsets->OffsetA->Text = "";
    Offsets->Location->Text = "";
    Offsets->NumericEditClick(Offsets->OffsetA);
    Offsets->TextEditClick(Offsets->Location);
    EXPECT_FALSE(FNav->NumericKeypad->Visible);
    EXPECT_FALSE(FNav->NumericKeypad->Parent.Get()->Showing());
    EXPECT_TRUE(FNav->SimpleKeyboard->Showing());
    Press(FNav->SimpleKeyboard, {"1"});
    EXPECT_EQ(Offsets->Location->Text, "1");
    EXPECT_EQ(Offsets->OffsetA->Text, "");

    Offsets->NumericEditClick(Offsets->SV);
    EXPECT_FALSE(FNav->SimpleKeyboard->Visible);
    EXPECT_FALSE(FNav->SimpleKeyboard->Parent.Get()->Showing());
    EXPECT_TRUE(FNav->NumericKeypad->Showing());
    EXPECT_EQ(FNav->NumericKeypad->Target, Offsets->SV);
}

}  // namespace
