#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/LineView.h"
#include "platform/vcl/TextQt.h"

namespace {

// Past these a memo shows its lines in a view that paints them from the lines themselves: the editor's own
// document would hold a long text several times over. A long text goes back to the editor only below half of
// them, so a text that stays about the bound does not change its widget with each line.
constexpr int LargeLineCount = 20000;
constexpr std::size_t LargeTextBytes = std::size_t(1) << 20;

// The editor of a memo with a short text; null when the memo shows a long one.
QPlainTextEdit* Editor(TControl* control)
{
    return qobject_cast<QPlainTextEdit*>(WidgetOf(control));
}

TLineView* LongView(TControl* control)
{
    return dynamic_cast<TLineView*>(WidgetOf(control));
}

// Calls the action of whichever widget shows the memo's lines.
void OnEitherWidget(TControl* memo, void (QPlainTextEdit::*onEditor)(), void (TLineView::*onView)())
{
    if (QPlainTextEdit* editor = Editor(memo))
        (editor->*onEditor)();
    else
        (LongView(memo)->*onView)();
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

bool TMemo::LongText() const
{
    const int part = WidgetCreated() && LongView(const_cast<TMemo*>(this)) ? 2 : 1;
    return FLines.Count() > LargeLineCount / part || FLines.LineBytes() > LargeTextBytes / part;
}

void TMemo::CreateWidget()
{
    // A text that grew long or short gets the other widget in the same place, with the focus it had.
    const bool focused = WidgetCreated() && WidgetOf(this)->hasFocus();
    if (LongText()) {
        auto* view = new TLineView(FLines, [this](const std::function<void(TStrings&)>& edit) { UserEdited(edit); });
        SetWidget(this, view);
        AddEventSource(this, view->viewport());
    } else {
        auto* editor = new QPlainTextEdit;
        SetWidget(this, editor);
        AddEventSource(this, editor->viewport());
        editor->setPlainText(EditorText(FLines));
        // Changes pushed from the lines block the editor's signals, so this is the user's typing.
        QObject::connect(editor, &QPlainTextEdit::textChanged, WidgetContext(this), [this, editor] {
            UserEdited([&](TStrings& lines) { lines.SetText(ToString(editor->toPlainText())); });
        });
    }
    if (focused)
        WidgetOf(this)->setFocus();
    Push();
}

void TMemo::Push()
{
    if (!WidgetCreated())
        return;
    auto* area = static_cast<QAbstractScrollArea*>(WidgetOf(this));
    const bool horizontal = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    const bool vertical = ScrollBars == ssVertical || ScrollBars == ssBoth;
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (QPlainTextEdit* editor = Editor(this)) {
        editor->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A horizontal scroll bar means long lines run on, as in the class library.
        editor->setLineWrapMode(WordWrap && !horizontal ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        editor->setReadOnly(ReadOnly);
    } else {
        // A long text always runs on: its lines can still be reached.
        area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        LongView(this)->SetReadOnly(ReadOnly);
    }
}

void TMemo::LinesChanged(const String* appended)
{
    if (WidgetCreated()) {
        TLineView* view = LongView(this);
        if (LongText() != (view != nullptr)) {
            CreateWidget();
        } else if (view) {
            view->LinesChanged(appended != nullptr);
        } else {
            QPlainTextEdit* editor = Editor(this);
            const QSignalBlocker blocker(editor);
            if (appended && FLines.Count() > 1)
                editor->appendPlainText(ToQString(*appended));
            else
                editor->setPlainText(EditorText(FLines));
        }
    }
    RaiseEvent(OnChange, this);
}

void TMemo::UserEdited(const std::function<void(TStrings& lines)>& edit)
{
    FLines.Store(edit);
    Modified = true;
    RaiseEvent(OnChange, this);
}

void TMemo::CutToClipboard()
{
    if (WidgetCreated() && !ReadOnly)
        OnEitherWidget(this, &QPlainTextEdit::cut, &TLineView::Cut);
}

void TMemo::CopyToClipboard()
{
    if (WidgetCreated())
        OnEitherWidget(this, &QPlainTextEdit::copy, &TLineView::Copy);
}

void TMemo::PasteFromClipboard()
{
    if (WidgetCreated() && !ReadOnly)
        OnEitherWidget(this, &QPlainTextEdit::paste, &TLineView::Paste);
}

int TMemo::GetSelStart() const
{
    if (!WidgetCreated())
        return 0;
    auto* self = const_cast<TMemo*>(this);
    if (!Editor(self))
        return LongView(self)->SelStart();
    const QTextCursor cursor = Editor(self)->textCursor();
    // Each line end before the caret is CR LF, one character more than the editor counts.
    return cursor.selectionStart() + cursor.document()->findBlock(cursor.selectionStart()).blockNumber();
}

void TMemo::SetSelStart(int start)
{
    QPlainTextEdit* editor = Editor(this);
    if (!editor) {
        LongView(this)->SetSelStart(start);
        return;
    }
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
    if (!editor) {
        LongView(this)->ScrollToEnd();
        return;
    }
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
}
