#pragma once
// The standard controls: labels, edits, buttons, check boxes, radio buttons, combo boxes, memos, group boxes
// and list boxes. Each facade owns its values and shows them in its widget (Controls.h).
//
// | set from code                                 | fires                                               |
// |-----------------------------------------------|-----------------------------------------------------|
// | TEdit::Text (to a different text)             | OnChange (also the user's typing)                   |
// | TMemo::Lines / Text                           | OnChange (also the user's typing)                   |
// | TCheckBox::Checked                            | OnClick (also the user's click), as the class       |
// |                                               | library does                                        |
// | TRadioButton::Checked true                    | OnClick; the radio buttons of the same parent go    |
// |                                               | off without OnClick                                 |
// | TComboBox::ItemIndex, Text, Items             | nothing; OnChange only on the user's choice or typing|
// | TListBox::ItemIndex                           | nothing; OnClick on the user's choice               |
// | TButton::Click() or the user's click          | OnClick, then the form's ModalResult = ModalResult   |
// | Caption, ReadOnly, MaxLength, ...             | nothing                                             |
#include <memory>

#include "platform/vcl/ControlStrings.h"
#include "platform/vcl/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// A line of text with no window of its own in the class library; here a plain label widget.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    Property<String> Caption{"", [this] { Push(); }};
    Property<TAlignment> Alignment{taLeftJustify, [this] { Push(); }};
    Property<TTextLayout> Layout{tlTop, [this] { Push(); }};
    Property<bool> WordWrap{false, [this] { Push(); }};
    Property<bool> AutoSize{true, [this] { Push(); }};
    // Labels never paint a background of their own, so they are always transparent; kept for the designs.
    Property<bool> Transparent{true};
    // The control whose focus the label's access key gives.
    TWinControl* FocusControl = nullptr;

protected:
    void CreateWidget() override;
    // An auto-sized label fits its text again in the new font.
    void FontChanged() override;

private:
    void Push();
};

// A one-line text editor.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    Property<String> Text{"", [this] { TextChanged(); }};
    Property<bool> ReadOnly{false, [this] { Push(); }};
    Property<int> MaxLength{0, [this] { Push(); }};     // 0: no limit
    Property<bool> NumbersOnly{false, [this] { Push(); }}; // the user can type digits only
    Property<char> PasswordChar{'\0', [this] { Push(); }}; // '\0' shows the text
    Property<TAlignment> Alignment{taLeftJustify, [this] { Push(); }};
    ComputedProperty<int> SelStart{[this] { return GetSelStart(); }, [this](int s) { SetSel(s, 0); }};
    ComputedProperty<int> SelLength{[this] { return GetSelLength(); }, [this](int n) { SetSel(SelStart, n); }};
    // Set by the user's typing; a text set from code clears it, as the system's edit does.
    Property<bool> Modified{false};
    TNotifyEvent OnChange;

    void Clear() { Text = ""; }
    void SelectAll();
    String SelText() const;
    // Types `text` at the caret in place of the selection, as the user's keys do (Modified, OnChange).
    void SetSelText(const String& text);
    // Removes the selection, else the character before the caret, as the user's Backspace does.
    void Backspace();

protected:
    void CreateWidget() override;
    virtual void Change();

private:
    friend struct TEditQt;
    void TextChanged();
    void Push();
    int GetSelStart() const;
    int GetSelLength() const;
    void SetSel(int start, int length);
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// The label of a labelled edit; it follows its edit.
class TBoundLabel : public TLabel {
public:
    using TLabel::TLabel;
};

// An edit with a label of its own beside it (above by default, LabelSpacing pixels away).
class TLabeledEdit : public TCustomEdit {
public:
    explicit TLabeledEdit(TComponent* AOwner);

    TBoundLabel* const EditLabel;
    Property<TLabelPosition> LabelPosition{lpAbove, [this] { PlaceLabel(); }};
    Property<int> LabelSpacing{3, [this] { PlaceLabel(); }};

protected:
    void PlaceWidget() override;
    void VisibleChanged() override;

private:
    void PlaceLabel();
};

