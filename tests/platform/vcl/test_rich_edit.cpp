// The rich edit: its lines saved as rich text and read back, plain-text mode, rich text of other writers,
// the modified flag of edits and memos, and the clipboard commands.
#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>
#include <sstream>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/RichText.h"
#include "platform/vcl/StringList.h"
#include "tests/platform/vcl/VclTesting.h"
#include "tests/support/RunCommand.h"

namespace {

std::string Bytes(const String& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const String& fileName, const std::string& bytes)
{
    std::ofstream(fileName, std::ios::binary) << bytes;
}

// Lines a report holds: tabs inside and at the end, empty lines, the characters rich text escapes, text
// beyond ASCII (Turkish letters, the euro sign, a character beyond the basic plane).
const std::vector<String> ReportLines = {
    "INVERSE 3-D HELMERT SOLUTION",
    "",
    "No\tXwgs\tYwgs\t",
    "P1\t4383637.311\t2252639.373\t",
    "  leading blanks, {braces} and a \\backslash\\",
    "Şişli İzmir ığdır \xE2\x82\xAC 5",
    "\xF0\x9F\x93\x8D pin",
    "",
    "PLEASE TEST THE PARAMETERS BEFORE USE",
};

class RichEditTest : public FormTest {
protected:
    void TearDown() override
    {
        std::filesystem::remove_all(FDir);
        FormTest::TearDown();
    }
    void SetUp() override
    {
        FormTest::SetUp();
        char pattern[] = "/tmp/xqm-rich-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = String(pattern) + "/";
    }
    TRichEdit* MakeEdit(const std::vector<String>& lines)
    {
        auto* edit = Make<TRichEdit>();
        edit->Font->Name = "MS Sans Serif";
        edit->Font->Charset = 162;
        for (const String& line : lines)
            edit->Lines->Add(line);
        return edit;
    }
    String FDir;
};

TEST_F(RichEditTest, SavedRichTextReadsBackLineForLine)
{
    TRichEdit* edit = MakeEdit(ReportLines);
    const String file = FDir + "report.rtf";
    edit->Lines->SaveToFile(file);
    const std::string bytes = Bytes(file);
    EXPECT_EQ(bytes.rfind("{\\rtf1\\ansi\\ansicpg1254", 0), 0u);
    EXPECT_NE(bytes.find("\\fcharset162 MS Sans Serif;"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "}\r\n");
    EXPECT_EQ(bytes.find_first_of("\t\x80"), std::string::npos) << "only ASCII, tabs escaped";

    TRichEdit* reader = MakeEdit({"old text"});
    reader->Lines->LoadFromFile(file);
    EXPECT_EQ(Lines(*reader->Lines), ReportLines);
}

// A text converter sees every line with its tabs, the empty lines included.
TEST_F(RichEditTest, UnrtfShowsEveryLineWithItsTabs)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v unrtf >/dev/null").second == 0, "unrtf");
    const std::vector<String> lines = {"No\tX\tY\t", "", "P1\t1.000\t-2.500", "{a}\\b", "end"};
    TRichEdit* edit = MakeEdit(lines);
    const String file = FDir + "report.rtf";
    edit->Lines->SaveToFile(file);
    const auto [text, status] = RunCommand("unrtf --text '" + file + "' 2>/dev/null");
    ASSERT_EQ(status, 0);
    // unrtf starts with comment lines and a rule of dashes before the text.
    const std::string rule = "-----------------\n";
    const size_t start = text.find(rule);
    ASSERT_NE(start, std::string::npos) << text;
    std::string expected;
    for (const String& line : lines)
        expected += line + "\n";
    EXPECT_EQ(text.substr(start + rule.size()), expected);
}

// Control characters that a line may carry (from a device's text, or a report), NUL among them, come back as
// they were; the file itself stays printable ASCII.
TEST_F(RichEditTest, ControlCharactersSurviveTheRoundTrip)
{
    const std::vector<String> lines = {"A\x03" "B", "\x01\x1F\x7F\tend", "\x1B[0m", String("N\0L", 3)};
    TRichEdit* edit = MakeEdit(lines);
    const String file = FDir + "control.rtf";
    edit->Lines->SaveToFile(file);
    const std::string bytes = Bytes(file);
    for (const char c : bytes)
        EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F) || c == 0x7F) << int(c);
    EXPECT_NE(bytes.find("A\\'03B"), std::string::npos);

    TRichEdit* reader = MakeEdit({});
    reader->Lines->LoadFromFile(file);
    EXPECT_EQ(Lines(*reader->Lines), lines);
}

