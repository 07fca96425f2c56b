// The clipboard as text, and named application styles.
#include <QApplication>
#include <QPalette>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Themes.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class ClipboardStyles : public VclTest {};

TEST_F(ClipboardStyles, ClipboardTextRoundTrips)
{
    Clipboard()->AsText = "E 512345.678\tN 4123456.789";
    EXPECT_EQ(Clipboard()->AsText.Get(), "E 512345.678\tN 4123456.789");
    EXPECT_TRUE(Clipboard()->HasText());
}

TEST_F(ClipboardStyles, KnownStylesApplyAndUnknownOnesChangeNothing)
{
    ASSERT_TRUE(TStyleManager::TrySetStyle("Carbon"));
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Carbon");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    EXPECT_EQ(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace), 0x323232);
    EXPECT_FALSE(TStyleManager::TrySetStyle("No Such Style"));
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Carbon");
    EXPECT_TRUE(Answerer::Requests().empty());
    EXPECT_FALSE(TStyleManager::TrySetStyle("No Such Style", true));
    EXPECT_EQ(Answerer::Requests().size(), 1u);
    for (const char* name : {"Light", "Aqua Light Slate", "Windows"})
        EXPECT_TRUE(TStyleManager::TrySetStyle(name)) << name;
    EXPECT_EQ(TStyleManager::StyleNames().front(), "Windows");
    EXPECT_EQ(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace), ColorToRGB(clBtnFace));
}

} // namespace