// A push button. A Default button is clicked by Enter on its form, a Cancel button by Escape.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    Property<String> Caption{"", [this] { Push(); }};
    Property<TModalResult> ModalResult{mrNone};
    Property<bool> Default{false, [this] { Push(); }};
    Property<bool> Cancel{false, [this] { Push(); }};

    // OnClick, then the ModalResult of the form (a modal form closes with it).
    void Click() override;

protected:
    void CreateWidget() override;

private:
    void Push();
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);

    Property<String> Caption{"", [this] { Push(); }};
    Property<bool> Checked{false, [this] { CheckedChanged(); }};

protected:
    void CreateWidget() override;

private:
    friend struct TCheckBoxQt;
    void Push();
    void CheckedChanged();
};

// One of the radio buttons of a parent: checking one unchecks its siblings.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);

    Property<String> Caption{"", [this] { Push(); }};
    Property<bool> Checked{false, [this] { CheckedChanged(); }};

protected:
    void CreateWidget() override;

private:
    void Push();
    void CheckedChanged();
};

// A drop-down list, with an edit line unless Style is csDropDownList.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    TStrings* const Items;
    Property<int> ItemIndex{-1, [this] { ItemIndexChanged(); }};
    Property<String> Text{"", [this] { TextChanged(); }};
    Property<TComboBoxStyle> Style{csDropDown, [this] { Push(); }};
    Property<int> DropDownCount{8, [this] { Push(); }};
    Property<int> MaxLength{0, [this] { Push(); }};
    // Raised on the user's choice of an item and on the user's typing.
    TNotifyEvent OnChange;
    // Raised on the user's choice of an item, before OnChange.
    TNotifyEvent OnSelect;

    void Clear();

protected:
    void CreateWidget() override;

private:
    friend struct TComboBoxQt;
    void ItemsChanged();
    void ItemIndexChanged();
    void TextChanged();
    void Push();
    void UserChose(int index);
    void UserTyped(const String& text);

    TControlStrings FItems;
};

// A multi-line text editor. Adding a line at the end keeps the view at the end when it was there. A long text
// (a file of a million lines) is shown without a copy of its own and its lines run on without wrapping.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    TStrings* const Lines;
    // Every line followed by CR LF, as Lines->Text.
    ComputedProperty<String> Text{[this] { return FLines.Text(); }, [this](const String& t) { FLines.SetText(t); }};
    Property<TScrollStyle> ScrollBars{ssNone, [this] { Push(); }};
    Property<bool> WordWrap{true, [this] { Push(); }};
    Property<bool> ReadOnly{false, [this] { Push(); }};
    // Character offset of the caret (line ends count as CR LF); setting it scrolls the caret into view.
    ComputedProperty<int> SelStart{[this] { return GetSelStart(); }, [this](int s) { SetSelStart(s); }};
    // Set by the user's typing (and by code that says so); lines changed from code leave it as it is.
    Property<bool> Modified{false};
    TNotifyEvent OnChange;

    void Clear() { FLines.Clear(); }
    // Puts the caret after the last line and scrolls to it.
    void ScrollToEnd();
    // The selection to and from the system clipboard, as the user's Ctrl+X, Ctrl+C and Ctrl+V.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

protected:
    void CreateWidget() override;
    // Lines->SaveToFile and LoadFromFile in the given form from now on; null: plain text.
    void SetLinesFileForm(const TLinesFileForm* form) { FLines.SetFileForm(form); }

private:
    friend struct TMemoQt;
    void LinesChanged(const String* appended);
    void Push();
    int GetSelStart() const;
    void SetSelStart(int start);
    // Whether the lines are (or stay) shown in a view of their own rather than in a text editor's document.
    bool LongText() const;
    // The user's change of the lines.
    void UserEdited(const std::function<void(TStrings& lines)>& edit);

    TControlStrings FLines;
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);

    Property<String> Caption{"", [this] { Push(); }};

protected:
    void CreateWidget() override;
    void AdjustClientRect(TRect& rect) const override;

private:
    void Push();
};

// A list of lines to choose one from.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);

    TStrings* const Items;
    Property<int> ItemIndex{-1, [this] { ItemIndexChanged(); }};

    void Clear() { FItems.Clear(); }

protected:
    void CreateWidget() override;

private:
    friend struct TListBoxQt;
    void ItemsChanged();
    void ItemIndexChanged();

    TControlStrings FItems;
};
