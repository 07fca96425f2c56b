#include "platform/vcl/LineView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace {

// Where the editor of short texts puts its text inside the frame, so both views read alike.
constexpr int Margin = 4;
constexpr qreal TabStop = 80;
// A line longer than this is laid out only where it is in sight, its characters taken as the font's average
// width apart: laying out megabytes at each paint would stall the window and overflow the layout's pixels.
constexpr int LongLineCharacters = 4096;
// The user's edits that can be taken back; each holds the text it replaced.
constexpr std::size_t MaxEditSteps = 100;

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

String ToString(const QString& text)
{
    return text.toStdString();
}

// Characters (UTF-16 units) of a UTF-8 line, without converting it.
int Utf16Length(std::string_view text)
{
    int length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        length += (byte & 0xC0) != 0x80;
        length += byte >= 0xF0; // a code point past the 16-bit plane takes two
    }
    return length;
}

// The caret's column one character before or after `column`: a character beyond U+FFFF is two UTF-16 units and
// one place, and the caret never stands between its halves.
int ColumnBefore(const QString& text, int column)
{
    return column >= 2 && text[column - 1].isLowSurrogate() && text[column - 2].isHighSurrogate() ? column - 2
                                                                                                  : column - 1;
}

int ColumnAfter(const QString& text, int column)
{
    return column + 2 <= text.size() && text[column].isHighSurrogate() && text[column + 1].isLowSurrogate()
               ? column + 2
               : column + 1;
}

} // namespace

TLineView::TLineView(const TStringList& lines, TEdit edit) : FLines(lines), FEdit(std::move(edit))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    MeasureWidest();
    UpdateScrollBars();
}

TLineView::~TLineView() = default;

int TLineView::LineCount() const
{
    // An empty memo still has a line to put the caret on.
    return std::max(FLines.Count(), 1);
}

QString TLineView::LineText(int line) const
{
    return line < FLines.Count() ? ToQString(FLines.View(line)) : QString();
}

std::unique_ptr<QTextLayout> TLineView::Layout(const QString& text) const
{
    auto layout = std::make_unique<QTextLayout>(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(TabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

TLineView::TShownPart TLineView::Shown(int line, qreal fromX, qreal toX) const
{
    TShownPart part;
    const int length = line < FLines.Count() ? Utf16Length(FLines.View(line)) : 0;
    if (length <= LongLineCharacters) {
        part.Length = length;
        part.Layout = Layout(LineText(line));
        return part;
    }
    // Characters narrower than the average must still fill the view: three views' worth is laid out.
    const qreal width = std::max(fontMetrics().averageCharWidth(), 1);
    const qreal span = std::max(toX - fromX, qreal(viewport()->width()));
    part.Start = std::clamp(static_cast<int>(fromX / width) - 8, 0, length);
    const int end = std::clamp(static_cast<int>((fromX + 3 * span) / width) + 8, part.Start, length);
    part.Length = end - part.Start;
    part.ToEnd = end == length;
    part.X = part.Start * width;
    part.Layout = Layout(LineText(line).mid(part.Start, part.Length));
    return part;
}

int TLineView::LineWidth(int line) const
{
    const int length = line < FLines.Count() ? Utf16Length(FLines.View(line)) : 0;
    if (length > LongLineCharacters)
        return length * std::max(fontMetrics().averageCharWidth(), 1) + 1;
    return static_cast<int>(Layout(LineText(line))->lineAt(0).naturalTextWidth()) + 1;
}

qreal TLineView::ColumnX(TPlace place) const
{
    const qreal near = place.Column * qreal(std::max(fontMetrics().averageCharWidth(), 1));
    const TShownPart part = Shown(place.Line, near, near);
    return part.X + part.Layout->lineAt(0).cursorToX(std::clamp(place.Column - part.Start, 0, part.Length));
}

int TLineView::LineHeight() const
{
    return std::max(fontMetrics().lineSpacing(), 1);
}

int TLineView::RowsInSight() const
{
    return std::max((viewport()->height() - Margin) / LineHeight(), 1);
}

void TLineView::MeasureWidest()
{
    // The longest line in bytes stands for the widest: measuring every line would cost more than the lines.
    int longest = -1;
    size_t bytes = 0;
    for (int i = 0; i < FLines.Count(); ++i)
        if (FLines.View(i).size() > bytes || longest < 0) {
            bytes = FLines.View(i).size();
            longest = i;
        }
    FWidest = longest < 0 ? 0 : LineWidth(longest);
}

void TLineView::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const int rows = RowsInSight();
    vertical->setRange(0, std::max(LineCount() - rows, 0));
    vertical->setPageStep(rows);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(FWidest + 2 * Margin - viewport()->width(), 0));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(fontMetrics().averageCharWidth(), 1));
}

