// Panels, splitters, colour boxes and the tray icon.
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class ExtCtrlsTest : public FormTest {};

TEST_F(ExtCtrlsTest, RaisedPanelIsLightAboveAndDarkBelow)
{
    auto* panel = Make<TPanel>();
    panel->SetBounds(0, 0, 40, 20);
    panel->Caption = "GPS";
    const QImage image = RenderControl(panel).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(FromQRgb(image.pixel(0, 0)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(FromQRgb(image.pixel(39, 19)), ColorToRGB(clBtnShadow));
    panel->BevelOuter = bvLowered;
    const QImage lowered = RenderControl(panel).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(FromQRgb(lowered.pixel(0, 0)), ColorToRGB(clBtnShadow));
}

TEST_F(ExtCtrlsTest, PaintBoxShowsWhatItsOnPaintDraws)
{
    auto* box = Make<TPaintBox>();
    box->SetBounds(0, 0, 30, 20);
    int paints = 0;
    box->OnPaint = [&](TObject* sender) {
        ++paints;
        EXPECT_EQ(sender, box);
        box->Canvas->Brush->Color = clRed;
        box->Canvas->FillRect(Rect(0, 0, 30, 20));
    };
    const QImage image = RenderControl(box).convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(paints, 1);
    EXPECT_EQ(FromQRgb(image.pixel(15, 10)), ColorToRGB(clRed));
}

TEST_F(ExtCtrlsTest, DraggingASplitterResizesTheControlBeforeIt)
{
    auto* left = Make<TPanel>();
    left->Align = alLeft;
    left->Width = 100;
    auto* splitter = Make<TSplitter>();
    splitter->Left = 101;
    auto* rest = Make<TPanel>();
    rest->Align = alClient;
    ASSERT_EQ(splitter->Left, 100);
    int moved = 0;
    splitter->OnMoved = [&](TObject*) { ++moved; };

    QWidget* widget = WidgetOf(splitter);
    SendMouse(widget, QEvent::MouseButtonPress, QPoint(1, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, QPoint(41, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(left->Width, 140);
    EXPECT_EQ(splitter->Left, 140);
    SendMouse(widget, QEvent::MouseMove, QPoint(-200, 10), Qt::LeftButton, Qt::LeftButton); // not below MinSize
    EXPECT_EQ(left->Width, splitter->MinSize);
    SendMouse(widget, QEvent::MouseButtonRelease, QPoint(-200, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(rest->Left, splitter->Left + splitter->Width);
}

TEST_F(ExtCtrlsTest, ColorBoxRaisesOnChangeOnlyOnTheUsersChoice)
{
    auto* box = Make<TColorBox>();
    std::vector<String> events;
    box->OnChange = [&](TObject*) { events.push_back("change"); };
    box->OnSelect = [&](TObject*) { events.push_back("select"); };
    auto* combo = static_cast<QComboBox*>(WidgetOf(box));

    box->Selected = clRed;
    EXPECT_EQ(box->ColorNames(combo->currentIndex()), "Red");
    const int standard = combo->count();
    box->Selected = RGB(1, 2, 3); // not a listed colour: shown as a custom one
    EXPECT_EQ(combo->count(), standard + 1);
    EXPECT_EQ(box->Colors(combo->currentIndex()), RGB(1, 2, 3));
    box->Selected = clBlack;
    EXPECT_EQ(combo->count(), standard);
    EXPECT_TRUE(events.empty());

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo, &down);
    EXPECT_EQ(events, (std::vector<String>{"select", "change"}));
    EXPECT_EQ(box->Selected, clMaroon);
}

TEST_F(ExtCtrlsTest, TrayIconWithoutATrayStaysHiddenAndSaysSo)
{
    // The offscreen platform has no system tray, like many desktops.
    ASSERT_FALSE(TTrayIcon::Available());
    auto* tray = new TTrayIcon(Form);
    tray->Hint = "Velmora";
    tray->Visible = true;
    tray->ShowBalloonHint();
    EXPECT_TRUE(tray->Visible);

    // Tests may stand in a tray, and then ask the desktop again.
    TTrayIcon::SetAvailableForTesting(true);
    EXPECT_TRUE(TTrayIcon::Available());
    TTrayIcon::SetAvailableForTesting(std::nullopt);
    EXPECT_FALSE(TTrayIcon::Available());
}

// Aligned controls share the inside of a group box: its frame and caption stay free.
TEST_F(ExtCtrlsTest, GroupBoxKeepsItsCaptionFreeOfAlignedControls)
{
    auto* box = new TGroupBox(Form);
    box->Parent = Form;
    box->SetBounds(0, 0, 200, 120);
    box->Caption = "Points && lines";
    auto* top = new TPanel(box);
    top->Parent = box;
    top->Height = 20;
    top->Align = alTop;
    auto* rest = new TPanel(box);
    rest->Parent = box;
    rest->Align = alClient;
    const int captionHeight = QFontMetrics(WidgetOf(box)->font()).height();
    EXPECT_GE(top->Top, captionHeight);
    EXPECT_GT(top->Left, 0);
    EXPECT_LT(top->Left + top->Width, box->Width);
    EXPECT_EQ(rest->Top, top->Top + top->Height);
    EXPECT_LT(rest->Top + rest->Height, box->Height);
    // "&&" shows one '&'.
    EXPECT_EQ(static_cast<QGroupBox*>(WidgetOf(box))->title(), "Points && lines");
}

} // namespace
