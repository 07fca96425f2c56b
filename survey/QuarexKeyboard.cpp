/*
 * Builds two on-screen boards in code and routes their keys to a target control. Each constructor
 * lays out speed buttons at fixed pixel positions and binds their clicks to member handlers. The
 * handlers call the shared TypeIntoTarget, BackspaceInTarget and HideBoard helpers. Target must be
 * set for keys to type anything. The simple keyboard's Shift state changes the letter captions,
 * and a letter key types its current caption. Both boards paint the same orange frame after the
 * panel draws itself.
 */
#include "survey/QuarexKeyboard.h"

#include <cctype>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr TColor FrameOrange = 42495; // red 255, green 165, blue 0

TSpeedButton* MakeKey(TPanel* panel, const String& caption, int left, int top, int width, int height, bool bold)
{
    // Owner and parent are both the panel, so the panel frees and shows its keys.
    auto* key = new TSpeedButton(panel);
    key->Parent = panel;
    key->SetBounds(left, top, width, height);
    key->Caption = caption;
    key->Font->Size = 10;
    key->Font->Color = clBlack;
    if (bold)
        key->Font->Style = TFontStyles() << fsBold;
    key->Flat = false;
    return key;
}

void PaintFrame(TPanel* panel)
{
    TCanvas* canvas = panel->Canvas;
    canvas->Pen->Color = FrameOrange;
    canvas->Pen->Width = 3;
    // A clear brush keeps the rectangle from filling over the panel. The 3-pixel pen, inset by 1,
    // keeps the whole frame inside the panel's edge.
    canvas->Brush->Style = bsClear;
    canvas->Rectangle(1, 1, panel->Width - 1, panel->Height - 1);
}

// The text without its last character: a whole UTF-8 sequence, never a part of one, so "Back" cannot
// leave a broken character in the target.
String WithoutLast(const String& text)
{
    std::size_t end = text.size();
    // Steps back over continuation bytes (10xxxxxx), then over the lead byte. For "aé" (bytes 61
    // C3 A9), end goes 3, then 2, then 1, leaving "a". An empty text stays empty.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80)
        --end;
    if (end > 0)
        --end;
    return text.substr(0, end);
}

void InitPanel(TPanel* panel, int width, int height)
{
    panel->SetBounds(0, 0, width, height);
    panel->BevelOuter = bvNone;
    panel->Color = clBlack;
    panel->ShowCaption = false;
}

} // namespace

void TypeIntoTarget(TWinControl* target, const String& text)
{
    // An edit replaces its selection at the caret; a combo box has the text appended, whatever its
    // selection.
    if (auto* edit = dynamic_cast<TCustomEdit*>(target))
        edit->SetSelText(text);
    else if (auto* combo = dynamic_cast<TComboBox*>(target))
        combo->Text = combo->Text + text;
}

void BackspaceInTarget(TWinControl* target)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(target))
        edit->Backspace();
    else if (auto* combo = dynamic_cast<TComboBox*>(target))
        combo->Text = WithoutLast(combo->Text);
}

void HideBoard(TPanel* board)
{
    board->Visible = false;
    // Only a form parent is hidden; a board placed on any other control just turns invisible.
    if (auto* window = dynamic_cast<TCustomForm*>(board->Parent.Get()))
        window->Hide();
}

TQuarexNumericKeypad::TQuarexNumericKeypad(TComponent* AOwner) : TPanel(AOwner)
{
    InitPanel(this, 170, 200);
    BuildKeys();
}

void TQuarexNumericKeypad::BuildKeys()
{
    static const char* const captions[12] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "Back", "0", "Enter"};
    for (int i = 0; i < 12; ++i) {
        // Keys sit in three columns 55 px apart and four rows 50 px apart. Index 10 ("0") lands in
        // column 1, row 3, at left 60, top 155; its 45-px height reaches the panel's 200-px
        // bottom.
        Keys[i] = MakeKey(this, captions[i], 5 + 55 * (i % 3), 5 + 50 * (i / 3), 50, 45, true);
        Keys[i]->Tag = i;
        Keys[i]->OnClick = [this](TObject* Sender) { KeyClick(Sender); };
    }
}