void TLineView::LinesChanged(bool appended)
{
    QScrollBar* vertical = verticalScrollBar();
    const bool atEnd = vertical->value() == vertical->maximum();
    if (appended && FLines.Count() > 0) {
        FWidest = std::max(FWidest, LineWidth(FLines.Count() - 1));
    } else {
        // The places of the user's edits are gone with the text they were in.
        FUndo.clear();
        FRedo.clear();
        MeasureWidest();
    }
    FCaret = Clamped(FCaret);
    FAnchor = Clamped(FAnchor);
    UpdateScrollBars();
    if (appended && atEnd)
        vertical->setValue(vertical->maximum());
    viewport()->update();
}

TLineView::TPlace TLineView::Clamped(TPlace place) const
{
    place.Line = std::clamp(place.Line, 0, LineCount() - 1);
    place.Column = std::clamp(place.Column, 0, Utf16Length(place.Line < FLines.Count() ? FLines.View(place.Line)
                                                                                        : std::string_view()));
    return place;
}

TLineView::TPlace TLineView::PlaceAt(QPoint point) const
{
    const int row = std::max(point.y() - Margin, 0) / LineHeight();
    TPlace place;
    place.Line = std::clamp(verticalScrollBar()->value() + row, 0, LineCount() - 1);
    const qreal x = point.x() - Margin + horizontalScrollBar()->value();
    const TShownPart part = Shown(place.Line, x, x);
    place.Column = part.Start + part.Layout->lineAt(0).xToCursor(x - part.X);
    return place;
}

void TLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colors = palette();
    // As the editor of short texts: a window not in front shows its selection in the inactive colours.
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(colors.color(group, QPalette::Text));
    const int first = verticalScrollBar()->value();
    const int height = LineHeight();
    const int left = Margin - horizontalScrollBar()->value();
    const TPlace from = SelectionStart();
    const TPlace to = SelectionEnd();
    QTextCharFormat selected;
    selected.setBackground(colors.brush(group, QPalette::Highlight));
    selected.setForeground(colors.brush(group, QPalette::HighlightedText));
    const qreal inSight = horizontalScrollBar()->value();
    for (int line = first, y = Margin; line < LineCount() && y < viewport()->height(); ++line, y += height) {
        const TShownPart part = Shown(line, inSight, inSight + viewport()->width());
        QTextLayout& layout = *part.Layout;
        const QPointF at(left + part.X, y);
        QList<QTextLayout::FormatRange> selections;
        if (HasSelection() && line >= from.Line && line <= to.Line) {
            const int start = std::clamp((line == from.Line ? from.Column : 0) - part.Start, 0, part.Length);
            const int end = line == to.Line ? std::clamp(to.Column - part.Start, 0, part.Length) : part.Length;
            if (end > start)
                selections.append({start, end - start, selected});
            // A selected line end shows as a space's width of selection.
            if (line != to.Line && part.ToEnd) {
                const qreal x = at.x() + layout.lineAt(0).naturalTextWidth();
                painter.fillRect(QRectF(x, y, fontMetrics().horizontalAdvance(' '), height),
                                 colors.brush(group, QPalette::Highlight));
            }
        }
        layout.draw(&painter, at, selections);
        const int caret = FCaret.Column - part.Start;
        if (line == FCaret.Line && hasFocus() && !FReadOnly && caret >= 0 && caret <= part.Length)
            layout.drawCursor(&painter, at, caret);
    }
}