TEST_F(RichEditTest, PlainTextModeWritesAndReadsTheTextAsItIs)
{
    TRichEdit* edit = MakeEdit({"A\tB\t", "", "{x}"});
    edit->PlainText = true;
    const String file = FDir + "report.txt";
    edit->Lines->SaveToFile(file);
    EXPECT_EQ(Bytes(file), "A\tB\t\r\n\r\n{x}\r\n");

    // Plain text mode reads a rich-text file as its characters; the rich mode reads a plain file as text.
    WriteBytes(FDir + "rich.rtf", "{\\rtf1 a\\par}");
    edit->Lines->LoadFromFile(FDir + "rich.rtf");
    EXPECT_EQ(Lines(*edit->Lines), std::vector<String>{"{\\rtf1 a\\par}"});
    edit->PlainText = false;
    WriteBytes(FDir + "plain.txt", "\xEF\xBB\xBFone\tx\r\ntwo\n");
    edit->Lines->LoadFromFile(FDir + "plain.txt");
    EXPECT_EQ(Lines(*edit->Lines), (std::vector<String>{"one\tx", "two"}));
}

// Rich text as other writers make it: tables, generator groups, code-page bytes, Unicode with replacement
// characters, line breaks and nested groups.
TEST_F(RichEditTest, ReadsTheTextOfOtherWriters)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"wordpad",
         "{\\rtf1\\ansi\\ansicpg1254\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1055 A\\tab B\\par\r\n\\cf1\\b C\\b0\\cf0\\par\r\n}\r\n",
         "A\tB\r\nC"},
        {"code page 1254", "{\\rtf1\\ansi\\ansicpg1254 \\'fd\\'fe\\'f0 \\'80\\par}", "\xC4\xB1\xC5\x9F\xC4\x9F \xE2\x82\xAC"},
        {"code page 1252", "{\\rtf1\\ansi\\ansicpg1252 \\'fd\\'e9\\par}", "\xC3\xBD\xC3\xA9"},
        {"unicode", "{\\rtf1\\uc2 \\u8364\\'80\\'80 x\\uc1\\u-3971?\\par}", "\xE2\x82\xAC x\xEF\x81\xBD"},
        {"line break and escapes", "{\\rtf1 a\\line b\\{\\}\\\\{\\i c}\\par\\par d}", "a\r\nb{}\\c\r\n\r\nd"},
        {"pictures skipped", "{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\unknown zz}c\\par}", "abc"},
        {"no rich text", "plain {text}", "plain {text}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOfRichText(c.rtf), c.text);
    }
}

// The file is written beside its place and renamed over it: a save that fails leaves the old file whole.
TEST_F(RichEditTest, FailedSaveRaisesAndKeepsTheOldFile)
{
    TRichEdit* edit = MakeEdit(ReportLines);
    const String file = FDir + "report.rtf";
    WriteBytes(file, "the old report");
    SimulateDiskFull(20);
    EXPECT_THROW(edit->Lines->SaveToFile(file), EFCreateError);
    SimulateDiskFull(-1);
    EXPECT_EQ(Bytes(file), "the old report");
    EXPECT_THROW(edit->Lines->SaveToFile(FDir + "missing/report.rtf"), EFCreateError);
    EXPECT_THROW(edit->Lines->LoadFromFile(FDir + "missing.rtf"), EFOpenError);
    EXPECT_EQ(Lines(*edit->Lines), ReportLines);
}

TEST_F(RichEditTest, TypingSetsTheModifiedFlagAndCodeDoesNot)
{
    auto* edit = Make<TEdit>();
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit));
    EXPECT_FALSE(edit->Modified);
    line->setFocus();
    KeyClick(line, Qt::Key_A, "a");
    EXPECT_TRUE(edit->Modified);
    edit->Text = "from code";
    EXPECT_FALSE(edit->Modified); // a text set from code starts unmodified, as the system's edit
    edit->Modified = true;
    EXPECT_TRUE(edit->Modified);

    TRichEdit* rich = MakeEdit({"a"});
    auto* editor = static_cast<QPlainTextEdit*>(WidgetOf(rich));
    rich->Lines->Add("b");
    EXPECT_FALSE(rich->Modified);
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    KeyClick(editor, Qt::Key_C, "c");
    EXPECT_TRUE(rich->Modified);
    EXPECT_EQ(Lines(*rich->Lines), (std::vector<String>{"a", "bc"}));
}

TEST_F(RichEditTest, ClipboardCommandsWorkOnTheSelection)
{
    TRichEdit* rich = MakeEdit({"alpha beta"});
    auto* editor = static_cast<QPlainTextEdit*>(WidgetOf(rich));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    rich->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText.Get(), "alpha");
    EXPECT_FALSE(rich->Modified);
    rich->CutToClipboard();
    EXPECT_EQ(Lines(*rich->Lines), std::vector<String>{" beta"});
    EXPECT_TRUE(rich->Modified);
    editor->moveCursor(QTextCursor::End);
    rich->PasteFromClipboard();
    EXPECT_EQ(Lines(*rich->Lines), std::vector<String>{" betaalpha"});
    rich->ReadOnly = true;
    rich->CutToClipboard();
    rich->PasteFromClipboard();
    EXPECT_EQ(Lines(*rich->Lines), std::vector<String>{" betaalpha"});
}

} // namespace
