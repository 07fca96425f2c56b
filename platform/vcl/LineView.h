#pragma once
// Private to the platform layer: a memo's view of a long text. It paints only the lines in sight, straight
// from the memo's lines, and edits them a line at a time, so a file of a million lines is held once, not again
// as the editor's document. Lines run on without wrapping, under a horizontal scroll bar.
#include <QAbstractScrollArea>
#include <compare>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/StringList.h"

class QTextLayout;

class TLineView : public QAbstractScrollArea {
public:
    // Makes the user's edit on the lines and tells the control that the user changed them.
    using TEdit = std::function<void(const std::function<void(TStrings& lines)>& edit)>;

    TLineView(const TStringList& lines, TEdit edit);
    ~TLineView() override;

    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // The lines changed from code; `appended`: only a line added at the end, so a view at the end stays there.
    void LinesChanged(bool appended);

    void Cut();
    void Copy();
    void Paste();
    // Takes the user's last edit back (Ctrl+Z) and makes it again (Ctrl+Y, Ctrl+Shift+Z), as the short editor.
    void Undo();
    void Redo();
    // The start of the selection (or the caret) as a character offset where each line end counts as CR LF.
    int SelStart() const;
    void SetSelStart(int start);
    void ScrollToEnd();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A place in the text: a line and a character (UTF-16 unit) of it.
    struct TPlace {
        int Line = 0;
        int Column = 0;
        auto operator<=>(const TPlace&) const = default;
    };

    // The part of a line laid out for painting and placing: the whole line, or where a long line is in sight.
    struct TShownPart {
        int Start = 0; // the part's first character in the line
        qreal X = 0;   // its left edge in the line
        int Length = 0;
        bool ToEnd = true; // the part runs to the line's end
        std::unique_ptr<QTextLayout> Layout;
    };

    int LineCount() const;
    QString LineText(int line) const;
    std::unique_ptr<QTextLayout> Layout(const QString& text) const;
    // The part of `line` that covers the pixels [fromX, toX] of the line.
    TShownPart Shown(int line, qreal fromX, qreal toX) const;
    // The pixels of a whole line.
    int LineWidth(int line) const;
    // Where a character of a line stands, in pixels from the line's start.
    qreal ColumnX(TPlace place) const;
    int LineHeight() const;
    int RowsInSight() const;
    TPlace PlaceAt(QPoint point) const;
    TPlace Clamped(TPlace place) const;
    bool HasSelection() const { return FAnchor != FCaret; }
    TPlace SelectionStart() const { return std::min(FAnchor, FCaret); }
    TPlace SelectionEnd() const { return std::max(FAnchor, FCaret); }
    QString SelectedText() const;
    void MoveCaret(TPlace place, bool select);
    // One edit of the user's: the text from `From` to `To` was `Removed` before and is `Inserted` now.
    struct TEditStep {
        TPlace From;
        TPlace To;
        QString Removed;
        QString Inserted;
    };

    // Replaces the selection by `text` (which may hold line ends) as the user's edit; characters typed one
    // after another are taken back as one.
    void ReplaceSelection(const QString& text, bool typed = false);
    // Puts `text` in place of the text from `from` to `to` in the lines; the end of the new text.
    TPlace Replace(TPlace from, TPlace to, const QString& text);
    // Takes back the last step of `steps` and keeps its inverse in `inverses`.
    void Revert(std::vector<TEditStep>& steps, std::vector<TEditStep>& inverses);
    void EnsureCaretVisible();
    void UpdateScrollBars();
    void MeasureWidest();

    const TStringList& FLines;
    TEdit FEdit;
    bool FReadOnly = false;
    TPlace FAnchor;
    TPlace FCaret;
    int FWidest = 0; // pixels of the widest line
    std::vector<TEditStep> FUndo; // oldest first
    std::vector<TEditStep> FRedo;
};
