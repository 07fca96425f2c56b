// TStrings and TStringList.
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

TEST(StringList, EditsAndIndexes)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("c"), 1);
    list.Insert(0, "a");
    list.Put(2, "C");
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "C"}));
    EXPECT_EQ(list.Strings(1), "b");
    EXPECT_EQ(list.IndexOf("c"), 2) << "IndexOf ignores case";
    EXPECT_EQ(list.IndexOf("d"), -1);
    list.Exchange(0, 2);
    list.Delete(1);
    EXPECT_EQ(Lines(list), (std::vector<String>{"C", "a"}));
    EXPECT_THROW(list.Get(2), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_THROW(list.Insert(3, "x"), EStringListError);
    try {
        list.Put(5, "x");
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, TextJoinsWithCrLfAndSplitsAtAnyLineBreak)
{
    TStringList list;
    const struct {
        const char* Text;
        std::vector<String> Lines;
    } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        list.SetText(c.Text);
        EXPECT_EQ(Lines(list), c.Lines) << c.Text;
    }
    list.SetText("x\ny");
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

TEST(StringList, DelimitedAndCommaText)
{
    TStringList list;
    list.Delimiter = ',';
    list.StrictDelimiter = true;
    list.SetDelimitedText("$GPGGA,123519,,4807.038, N,");
    EXPECT_EQ(Lines(list), (std::vector<String>{"$GPGGA", "123519", "", "4807.038", " N", ""}));

    list.StrictDelimiter = false;
    list.SetDelimitedText(" a b,\"c, d\" ,\"say \"\"hi\"\"\"");
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c, d", "say \"hi\""}));
    EXPECT_EQ(list.DelimitedText(), "a,b,\"c, d\",\"say \"\"hi\"\"\"");

    list.SetCommaText("one,\"two words\",three");
    EXPECT_EQ(Lines(list), (std::vector<String>{"one", "two words", "three"}));
    EXPECT_EQ(list.CommaText(), "one,\"two words\",three");

    list.Delimiter = ';';
    list.StrictDelimiter = true;
    list.SetDelimitedText("x y;z");
    EXPECT_EQ(Lines(list), (std::vector<String>{"x y", "z"}));
    EXPECT_EQ(list.DelimitedText(), "x y;z");
    list.SetText("\r\n");
    EXPECT_EQ(list.DelimitedText(), "\"\"") << "one empty line is written as two quotes";
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    list.SetText("Port=COM3\nBaud=9600\nflag\nEmpty=");
    EXPECT_EQ(list.Names(0), "Port");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("baud"), "9600");
    EXPECT_EQ(list.ValueFromIndex(1), "9600");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("EMPTY"), 3);
    list.SetValue("Baud", "4800");
    list.SetValue("Parity", "N");
    list.SetValue("Port", "");
    EXPECT_EQ(Lines(list), (std::vector<String>{"Baud=4800", "flag", "Empty=", "Parity=N"}));
}

TEST(StringList, SortedListsKeepOrder)
{
    TStringList list;
    list.SetText("pear\nApple\nfig");
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<String>{"Apple", "fig", "pear"}));
    EXPECT_EQ(list.Add("banana"), 1);
    EXPECT_EQ(list.Add("APPLE"), 0) << "duplicates are ignored by default";
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf("PEAR"), 3);
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    list.Duplicates = dupError;
    EXPECT_THROW(list.Add("fig"), EStringListError);
    list.Duplicates = dupAccept;
    list.Add("fig");
    EXPECT_EQ(list.Count(), 5);
}

TEST(StringList, OnChangeFiresPerChangeAndOncePerUpdateBlock)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.Add("a");
    list.Put(0, "b");
    list.Delete(0);
    EXPECT_EQ(changes, 3);
    changes = 0;
    list.SetText("a\nb\nc");
    EXPECT_EQ(changes, 1);
    changes = 0;
    list.BeginUpdate();
    list.Add("d");
    list.Add("e");
    EXPECT_EQ(changes, 0);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
}

TEST(StringList, CopiesLinesButNotTheHandler)
{
    TStringList a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.SetText("x\ny");
    TStringList b(a);
    b.Add("z");
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(changes, 1);
}

