#pragma once
// On-screen keyboards for touch-screen entry: a 3 x 4 digit keypad and a small QWERTY keyboard. Each is a
// black panel of speed buttons with an orange frame that types into one target control (an edit or a combo
// box). Every key reads the target's whole text, changes it and writes it back whole: the caret and any
// selection play no part.
#include <array>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"

// The text of an edit or a combo box; empty for any other control or none.
String GetTargetText(TWinControl* target);
// Sets the text of an edit or a combo box; nothing for any other control or none.
void SetTargetText(TWinControl* target, const String& text);
// Hides a keyboard, with the window it has to itself.
void HideBoard(TPanel* board);

class TQuarexNumericKeypad : public TPanel {
public:
    explicit TQuarexNumericKeypad(TComponent* AOwner);

    TWinControl* Target = nullptr; // not owned
    std::array<TSpeedButton*, 12> Keys{};

    // "Enter" hides the keypad, "Back" removes the last character, a digit is appended.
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
