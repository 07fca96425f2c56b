#include <gtest/gtest.h>

#include "platform/vcl/Property.h"

namespace {

struct Facade {
    int Pushes = 0;
    Property<String> Text{"", [this] { ++Pushes; }};
    Property<int> Left{0, [this] { ++Pushes; }};
    int Stored = 7;
    ComputedProperty<int> Twice{[this] { return Stored * 2; }, [this](int v) { Stored = v / 2; }};
};

TEST(Property, ReadsAndWritesLikeTheClassLibrary)
{
    Facade f;
    f.Text = "abc";
    String s = f.Text;
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(f.Text == "abc");
    EXPECT_TRUE(f.Text != "x");
    EXPECT_TRUE(String("abc") == f.Text);
    EXPECT_EQ(f.Text + "d", "abcd");
    EXPECT_EQ("<" + f.Text + ">", "<abc>");
    EXPECT_EQ(f.Text + f.Text, "abcabc");
    EXPECT_STREQ(f.Text.c_str(), "abc");
    EXPECT_EQ(f.Text.length(), 3u);
    f.Left = 5;
    f.Left += 2;
    EXPECT_EQ(f.Left + 1, 8);
    EXPECT_TRUE(f.Left == 7);
}

TEST(Property, HookRunsOnlyOnARealChangeFromCode)
{
    Facade f;
    f.Text = "a";
    f.Text = "a";            // same value: nothing
    f.Text.Store("typed");   // from the widget: no hook
    EXPECT_EQ(f.Text.Get(), "typed");
    f.Left = 0;              // the initial value
    EXPECT_EQ(f.Pushes, 1);
    Facade g;
    g.Text = f.Text;         // copies the value, not the hook
    EXPECT_EQ(g.Text.Get(), "typed");
    EXPECT_EQ(g.Pushes, 1);
    EXPECT_EQ(f.Pushes, 1);
}

TEST(Property, ComputedGoesThroughGetterAndSetter)
{
    Facade f;
    EXPECT_EQ(f.Twice, 14);
    f.Twice = 40;
    EXPECT_EQ(f.Stored, 20);
    f.Twice += 2;
    EXPECT_EQ(f.Stored, 21);
}

} // namespace
