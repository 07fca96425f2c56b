// A memo with a long text: shown by the view that paints its lines, edited by the user's keys and mouse, and
// handed back to the editor of short texts when the text becomes short again.
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/LineView.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

// A text long enough for the view of long texts: "line 0" to "line 24999".
String LongText(int lines = 25000)
{
    String text;
    for (int i = 0; i < lines; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

struct TKey {
    int Key;
    QString Text;
    Qt::KeyboardModifiers Modifiers;
};

TKey Typed(char c)
{
    return {QChar(c).toUpper().unicode(), QString(QChar(c)), Qt::NoModifier};
}

class LongMemoTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Memo = Make<TMemo>();
        Memo->SetBounds(10, 10, 300, 200);
        Memo->Text = LongText();
        Memo->OnChange = [this](TObject*) { ++Changes; };
        View = dynamic_cast<TLineView*>(WidgetOf(Memo));
        ASSERT_NE(View, nullptr);
        View->setFocus();
        Memo->SelStart = 0;
    }
    void Press(const std::vector<TKey>& keys)
    {
        for (const TKey& key : keys)
            KeyClick(View, key.Key, key.Text, key.Modifiers);
    }
    // The y of a line's middle when the view shows the text from its first line.
    int LineY(int line) const { return 4 + View->fontMetrics().lineSpacing() * line + 2; }

    TMemo* Memo = nullptr;
    TLineView* View = nullptr;
    int Changes = 0;
};

// Keys as the user presses them, each case from the caret at the start of the long text.
TEST_F(LongMemoTest, KeysEditTheLinesTheyTouch)
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    constexpr int AtLastLine = -1;
    const struct Case {
        const char* name;
        std::vector<TKey> keys;
        std::vector<String> firstLines; // the first three lines after the keys
        int count;
        int changes; // OnChange of the user's edits
        int selStart; // AtLastLine: the start of the last line
        String firstLine = ""; // put before "line 0"
    } cases[] = {
        {"typing", {Typed('a'), Typed('b')}, {"abline 0", "line 1", "line 2"}, 25000, 2, 2},
        {"Enter splits a line",
         {{Qt::Key_Right, "", {}}, {Qt::Key_Right, "", {}}, {Qt::Key_Right, "", {}}, {Qt::Key_Right, "", {}},
          {Qt::Key_Return, "\r", {}}},
         {"line", " 0", "line 1"}, 25001, 1, 6},
        {"Backspace at a line's start joins it to the line before",
         {{Qt::Key_Down, "", {}}, {Qt::Key_Home, "", {}}, {Qt::Key_Backspace, "", {}}},
         {"line 0line 1", "line 2", "line 3"}, 24999, 1, 6},
        {"Delete at a line's end joins the next line",
         {{Qt::Key_End, "", {}}, {Qt::Key_Delete, "", {}}},
         {"line 0line 1", "line 2", "line 3"}, 24999, 1, 6},
        {"a selection by Shift and arrows typed over",
         {{Qt::Key_Right, "", shift}, {Qt::Key_Down, "", shift}, Typed('x')},
         {"xine 1", "line 2", "line 3"}, 24999, 1, 1},
        // Characters beyond U+FFFF (an emoji, a CJK extension B ideograph) are one place each, two UTF-16 units.
        {"End and typing on a line with characters beyond U+FFFF",
         {{Qt::Key_End, "", {}}, Typed('x')},
         {"a\U0001F600b\U00020000x", "line 0", "line 1"}, 25001, 1, 7, "a\U0001F600b\U00020000"},
        {"arrows, Backspace and Delete take a character beyond U+FFFF whole",
         {{Qt::Key_Right, "", {}}, {Qt::Key_Right, "", {}}, Typed('x'), {Qt::Key_End, "", {}},
          {Qt::Key_Left, "", {}}, {Qt::Key_Backspace, "", {}}, {Qt::Key_Home, "", {}}, {Qt::Key_Right, "", {}},
          {Qt::Key_Delete, "", {}}},
         {"ax\U00020000", "line 0", "line 1"}, 25001, 3, 1, "a\U0001F600b\U00020000"},
        {"nothing changes by moving", {{Qt::Key_PageDown, "", {}}, {Qt::Key_Home, "", control}},
         {"line 0", "line 1", "line 2"}, 25000, 0, 0},
        // Last: its end is checked below.
        {"cut and pasted at the end",
         {{Qt::Key_Down, "", shift}, {Qt::Key_Down, "", shift}, {Qt::Key_X, "", control},
          {Qt::Key_End, "", control}, {Qt::Key_V, "", control}},
         {"line 2", "line 3", "line 4"}, 25000, 2, AtLastLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memo->Text = c.firstLine.empty() ? LongText() : c.firstLine + "\r\n" + LongText();
        Memo->Modified = false;
        Memo->SelStart = 0;
        Changes = 0;
        Press(c.keys);
        EXPECT_EQ(Memo->Lines->Count(), c.count);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Memo->Lines->Strings(i), c.firstLines[static_cast<size_t>(i)]);
        EXPECT_EQ(Changes, c.changes);
        EXPECT_EQ(Memo->Modified, c.changes > 0);
        EXPECT_EQ(Memo->SelStart, c.selStart == AtLastLine ? static_cast<int>(Memo->Text.Get().size()) - 2 : c.selStart);
    }
    // The cut lines came back at the end, as two lines and an empty one after the old last line.
    EXPECT_EQ(Memo->Lines->Strings(24997), "line 24999line 0");
    EXPECT_EQ(Memo->Lines->Strings(24998), "line 1");
    EXPECT_EQ(Memo->Lines->Strings(24999), "");
}

