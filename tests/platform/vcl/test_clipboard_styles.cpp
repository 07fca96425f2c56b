// The clipboard as text, and named application styles.
#include <QApplication>
#include <QPalette>

#include <memory>
#include <utility>

#include "platform/vcl/Application.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Themes.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class ClipboardStyles : public VclTest {};

TEST_F(ClipboardStyles, ClipboardTextRoundTrips)
{
    // The tab and decimal points must come back unchanged through the clipboard.
    Clipboard()->AsText = "E 512345.678\tN 4123456.789";
    EXPECT_EQ(Clipboard()->AsText.Get(), "E 512345.678\tN 4123456.789");
    EXPECT_TRUE(Clipboard()->HasText());
}

TEST_F(ClipboardStyles, KnownStylesApplyAndUnknownOnesChangeNothing)
{
    ASSERT_TRUE(TStyleManager::TrySetStyle("Carbon"));
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Carbon");
    // Choosing a style also sets the Qt application palette, so native widgets take the same
    // window colour.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
    EXPECT_EQ(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace), 0x323232);
    // An unknown name returns false and leaves the active style as it was.
    EXPECT_FALSE(TStyleManager::TrySetStyle("No Such Style"));
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Carbon");
    EXPECT_TRUE(Answerer::Requests().empty());
    // With true the failure raises one request through Answerer; the default raises none, as the
    // empty check before shows.
    EXPECT_FALSE(TStyleManager::TrySetStyle("No Such Style", true));
    EXPECT_EQ(Answerer::Requests().size(), 1u);
    for (const char* name : {"Light", "Aqua Light Slate", "Windows"})
        EXPECT_TRUE(TStyleManager::TrySetStyle(name)) << name;
    EXPECT_EQ(TStyleManager::StyleNames().front(), "Windows");
    // Under "Windows" the style's button face equals the plain system colour.
    EXPECT_EQ(TStyleManager::ActiveStyle->GetSystemColor(clBtnFace), ColorToRGB(clBtnFace));
}

// A form paints its panel colour in the style active when it was made, and in the next one chosen.
TEST_F(ClipboardStyles, FormsFillInTheActiveStyle)
{
    ASSERT_TRUE(TStyleManager::TrySetStyle("Carbon"));
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form);
    panel->Parent = &form;
    panel->SetBounds(0, 0, 50, 50);
    form.Show();
    // The form's colour in the middle, the panel's at its top-left.
    using Pixels = std::pair<TColor, TColor>;
    // Pending messages are processed first so the repaint after a style change is in the image;
    // (100,50) lies outside the 50x50 panel, (10,10) inside it.
    const auto pixels = [&form] {
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(form.GetFormImage());
        return Pixels(image->Canvas->GetPixel(100, 50), image->Canvas->GetPixel(10, 10));
    };
    EXPECT_EQ(pixels(), Pixels(0x323232, 0x323232));
    ASSERT_TRUE(TStyleManager::TrySetStyle("Light"));
    EXPECT_EQ(pixels(), Pixels(0xF0F0F0, 0xF0F0F0));
    // Restores "Windows" so later tests do not start in "Light".
    TStyleManager::TrySetStyle("Windows");
}

} // namespace
