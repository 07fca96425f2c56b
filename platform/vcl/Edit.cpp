/*
 * Holds an edit's text in its Text property and mirrors it into a line edit made on demand. Edits
 * by the user come back through textEdited into Text and Modified and fire Change under a guard;
 * text set from code reaches the widget through TextChanged. Push copies the edit's settings onto
 * the widget and does nothing until the widget exists. The selection getters answer 0 or an empty
 * string while there is no widget.
 */
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

QLineEdit* LineEdit(TControl* control)
{
    return static_cast<QLineEdit*>(WidgetOf(control));
}

// Text set from code shows from its start, as the class library's edits do: a value longer than the edit keeps
// its sign and leading digits in view.
void ShowText(QLineEdit* edit, const String& text)
{
    edit->setText(ToQString(text));
    edit->setCursorPosition(0);
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 121;
    Height = 21;
    Color = clWindow;
}

void TCustomEdit::CreateWidget()
{
    auto* edit = new QLineEdit;
    SetWidget(this, edit);
    ShowText(edit, Text);
    // Only the user's edits arrive here: setText does not emit textEdited, so ShowText never loops
    // back into Text.
    QObject::connect(edit, &QLineEdit::textEdited, WidgetContext(this), [this](const QString& text) {
        Text.Store(ToString(text));
        Modified = true;
        RunGuarded(this, [this] { Change(); });
    });
    // Comes after SetWidget because Push returns early until the widget exists; settings made
    // before creation reach it only here.
    Push();
}

void TCustomEdit::Change()
{
    RaiseEvent(OnChange, this);
}

void TCustomEdit::TextChanged()
{
    // Text set from code clears Modified.
    Modified = false;
    // The widget is rewritten only when it differs, so a value equal to what the user typed leaves
    // the cursor where it is.
    if (WidgetCreated() && ToString(LineEdit(this)->text()) != Text.Get())
        ShowText(LineEdit(this), Text);
    Change();
}

void TCustomEdit::Push()
{
    if (!WidgetCreated())
        return;
    QLineEdit* edit = LineEdit(this);
    edit->setReadOnly(ReadOnly);
    // A MaxLength of 0 or less falls back to 32767.
    edit->setMaxLength(MaxLength > 0 ? MaxLength.Get() : 32767);
    edit->setEchoMode(PasswordChar != '\0' ? QLineEdit::Password : QLineEdit::Normal);
    edit->setAlignment(ToQtAlignment(Alignment));
    // The check on validator() keeps repeated Push calls from stacking validators; the validator
    // has the edit as parent and goes with it.
    if (NumbersOnly && !edit->validator())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    else if (!NumbersOnly && edit->validator())
        delete edit->validator();
}

int TCustomEdit::GetSelStart() const
{
    if (!WidgetCreated())
        return 0;
    QLineEdit* edit = LineEdit(const_cast<TCustomEdit*>(this));
    // With nothing selected, SelStart reports the cursor position.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int TCustomEdit::GetSelLength() const
{
    if (!WidgetCreated())
        return 0;
    return static_cast<int>(LineEdit(const_cast<TCustomEdit*>(this))->selectedText().size());
}

void TCustomEdit::SetSel(int start, int length)
{
    QLineEdit* edit = LineEdit(this);
    // A length of 0 or less only moves the cursor and selects nothing.
    if (length > 0)
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(start);
}

void TCustomEdit::SelectAll()
{
    LineEdit(this)->selectAll();
}

String TCustomEdit::SelText() const
{
    return WidgetCreated() ? ToString(LineEdit(const_cast<TCustomEdit*>(this))->selectedText()) : String();
}

// The line edit reports these as the user's edits (textEdited), which keep Text and Modified.
void TCustomEdit::SetSelText(const String& text)
{
    WidgetNeeded();
    LineEdit(this)->insert(ToQString(text));
}

void TCustomEdit::Backspace()
{
    WidgetNeeded();
    LineEdit(this)->backspace();
}