// Ctrl+Z takes the user's edits back one by one (characters typed in a row at once) and Ctrl+Y makes them
// again, as in the editor of short texts; a text set from code has nothing to take back.
TEST_F(LongMemoTest, UndoTakesTheEditsBackAndRedoMakesThemAgain)
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const TKey undo{Qt::Key_Z, "", Qt::ControlModifier};
    const TKey redo{Qt::Key_Y, "", Qt::ControlModifier};
    const String original = LongText();
    const struct Case {
        const char* name;
        std::vector<TKey> keys;
    } cases[] = {
        {"typing", {Typed('a'), Typed('b')}},
        {"Enter", {{Qt::Key_Right, "", {}}, {Qt::Key_Return, "\r", {}}}},
        {"Backspace joining lines", {{Qt::Key_Down, "", {}}, {Qt::Key_Home, "", {}}, {Qt::Key_Backspace, "", {}}}},
        {"a selection over lines typed over", {{Qt::Key_Down, "", shift}, {Qt::Key_Down, "", shift}, Typed('x')}},
        {"cut and pasted at the end",
         {{Qt::Key_Down, "", shift}, {Qt::Key_X, "", Qt::ControlModifier}, {Qt::Key_End, "", Qt::ControlModifier},
          {Qt::Key_V, "", Qt::ControlModifier}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memo->Text = original;
        Memo->SelStart = 0;
        Press(c.keys);
        const String edited = Memo->Text;
        ASSERT_NE(edited, original);
        // Every step back, then every step again.
        for (int step = 0; step < 4 && Memo->Text.Get() != original; ++step)
            Press({undo});
        EXPECT_EQ(Memo->Text.Get(), original);
        Press({undo});
        EXPECT_EQ(Memo->Text.Get(), original) << "nothing more to take back";
        for (int i = 0; i < 4; ++i)
            Press({redo});
        EXPECT_EQ(Memo->Text.Get(), edited);
    }
    // Two separate edits come back one at a time, the last first.
    Memo->Text = original;
    Memo->SelStart = 0;
    Press({Typed('a'), {Qt::Key_Down, "", {}}, {Qt::Key_Return, "\r", {}}});
    Press({undo});
    EXPECT_EQ(Memo->Lines->Strings(0), "aline 0");
    EXPECT_EQ(Memo->Lines->Count(), 25000);
    Press({undo});
    EXPECT_EQ(Memo->Text.Get(), original);
    // Lines set from code are a new text.
    Press({Typed('q')});
    Memo->Text = original;
    Press({undo});
    EXPECT_EQ(Memo->Text.Get(), original);
}

// Ctrl+Z keeps the last hundred steps: after 101 edits the oldest one is the one that stays. A new edit after
// Ctrl+Z drops the steps Ctrl+Y would have made again.
TEST_F(LongMemoTest, UndoKeepsTheNewestHundredStepsAndANewEditEndsRedo)
{
    const TKey undo{Qt::Key_Z, "", Qt::ControlModifier};
    const TKey redo{Qt::Key_Y, "", Qt::ControlModifier};
    const TKey down{Qt::Key_Down, "", {}};
    const TKey home{Qt::Key_Home, "", {}};
    for (int line = 0; line <= 100; ++line)
        Press({Typed('x'), down, home}); // one step a line
    for (int step = 0; step < 102; ++step)
        Press({undo});
    EXPECT_EQ(Memo->Lines->Strings(0), "xline 0") << "the oldest step is the one dropped";
    for (int line = 1; line <= 101; ++line)
        ASSERT_EQ(Memo->Lines->Strings(line), "line " + std::to_string(line));

    Memo->Text = LongText();
    Memo->SelStart = 0;
    Press({Typed('a'), down, home, Typed('b'), undo});
    ASSERT_EQ(Memo->Lines->Strings(1), "line 1");
    Press({down, down, Typed('c')});
    const String edited = Memo->Text;
    Press({redo});
    EXPECT_EQ(Memo->Text.Get(), edited) << "no step of the text before the new edit is made again";
    Press({undo, undo});
    EXPECT_EQ(Memo->Text.Get(), LongText());
}

// A file read into a memo is saved with the line ends it had, long text or short: one character changed by
// the user is the one byte that differs, and taken back with Ctrl+Z the file is saved as it was read. A text
// set from code is saved with CR LF.
TEST_F(LongMemoTest, AFileIsSavedWithTheLineEndsItHad)
{
    char pattern[] = "/tmp/xqm-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const auto lines = [](int count, const char* end) {
        String text;
        for (int i = 0; i < count; ++i)
            text += "depth " + std::to_string(i) + " 1485.84" + end;
        return text;
    };
    const auto write = [](const String& path, const String& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // Where the file's bytes first differ from `expected` (npos: nowhere), not megabytes of both.
    const auto differsAt = [](const String& path, const String& expected) {
        String bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
        const auto [at, _] = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
        return bytes == expected ? String::npos : static_cast<std::size_t>(at - bytes.begin());
    };
    const struct Case {
        const char* name;
        String bytes;
    } cases[] = {
        {"LF, over 1 MiB", lines(70000, "\n")},
        {"CR LF, long", lines(25000, "\r\n")},
        {"CR, short", lines(30, "\r")},
        {"LF, short, no line end after the last line", lines(30, "\n") + "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String read = (folder / "read.txt").string();
        const String saved = (folder / "saved.txt").string();
        write(read, c.bytes);
        Memo->Lines->LoadFromFile(read);
        QWidget* widget = WidgetOf(Memo);
        widget->setFocus();
        // The '1' of "depth 1" on the second line becomes '7' (the caret counts a line end as two).
        Memo->SelStart = static_cast<int>(String("depth 0 1485.84").size()) + 2 + 6;
        KeyClick(widget, Qt::Key_Right, "", Qt::ShiftModifier);
        KeyClick(widget, Qt::Key_7, "7");
        Memo->Lines->SaveToFile(saved);
        String expected = c.bytes;
        expected[expected.find("depth 1 ") + 6] = '7';
        EXPECT_EQ(differsAt(saved, expected), String::npos);
        KeyClick(widget, Qt::Key_Z, "", Qt::ControlModifier);
        Memo->Lines->SaveToFile(saved);
        EXPECT_EQ(differsAt(saved, c.bytes), String::npos);
    }
    Memo->Text = "new\nlines";
    Memo->Lines->SaveToFile((folder / "new.txt").string());
    EXPECT_EQ(differsAt((folder / "new.txt").string(), "new\r\nlines\r\n"), String::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(LongMemoTest, SelectionCopiesWithLineEndsAndAllOfIt)
{
    Memo->SelStart = 2;
    Press({{Qt::Key_Down, "", Qt::ShiftModifier}, {Qt::Key_Right, "", Qt::ShiftModifier}, {Qt::Key_C, "", Qt::ControlModifier}});
    EXPECT_EQ(QApplication::clipboard()->text(), "ne 0\nlin");
    Memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "ne 0\nlin");
    Press({{Qt::Key_A, "", Qt::ControlModifier}, {Qt::Key_C, "", Qt::ControlModifier}});
    EXPECT_EQ(static_cast<size_t>(QApplication::clipboard()->text().size()), Memo->Text.Get().size() - 2 * 25000 + 24999);
    EXPECT_EQ(Changes, 0);
}

TEST_F(LongMemoTest, MouseClicksAndDragsSelect)
{
    // A click right of a line's end puts the caret at that end; a drag selects from the press.
    const int right = View->viewport()->width() - 8;
    SendMouse(View->viewport(), QEvent::MouseButtonPress, {right, LineY(2)}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(View->viewport(), QEvent::MouseButtonRelease, {right, LineY(2)}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Memo->SelStart, 8 + 8 + 6);
    SendMouse(View->viewport(), QEvent::MouseButtonPress, {1, LineY(0)}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(View->viewport(), QEvent::MouseMove, {right, LineY(1)}, Qt::NoButton, Qt::LeftButton);
    SendMouse(View->viewport(), QEvent::MouseButtonRelease, {right, LineY(1)}, Qt::LeftButton, Qt::NoButton);
    Memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "line 0\nline 1");
    // A paste of two lines over the selection.
    QApplication::clipboard()->setText("one\ntwo");
    Memo->PasteFromClipboard();
    EXPECT_EQ(Memo->Lines->Strings(0), "one");
    EXPECT_EQ(Memo->Lines->Strings(1), "two");
    EXPECT_EQ(Memo->Lines->Strings(2), "line 2");
    EXPECT_EQ(Changes, 1);
    // The wheel scrolls the lines.
    SendWheel(View->viewport(), QPointF(20, 20), QPoint(0, -120));
    EXPECT_GT(View->verticalScrollBar()->value(), 0);
}

// ScrollToEnd puts the caret after the last line and that line in sight; a line added then keeps it there.
TEST_F(LongMemoTest, ScrollToEndAndAddedLinesKeepTheEndInSight)
{
    QScrollBar* bar = View->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    Memo->ScrollToEnd();
    EXPECT_EQ(Memo->SelStart, static_cast<int>(Memo->Text.Get().size()) - 2);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->maximum(), 24000);
    Memo->Lines->Add("one more");
    EXPECT_EQ(bar->value(), bar->maximum());
    KeyClick(View, Qt::Key_Home, "", Qt::ControlModifier);
    Memo->Lines->Add("and another");
    EXPECT_EQ(bar->value(), 0) << "a view away from the end stays where it is";
}

TEST_F(LongMemoTest, ReadOnlyRefusesEditsButCopies)
{
    Memo->ReadOnly = true;
    Press({Typed('a'), {Qt::Key_Return, "\r", {}}, {Qt::Key_Right, "", Qt::ShiftModifier},
           {Qt::Key_Backspace, "", {}}});
    QApplication::clipboard()->setText("pasted");
    Memo->PasteFromClipboard();
    Memo->CutToClipboard();
    EXPECT_EQ(Memo->Lines->Strings(0), "line 0");
    EXPECT_EQ(Memo->Lines->Count(), 25000);
    EXPECT_FALSE(Memo->Modified);
    EXPECT_EQ(Changes, 0);
    Memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "l");
}

// A line of megabytes (a log without line ends) is laid out only where it is in sight: the scroll bar still
// reaches its end, and a click there puts the caret among its last two characters, where typing lands.
TEST_F(LongMemoTest, ALineOfMegabytesScrollsToItsEnd)
{
    const int length = 8 << 20;
    String digits(static_cast<size_t>(length), '0');
    for (int i = 0; i < length; ++i)
        digits[static_cast<size_t>(i)] = static_cast<char>('0' + i % 10);
    Memo->Text = std::move(digits);
    View = dynamic_cast<TLineView*>(WidgetOf(Memo));
    ASSERT_NE(View, nullptr);
    QScrollBar* bar = View->horizontalScrollBar();
    // The range reaches the line's end with the view's margin (4 pixels) on both sides, within a pixel.
    const int average = View->fontMetrics().averageCharWidth();
    EXPECT_NEAR(bar->maximum(), length * average + 2 * 4 - View->viewport()->width(), 1);
    bar->setValue(bar->maximum());
    const int right = View->viewport()->width() - 8;
    SendMouse(View->viewport(), QEvent::MouseButtonPress, {right, LineY(0)}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(View->viewport(), QEvent::MouseButtonRelease, {right, LineY(0)}, Qt::LeftButton, Qt::NoButton);
    KeyClick(View, Qt::Key_Z, "z");
    const String line = Memo->Lines->Strings(0);
    ASSERT_EQ(line.size(), static_cast<size_t>(length) + 1);
    const size_t typed = line.find('z');
    // Laid out from the average width, the end in sight may lie a character from where the click falls.
    EXPECT_GE(typed, static_cast<size_t>(length - 2));
    // And the view paints it.
    EXPECT_FALSE(View->grab().isNull());
}

// Lines added one by one past the short editor's bounds move the memo to the long view, and a short text moves
// it back: the same place, size and focus, the lines whole, and the user's typing still reaches them.
TEST_F(LongMemoTest, CrossingTheBoundBothWays)
{
    Memo->Text = "a\r\nb\r\n";
    auto* editor = qobject_cast<QPlainTextEdit*>(WidgetOf(Memo));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return editor->hasFocus(); }));
    const QRect place = editor->geometry();
    for (int i = 0; i < 20000; ++i)
        Memo->Lines->Add("added " + std::to_string(i));
    auto* view = dynamic_cast<TLineView*>(WidgetOf(Memo));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), place);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return view->hasFocus(); }));
    EXPECT_EQ(Memo->Lines->Count(), 20002);
    EXPECT_EQ(Memo->Lines->Strings(20001), "added 19999");
    // Back under the bound by a few lines, the text keeps its view.
    for (int i = 0; i < 10; ++i)
        Memo->Lines->Delete(0);
    EXPECT_EQ(WidgetOf(Memo), view);
    // One long line is a long text too.
    Memo->Text = String(2 << 20, 'x');
    view = dynamic_cast<TLineView*>(WidgetOf(Memo));
    ASSERT_NE(view, nullptr);
    KeyClick(view, Qt::Key_End, "", Qt::ControlModifier);
    KeyClick(view, Qt::Key_Y, "y");
    EXPECT_EQ(Memo->Lines->Strings(0), String(2 << 20, 'x') + "y");

    Memo->Text = "short\r\n";
    editor = qobject_cast<QPlainTextEdit*>(WidgetOf(Memo));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->geometry(), place);
    EXPECT_EQ(editor->toPlainText(), "short");
    EXPECT_TRUE(PumpUntil([&] { return editor->hasFocus(); }));
    editor->moveCursor(QTextCursor::End);
    KeyClick(editor, Qt::Key_S, "s");
    EXPECT_EQ(Memo->Lines->Strings(0), "shorts");
}

} // namespace
