#pragma once
// On-screen keyboards for touch-screen entry: a 3 x 4 digit keypad and a small QWERTY keyboard. Each is a
// black panel of speed buttons with an orange frame that types into one target control (an edit or a combo
// box). In an edit a key types at the caret in place of the selection, as the user's own keys do (the board
// never takes the focus from the edit); in a combo box it changes the end of the text.
#include <array>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"

// Types `text` into an edit or a combo box; nothing for any other control or none.
void TypeIntoTarget(TWinControl* target, const String& text);
// Removes a character from an edit or a combo box, as Backspace does; nothing for any other control or none.
void BackspaceInTarget(TWinControl* target);
// Hides a keyboard, with the window it has to itself.
void HideBoard(TPanel* board);

class TQuarexNumericKeypad : public TPanel {
public:
    explicit TQuarexNumericKeypad(TComponent* AOwner);

    TWinControl* Target = nullptr; // not owned
    std::array<TSpeedButton*, 12> Keys{};

    // "Enter" hides the keypad, "Back" removes a character as Backspace does, a digit is typed.
    void KeyClick(TObject* Sender);

protected:
    void Paint() override;

private:
    void BuildKeys();
};

class TQuarexSimpleKeyboard : public TPanel {
public:
    explicit TQuarexSimpleKeyboard(TComponent* AOwner);

    TWinControl* Target = nullptr; // not owned
    bool Shift = false;
    // Slots 0..35 the character keys in creation order, 50 "Shift", 51 "Space", 52 "Back", 53 "Enter".
    std::array<TSpeedButton*, 54> Keys{};
    int CharKeyCount = 0;

    void CharKeyClick(TObject* Sender);
    void ShiftClick(TObject* Sender);
    void SpaceClick(TObject* Sender);
    void BackClick(TObject* Sender);
    void EnterClick(TObject* Sender);
    // The letter keys (not the digit row) read in upper case while Shift is on, else in lower case.
    void UpdateKeyCaptions();

protected:
    void Paint() override;

private:
    TSpeedButton* AddKey(const String& caption, int left, int top, int width, bool bold = false);
};