// Lines taken from another list replace the list's own in one change and leave the other list empty; a sorted
// list places them as it places added lines.
TEST(StringList, TakesTheLinesOfAnotherListInOneChange)
{
    TStringList plain, sorted;
    sorted.SetSorted(true);
    struct Case {
        const char* name;
        TStringList* list;
        std::vector<String> lines;
    };
    for (const Case& c : {Case{"plain", &plain, {"pear", "", "Apple", "pear"}},
                          Case{"sorted", &sorted, {"", "Apple", "pear"}}}) {
        SCOPED_TRACE(c.name);
        c.list->SetText("old\nlines");
        int changes = 0, sourceChanges = 0;
        c.list->OnChange = [&](TObject*) { ++changes; };
        TStringList source;
        source.SetText("pear\r\n\r\nApple\npear\n");
        source.OnChange = [&](TObject*) { ++sourceChanges; };
        c.list->TakeLines(std::move(source));
        EXPECT_EQ(Lines(*c.list), c.lines);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(source.Count(), 0);
        EXPECT_EQ(source.LineBytes(), 0u);
        EXPECT_EQ(sourceChanges, 1);
        c.list->TakeLines(std::move(*c.list));
        EXPECT_EQ(Lines(*c.list), c.lines) << "taking its own lines keeps them";
    }
}

// Lines standing in for a control's: every change goes through the virtual interface.
class WidgetLines : public TStrings {
public:
    int GetCount() const override { return static_cast<int>(Shown.size()); }
    String Get(int index) const override
    {
        if (index < 0 || index >= GetCount())
            IndexError(index);
        return Shown[static_cast<size_t>(index)];
    }
    void Insert(int index, const String& s) override
    {
        Shown.insert(Shown.begin() + index, s);
        Log += "I";
        Changed();
    }
    void Delete(int index) override
    {
        Shown.erase(Shown.begin() + index);
        Log += "D";
        Changed();
    }
    void Clear() override
    {
        Shown.clear();
        Log += "C";
        Changed();
    }
    std::vector<String> Shown;
    String Log;
    int ChangedCalls = 0;

protected:
    void Changed() override
    {
        if (UpdateCount() == 0)
            ++ChangedCalls;
    }
};

TEST(Strings, ADescendantGetsTheWholeApiFromItsInterface)
{
    WidgetLines lines;
    lines.SetText("a\nb");
    EXPECT_EQ(lines.Log, "CII");
    EXPECT_EQ(lines.ChangedCalls, 1);
    lines.Put(1, "B");
    EXPECT_EQ(lines.Shown, (std::vector<String>{"a", "B"}));
    lines.SetValue("k", "v");
    EXPECT_EQ(lines.Text(), "a\r\nB\r\nk=v\r\n");
    EXPECT_EQ(lines.IndexOf("b"), 1);

    TStringList source;
    source.SetCommaText("x,y");
    lines.Assign(source);
    EXPECT_EQ(lines.Shown, (std::vector<String>{"x", "y"}));
    EXPECT_THROW(lines[2], EStringListError);
    lines.TakeLines(std::move(source));
    EXPECT_EQ(lines.Shown, (std::vector<String>{"x", "y"}));
    EXPECT_EQ(source.Count(), 0);
}

class StringListFileTest : public TempFolderTest {};

TEST_F(StringListFileTest, SavesWithCrLfAndLoadsAnyLineBreak)
{
    TStringList list;
    list.SetText("\xC3\xA7" "alibrasyon\nline 2");
    list.SaveToFile(FDir + "out.txt");
    String bytes;
    ASSERT_TRUE(ReadFileBytes(FDir + "out.txt", bytes));
    EXPECT_EQ(bytes, "\xC3\xA7" "alibrasyon\r\nline 2\r\n");

    ASSERT_TRUE(WriteFileAtomically(FDir + "in.txt", "\xEF\xBB\xBF" "a\nb\rc\r\n"));
    list.LoadFromFile(FDir + "in.txt");
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"})) << "the byte order mark is dropped";
}

TEST_F(StringListFileTest, MissingFilesRaise)
{
    TStringList list;
    list.Add("kept");
    EXPECT_THROW(list.LoadFromFile(FDir + "none.txt"), EFOpenError);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.SaveToFile(FDir + "no/such/dir.txt"), EFCreateError);
}

}  // namespace
