// The clipboard as text, and named application styles.
#include <QApplication>
#include <QPalette>

#include <memory>

#include "platform/vcl/Application.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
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

// A form paints its panel colour in the style active when it was made, and in the next one chosen.
TEST_F(ClipboardStyles, FormsFillInTheActiveStyle)
{
    ASSERT_TRUE(TStyleManager::TrySetStyle("Carbon"));
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    const auto middle = [&form] {
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(form.GetFormImage());
        return static_cast<TColor>(image->Canvas->GetPixel(100, 50));
    };
    EXPECT_EQ(middle(), 0x323232);
    ASSERT_TRUE(TStyleManager::TrySetStyle("Light"));
    EXPECT_EQ(middle(), 0xF0F0F0);
    TStyleManager::TrySetStyle("Windows");
}

} // namespace