void TQuarexNumericKeypad::KeyClick(TObject* Sender)
{
    auto* key = dynamic_cast<TSpeedButton*>(Sender);
    // Without a Target, even Enter does nothing.
    if (!key || !Target)
        return;
    const String caption = key->Caption;
    // Keys are told apart by caption, not by Tag.
    if (caption == "Enter")
        HideBoard(this);
    else if (caption == "Back")
        BackspaceInTarget(Target);
    else
        TypeIntoTarget(Target, caption);
}

void TQuarexNumericKeypad::Paint()
{
    TPanel::Paint();
    PaintFrame(this);
}

TQuarexSimpleKeyboard::TQuarexSimpleKeyboard(TComponent* AOwner) : TPanel(AOwner)
{
    // Tall enough for the Space and Enter row with the gap below it.
    InitPanel(this, 420, 208);
    const auto addRow = [this](const char* keys, int left, int top) {
        // Each row's keys are 38 px wide at a 41-px step and fill Keys from CharKeyCount on: 10 +
        // 10 + 9 + 7 = 36 character keys.
        for (const char* k = keys; *k; ++k, left += 41) {
            TSpeedButton* key = AddKey(String(1, *k), left, top, 38);
            Keys[CharKeyCount++] = key;
            key->OnClick = [this](TObject* Sender) { CharKeyClick(Sender); };
        }
    };
    addRow("1234567890", 3, 3);
    addRow("QWERTYUIOP", 3, 44);
    addRow("ASDFGHJKL", 22, 85);
    // Shift is made before the Z row, but as a fixed slot it does not take a character slot.
    Keys[50] = AddKey("Shift", 3, 126, 48);
    Keys[50]->OnClick = [this](TObject* Sender) { ShiftClick(Sender); };
    addRow("ZXCVBNM", 54, 126);
    Keys[52] = AddKey("Back", 341, 126, 53);
    Keys[52]->OnClick = [this](TObject* Sender) { BackClick(Sender); };
    Keys[51] = AddKey("Space", 44, 167, 250);
    Keys[51]->OnClick = [this](TObject* Sender) { SpaceClick(Sender); };
    Keys[53] = AddKey("Enter", 297, 167, 80, true);
    Keys[53]->OnClick = [this](TObject* Sender) { EnterClick(Sender); };
}

TSpeedButton* TQuarexSimpleKeyboard::AddKey(const String& caption, int left, int top, int width, bool bold)
{
    return MakeKey(this, caption, left, top, width, 38, bold);
}

void TQuarexSimpleKeyboard::CharKeyClick(TObject* Sender)
{
    auto* key = dynamic_cast<TSpeedButton*>(Sender);
    if (!key || !Target)
        return;
    TypeIntoTarget(Target, key->Caption);
    // Shift acts for one character: the first key typed after it turns Shift off and restores
    // lower-case captions.
    if (Shift) {
        Shift = false;
        UpdateKeyCaptions();
    }
}

void TQuarexSimpleKeyboard::ShiftClick(TObject*)
{
    Shift = !Shift;
    UpdateKeyCaptions();
}

void TQuarexSimpleKeyboard::SpaceClick(TObject*)
{
    // TypeIntoTarget and BackspaceInTarget do nothing without a Target, so these handlers need no
    // check of their own.
    TypeIntoTarget(Target, " ");
}

void TQuarexSimpleKeyboard::BackClick(TObject*)
{
    BackspaceInTarget(Target);
}

void TQuarexSimpleKeyboard::EnterClick(TObject*)
{
    // Enter hides the board whether or not a Target is set.
    HideBoard(this);
}

void TQuarexSimpleKeyboard::UpdateKeyCaptions()
{
    // Starting at 10 skips the digit row, and the isalpha test passes over any caption that is not
    // a single letter.
    for (int i = 10; i < CharKeyCount; ++i) {
        const String caption = Keys[i]->Caption;
        if (caption.size() != 1 || !std::isalpha(static_cast<unsigned char>(caption[0])))
            continue;
        const int c = static_cast<unsigned char>(caption[0]);
        Keys[i]->Caption = String(1, static_cast<char>(Shift ? std::toupper(c) : std::tolower(c)));
    }
}

void TQuarexSimpleKeyboard::Paint()
{
    TPanel::Paint();
    PaintFrame(this);
}