void TLineView::MoveCaret(TPlace place, bool select)
{
    FCaret = Clamped(place);
    if (!select)
        FAnchor = FCaret;
    EnsureCaretVisible();
    viewport()->update();
}

void TLineView::EnsureCaretVisible()
{
    QScrollBar* vertical = verticalScrollBar();
    const int rows = RowsInSight();
    if (FCaret.Line < vertical->value())
        vertical->setValue(FCaret.Line);
    else if (FCaret.Line >= vertical->value() + rows)
        vertical->setValue(FCaret.Line - rows + 1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = static_cast<int>(ColumnX(FCaret));
    const int width = viewport()->width() - 2 * Margin;
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + width)
        horizontal->setValue(x - width);
}

QString TLineView::SelectedText() const
{
    const TPlace from = SelectionStart();
    const TPlace to = SelectionEnd();
    if (from.Line == to.Line)
        return LineText(from.Line).mid(from.Column, to.Column - from.Column);
    QString text = LineText(from.Line).mid(from.Column);
    for (int line = from.Line + 1; line < to.Line; ++line)
        text += '\n' + LineText(line);
    return text + '\n' + LineText(to.Line).left(to.Column);
}

void TLineView::ReplaceSelection(const QString& text, bool typed)
{
    TEditStep step{SelectionStart(), {}, HasSelection() ? SelectedText() : QString(), text};
    step.To = Replace(step.From, SelectionEnd(), text);
    FRedo.clear();
    TEditStep* last = FUndo.empty() ? nullptr : &FUndo.back();
    if (typed && step.Removed.isEmpty() && last && last->Removed.isEmpty() && last->To == step.From &&
        last->From.Line == step.To.Line) {
        last->To = step.To;
        last->Inserted += text;
    } else {
        if (FUndo.size() == MaxEditSteps)
            FUndo.erase(FUndo.begin());
        FUndo.push_back(std::move(step));
    }
    MoveCaret(FUndo.back().To, false);
}

TLineView::TPlace TLineView::Replace(TPlace from, TPlace to, const QString& text)
{
    QStringList parts = text.split(QRegularExpression("\r\n|\r|\n"));
    const QString tail = LineText(to.Line).mid(to.Column);
    const int endColumn = static_cast<int>(parts.back().size()) + (parts.size() == 1 ? from.Column : 0);
    parts.front().prepend(LineText(from.Line).left(from.Column));
    parts.back().append(tail);
    const int removed = to.Line - from.Line + 1;
    const int added = static_cast<int>(parts.size());
    FEdit([&](TStrings& lines) {
        if (lines.Count() == 0)
            lines.Add(String());
        const int kept = std::min(removed, added);
        for (int i = 0; i < kept; ++i)
            lines.Put(from.Line + i, ToString(parts[i]));
        // From the last, so each removal moves only the lines after the selection.
        for (int i = removed - 1; i >= kept; --i)
            lines.Delete(from.Line + i);
        for (int i = kept; i < added; ++i)
            lines.Insert(from.Line + i, ToString(parts[i]));
    });
    if (removed != added || parts.size() > 1)
        MeasureWidest();
    else
        FWidest = std::max(FWidest, LineWidth(from.Line));
    UpdateScrollBars();
    return {from.Line + added - 1, endColumn};
}

void TLineView::Revert(std::vector<TEditStep>& steps, std::vector<TEditStep>& inverses)
{
    if (FReadOnly || steps.empty())
        return;
    TEditStep step = std::move(steps.back());
    steps.pop_back();
    const TPlace end = Replace(step.From, step.To, step.Removed);
    inverses.push_back({step.From, end, std::move(step.Inserted), std::move(step.Removed)});
    MoveCaret(end, false);
}

void TLineView::Undo()
{
    Revert(FUndo, FRedo);
}

void TLineView::Redo()
{
    Revert(FRedo, FUndo);
}

