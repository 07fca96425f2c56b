#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

QPlainTextEdit* Editor(TControl* control)
{
    return static_cast<QPlainTextEdit*>(WidgetOf(control));
}

// The lines as the editor holds them: joined by '\n', without a final line end.
QString EditorText(const TStrings& lines)
{
    // Reserved whole: a text grown by doubling would hold twice a long file's lines for a moment.
    qsizetype length = 0;
    for (int i = 0; i < lines.Count(); ++i)
        length += static_cast<qsizetype>(lines[i].size()) + 1;
    QString text;
    text.reserve(length);
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += '\n';
        text += ToQString(lines[i]);
    }
    return text;
}

} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), Lines(&FLines), FLines([this](const String* appended) { LinesChanged(appended); })
{
    Width = 185;
    Height = 89;
    Color = clWindow;
}

void TMemo::CreateWidget()
{
    auto* editor = new QPlainTextEdit;
    SetWidget(this, editor);
    AddEventSource(this, editor->viewport());
    editor->setPlainText(EditorText(FLines));
    // Changes pushed from the lines block the editor's signals, so this is the user's typing.
    QObject::connect(editor, &QPlainTextEdit::textChanged, WidgetContext(this),
                     [this, editor] { UserTyped(ToString(editor->toPlainText())); });
    Push();
}

void TMemo::Push()
{
    if (!WidgetCreated())
        return;
    QPlainTextEdit* editor = Editor(this);
    const bool horizontal = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    const bool vertical = ScrollBars == ssVertical || ScrollBars == ssBoth;
    editor->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A horizontal scroll bar means long lines run on, as in the class library.
    editor->setLineWrapMode(WordWrap && !horizontal ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor->setReadOnly(ReadOnly);
}

void TMemo::LinesChanged(const String* appended)
{
    if (WidgetCreated()) {
        QPlainTextEdit* editor = Editor(this);
        const QSignalBlocker blocker(editor);
        if (appended && FLines.Count() > 1)
            editor->appendPlainText(ToQString(*appended));
        else
            editor->setPlainText(EditorText(FLines));
    }
    RaiseEvent(OnChange, this);
}

void TMemo::UserTyped(const String& text)
{
    FLines.Store(text);
    Modified = true;
    RaiseEvent(OnChange, this);
}

void TMemo::CutToClipboard()
{
    if (WidgetCreated() && !ReadOnly)
        Editor(this)->cut();
}

void TMemo::CopyToClipboard()
{
    if (WidgetCreated())
        Editor(this)->copy();
}

void TMemo::PasteFromClipboard()
{
    if (WidgetCreated() && !ReadOnly)
        Editor(this)->paste();
}

int TMemo::GetSelStart() const
{
    if (!WidgetCreated())
        return 0;
    const QTextCursor cursor = Editor(const_cast<TMemo*>(this))->textCursor();
    // Each line end before the caret is CR LF, one character more than the editor counts.
    return cursor.selectionStart() + cursor.document()->findBlock(cursor.selectionStart()).blockNumber();
}

void TMemo::SetSelStart(int start)
{
    QPlainTextEdit* editor = Editor(this);
    QTextDocument* document = editor->document();
    int position = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1; // without the line end
        position = block.position() + std::clamp(start, 0, length);
        start -= length + 2;
        if (start < 0)
            break;
    }
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

void TMemo::ScrollToEnd()
{
    QPlainTextEdit* editor = Editor(this);
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
}
