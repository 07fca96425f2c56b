// A string list's lines kept in one buffer, checked against a plain vector of strings.
#include <random>

#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

// What TStrings::Text gives for these lines.
String TextOf(const std::vector<String>& lines)
{
    String text;
    for (const String& line : lines)
        text += line + "\r\n";
    return text;
}

// Long and short lines, empty ones and one with a zero byte, so that edits move texts of every size around.
String RandomLine(std::mt19937& random)
{
    switch (random() % 6) {
    case 0:
        return String();
    case 1:
        return String("a\0b", 3);
    case 2:
        return String(random() % 200, static_cast<char>('a' + random() % 26));
    default:
        return "line " + std::to_string(random() % 100000);
    }
}

TEST(LineStore, RandomEditsMatchAVectorOfLines)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TStringList list;
        std::vector<String> model;
        int changes = 0;
        list.OnChange = [&](TObject*) { ++changes; };
        for (int step = 0; step < 2000; ++step) {
            const int count = static_cast<int>(model.size());
            const int at = count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
            const String line = RandomLine(random);
            const unsigned op = random() % 100;
            if (op < 30) {
                EXPECT_EQ(list.Add(line), count);
                model.push_back(line);
            } else if (op < 50) {
                list.Insert(at, line);
                model.insert(model.begin() + at, line);
            } else if (op < 80 && count > 0) {
                list.Put(at, line);
                model[static_cast<size_t>(at)] = line;
            } else if (op < 97 && count > 0) {
                list.Delete(at);
                model.erase(model.begin() + at);
            } else if (op < 99) {
                // Set whole, from a text of the model's lines and more.
                std::vector<String> next;
                for (int i = static_cast<int>(random() % 50); i > 0; --i)
                    next.push_back(RandomLine(random));
                list.SetText(TextOf(next));
                model = next;
            } else {
                list.Clear();
                model.clear();
            }
            ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << "step " << step;
        }
        EXPECT_EQ(Lines(list), model);
        EXPECT_EQ(list.Text(), TextOf(model));
        size_t bytes = 0;
        for (const String& line : model)
            bytes += line.size();
        EXPECT_EQ(list.LineBytes(), bytes);
        EXPECT_GT(changes, 0);
    }
}

// Texts set whole, copied or handed over, split where the plain list splits them.
TEST(LineStore, TextsSplitAtEveryKindOfLineEnd)
{
    const struct Case {
        String text;
        std::vector<String> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\r\nb\n\n", {"a", "", "b", ""}},
        {String("x\0y\r\nz", 6), {String("x\0y", 3), "z"}},
        {"no break at the end", {"no break at the end"}},
        {"\r", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList copied;
        copied.SetText(c.text);
        EXPECT_EQ(Lines(copied), c.lines);
        TStringList adopted;
        adopted.Add("old");
        String text = c.text;
        adopted.SetText(std::move(text));
        EXPECT_EQ(Lines(adopted), c.lines);
        EXPECT_EQ(adopted.Text(), TextOf(c.lines));
        // A line changed in a text taken whole leaves its neighbours as they were.
        if (!c.lines.empty()) {
            adopted.Put(0, "first");
            adopted.Add("last");
            std::vector<String> changed = c.lines;
            changed[0] = "first";
            changed.push_back("last");
            EXPECT_EQ(Lines(adopted), changed);
        }
    }
}

// Sorted lists keep working on the packed lines: order, search and duplicates.
TEST(LineStore, SortedListsOnPackedLines)
{
    TStringList list;
    list.SetText("pear\nApple\nfig\napple\n");
    list.Put(2, "Fig");
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<String>{"Apple", "apple", "Fig", "pear"})) << "stable, ignoring case";
    list.SetSorted(true);
    EXPECT_EQ(list.Add("banana"), 2);
    EXPECT_EQ(list.Add("BANANA"), 2) << "a duplicate is ignored";
    int index = -1;
    EXPECT_TRUE(list.Find("PEAR", index));
    EXPECT_EQ(index, 4);
    list.SetText("c\nb\nb\na");
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"})) << "a sorted list's text is placed line by line";
}

} // namespace