void TLineView::keyPressEvent(QKeyEvent* event)
{
    const bool select = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const QString lineText = LineText(FCaret.Line);
    const int lineLength = static_cast<int>(lineText.size());
    TPlace place = FCaret;
    if (event->matches(QKeySequence::SelectAll)) {
        FAnchor = {0, 0};
        FCaret = Clamped({LineCount() - 1, INT_MAX});
        viewport()->update();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        Undo();
        return;
    }
    if (event->matches(QKeySequence::Redo) || (control && event->key() == Qt::Key_Y)) {
        Redo();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        if (!select && HasSelection())
            place = SelectionStart();
        else if (place.Column > 0)
            place.Column = ColumnBefore(lineText, place.Column);
        else if (place.Line > 0)
            place = {place.Line - 1, INT_MAX};
        MoveCaret(place, select);
        return;
    case Qt::Key_Right:
        if (!select && HasSelection())
            place = SelectionEnd();
        else if (place.Column < lineLength)
            place.Column = ColumnAfter(lineText, place.Column);
        else if (place.Line + 1 < LineCount())
            place = {place.Line + 1, 0};
        MoveCaret(place, select);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ? 1 : RowsInSight();
        const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
        place.Line = std::clamp(place.Line + (up ? -step : step), 0, LineCount() - 1);
        MoveCaret(place, select);
        return;
    }
    case Qt::Key_Home:
        MoveCaret(control ? TPlace{0, 0} : TPlace{place.Line, 0}, select);
        return;
    case Qt::Key_End:
        MoveCaret(control ? TPlace{LineCount() - 1, INT_MAX} : TPlace{place.Line, INT_MAX}, select);
        return;
    default:
        break;
    }
    if (FReadOnly) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (!HasSelection())
            FAnchor = place.Column > 0 ? TPlace{place.Line, ColumnBefore(lineText, place.Column)}
                      : place.Line > 0 ? Clamped({place.Line - 1, INT_MAX})
                                       : place;
        if (HasSelection())
            ReplaceSelection(QString());
        return;
    case Qt::Key_Delete:
        if (!HasSelection())
            FAnchor = place.Column < lineLength     ? TPlace{place.Line, ColumnAfter(lineText, place.Column)}
                      : place.Line + 1 < LineCount() ? TPlace{place.Line + 1, 0}
                                                     : place;
        if (HasSelection())
            ReplaceSelection(QString());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReplaceSelection("\n");
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && !control && text.front().isPrint()) {
        ReplaceSelection(text, true);
        return;
    }
    event->ignore();
}

void TLineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    MoveCaret(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TLineView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        MoveCaret(PlaceAt(event->position().toPoint()), true);
}

void TLineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the mouse: letters, digits and '_' around the place.
    const TPlace place = PlaceAt(event->position().toPoint());
    const QString text = LineText(place.Line);
    const auto inWord = [&](int i) { return i >= 0 && i < text.size() && (text[i].isLetterOrNumber() || text[i] == '_'); };
    int start = place.Column;
    int end = place.Column;
    while (inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    FAnchor = {place.Line, start};
    MoveCaret({place.Line, end}, true);
}

void TLineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TLineView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureWidest();
        UpdateScrollBars();
    }
}

void TLineView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TLineView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TLineView::Cut()
{
    if (FReadOnly || !HasSelection())
        return;
    Copy();
    ReplaceSelection(QString());
}

void TLineView::Copy()
{
    if (HasSelection())
        QApplication::clipboard()->setText(SelectedText());
}

void TLineView::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!FReadOnly && !text.isEmpty())
        ReplaceSelection(text);
}

int TLineView::SelStart() const
{
    const TPlace start = SelectionStart();
    int offset = 0;
    for (int line = 0; line < start.Line && line < FLines.Count(); ++line)
        offset += Utf16Length(FLines.View(line)) + 2;
    return offset + start.Column;
}

void TLineView::SetSelStart(int start)
{
    TPlace place;
    for (int line = 0; line < LineCount(); ++line) {
        const int length = line < FLines.Count() ? Utf16Length(FLines.View(line)) : 0;
        place = {line, std::clamp(start, 0, length)};
        start -= length + 2;
        if (start < 0)
            break;
    }
    MoveCaret(place, false);
}

void TLineView::ScrollToEnd()
{
    MoveCaret({LineCount() - 1, INT_MAX}, false);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
