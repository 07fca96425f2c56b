// Common controls: page changes by code and by the user, status panels, up-down buttons, progress bars and
// tool bars.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QToolButton>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class ComCtrlsTest : public FormTest {
protected:
    std::vector<String> Events;
};

class PageControlTest : public ComCtrlsTest {
protected:
    void SetUp() override
    {
        ComCtrlsTest::SetUp();
        Pages = Make<TPageControl>();
        for (const char* caption : {"Geographic", "UTM", "ECEF"}) {
            auto* sheet = new TTabSheet(Form);
            sheet->Caption = caption;
            sheet->PageControl = Pages;
        }
        Pages->OnChange = [this](TObject*) { Events.push_back("change " + std::to_string(Pages->ActivePageIndex)); };
        Bar = WidgetOf(Pages)->findChild<QTabBar*>();
    }

    TPageControl* Pages = nullptr;
    QTabBar* Bar = nullptr;
};

TEST_F(PageControlTest, PageChangedFromCodeRaisesNothing)
{
    EXPECT_EQ(Pages->ActivePage, Pages->Pages(0));
    EXPECT_EQ(Bar->count(), 3);
    Pages->ActivePageIndex = 2;
    EXPECT_EQ(Pages->ActivePage, Pages->Pages(2));
    EXPECT_EQ(Bar->currentIndex(), 2);
    EXPECT_TRUE(Pages->Pages(2)->Visible);
    EXPECT_FALSE(Pages->Pages(0)->Visible);
    Pages->SelectNextPage(true);
    EXPECT_EQ(Pages->ActivePageIndex, 0);
    EXPECT_TRUE(Events.empty());
}

TEST_F(PageControlTest, UsersTabClickRaisesOnChangingThenOnChange)
{
    bool allow = false;
    Pages->OnChanging = [&](TObject*, bool& allowChange) {
        Events.push_back("changing");
        allowChange = allow;
    };
    Bar->setCurrentIndex(1); // as the user's click does
    EXPECT_EQ(Events, std::vector<String>{"changing"});
    EXPECT_EQ(Pages->ActivePageIndex, 0);
    EXPECT_EQ(Bar->currentIndex(), 0);

    allow = true;
    Bar->setCurrentIndex(1);
    EXPECT_EQ(Events, (std::vector<String>{"changing", "changing", "change 1"}));
    EXPECT_TRUE(Pages->Pages(1)->Visible);
}

// A click on a tab, as the mouse makes it: the page control hears it where it lies, above its pages, and the
// page of the tab is chosen.
TEST_F(PageControlTest, MouseOnTheTabsReachesThePageControl)
{
    Pages->Align = alClient;
    std::vector<TPoint> downs;
    Pages->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back({x, y}); };
    const QPoint tab = Bar->tabRect(1).center();
    SendMouse(Bar, QEvent::MouseMove, tab, Qt::NoButton, Qt::NoButton);
    SendMouse(Bar, QEvent::MouseButtonPress, tab, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Bar, QEvent::MouseButtonRelease, tab, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Pages->ActivePageIndex, 1);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_LT(downs[0].Y, 0) << "the tabs lie above the client area the page control's points start from";
}

// The user's keys choose the pages as the tabs do: Ctrl+Tab and Ctrl+PgDn the next page whose tab shows, Ctrl+
// Shift+Tab and Ctrl+PgUp the one before, wrapping round; from a control on the page, then from the tabs, which
// take the focus from the page left.
TEST_F(PageControlTest, CtrlTabAndCtrlPageKeysChooseThePagesAsTheTabsDo)
{
    Pages->Align = alClient;
    auto* edit = Make<TEdit>(Pages->Pages(0));
    Pages->Pages(2)->TabVisible = false;
    Pages->OnChanging = [&](TObject*, bool&) { Events.push_back("changing"); };
    edit->SetFocus();
    UserPresses(Form, "Ctrl+Tab");
    EXPECT_EQ(Pages->ActivePageIndex, 1);
    EXPECT_EQ(Events, (std::vector<String>{"changing", "change 1"}));
    EXPECT_EQ(QApplication::focusWidget(), Bar) << "the focus leaves the hidden page for the tabs";
    for (const auto& [keys, page] : {std::pair{"Ctrl+PgDn", 0}, std::pair{"Shift+Ctrl+Tab", 1},
                                     std::pair{"Ctrl+PgUp", 0}, std::pair{"Ctrl+PgUp", 1}, std::pair{"Ctrl+Tab", 0}}) {
        UserPresses(Form, keys);
        EXPECT_EQ(Pages->ActivePageIndex, page) << keys;
    }
    // An OnChanging that refuses keeps the page, as it keeps it against a click.
    Pages->OnChanging = [](TObject*, bool& allow) { allow = false; };
    UserPresses(Form, "Ctrl+Tab");
    EXPECT_EQ(Pages->ActivePageIndex, 0);
}

TEST_F(PageControlTest, PagesFillTheClientAreaAndLeaveWhenFreed)
{
    TTabSheet* sheet = Pages->Pages(0);
    EXPECT_EQ(sheet->Width, Pages->ClientWidth);
    EXPECT_EQ(sheet->Height, Pages->ClientHeight);
    EXPECT_LT(Pages->ClientHeight, Pages->Height);
    delete sheet;
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Bar->count(), 2);
    EXPECT_EQ(Pages->ActivePage, Pages->Pages(0));
    Pages->Pages(1)->PageIndex = 0;
    EXPECT_EQ(Bar->tabText(0), "ECEF");
}

TEST_F(PageControlTest, TabsShowAboveThePages)
{
    Form->Show();
    const int bar = Bar->sizeHint().height();
    ASSERT_GT(bar, 0);
    EXPECT_EQ(Bar->geometry(), QRect(0, 0, Pages->Width, bar));
    const QWidget* page = WidgetOf(Pages->Pages(0));
    EXPECT_EQ(page->mapTo(WidgetOf(Pages), QPoint(0, 0)), QPoint(0, bar));
    EXPECT_EQ(page->height(), Pages->Height - bar);
}

TEST_F(PageControlTest, SheetsRaiseOnShowAndOnHideAsTheyComeAndGo)
{
    for (int i = 0; i < Pages->PageCount(); ++i) {
        TTabSheet* sheet = Pages->Pages(i);
        sheet->OnShow = [this, i](TObject*) { Events.push_back("show " + std::to_string(i)); };
        sheet->OnHide = [this, i](TObject*) { Events.push_back("hide " + std::to_string(i)); };
    }
    Pages->ActivePageIndex = 2;
    Pages->ActivePageIndex = 2;
    Bar->setCurrentIndex(1);
    EXPECT_EQ(Events, (std::vector<String>{"show 2", "hide 0", "show 1", "hide 2", "change 1"}));
}

TEST_F(ComCtrlsTest, StatusPanelsLieSideBySideAndTheLastReachesTheEdge)
{
    auto* bar = Make<TStatusBar>();
    TStatusPanel* first = bar->Panels->Add();
    first->Width = 120;
    first->Text = "N 5678901.23";
    bar->Panels->Add()->Text = "E 345678.90";
    EXPECT_EQ(bar->Panels->Items[1]->Text, "E 345678.90");
    EXPECT_EQ(bar->PanelRect(0), TRect(0, 0, 120, bar->Height));
    EXPECT_EQ(bar->PanelRect(1), TRect(120, 0, bar->Width, bar->Height));
    EXPECT_EQ(bar->Align, alBottom);
    EXPECT_EQ(bar->Top + bar->Height, Form->ClientHeight);
    EXPECT_THROW(bar->Panels->Items[2], Exception);
    bar->SimplePanel = true;
    bar->SimpleText = "Ready";
    EXPECT_FALSE(RenderControl(bar).isNull());
}

// A hint longer than its panel is shown whole: the panel grows and the later ones move along.
TEST_F(ComCtrlsTest, StatusPanelGrowsToShowItsTextWhole)
{
    auto* bar = Make<TStatusBar>();
    bar->Width = 600;
    for (int i = 0; i < 3; ++i)
        bar->Panels->Add()->Width = 100;
    bar->Panels->Items[0]->Text = "Draw polygon to select tracks, right click to end";
    bar->Panels->Items[1]->Text = "E 345678.90";
    const TRect hint = bar->PanelRect(0);
    bar->Canvas->Font->Assign(*bar->Font);
    EXPECT_GT(hint.Width(), bar->Canvas->TextWidth(bar->Panels->Items[0]->Text));
    EXPECT_EQ(bar->PanelRect(1), TRect(hint.Right, 0, hint.Right + 100, bar->Height));
    EXPECT_EQ(bar->Panels->Items[0]->Width, 100) << "the designed width stays";
    bar->Panels->Items[0]->Text = "Ready";
    EXPECT_EQ(bar->PanelRect(0), TRect(0, 0, 100, bar->Height));
}

// A message in the last panel of a narrow window is read whole: the panels before it give up the room beyond
// their own texts, the first one first, and get their widths back when the message is short again.
TEST_F(ComCtrlsTest, TheLastPanelsMessageTakesTheRoomTheOthersLeave)
{
    auto* bar = Make<TStatusBar>();
    bar->Align = alNone;
    bar->Width = 600;
    for (const int width : {250, 88, 200})
        bar->Panels->Add()->Width = width;
    bar->Panels->Items[0]->Text = "Ready";
    const String message = "1204 records written, 1300 sounder lines read, 96 passed over";
    bar->Panels->Items[2]->Text = message;
    bar->Canvas->Font->Assign(*bar->Font);
    const int need = bar->Canvas->TextWidth(message);
    ASSERT_GT(need, 600 - 250 - 88) << "the message is cut at the designed widths";
    ASSERT_LT(need + bar->Canvas->TextWidth("Ready") + 20, 600 - 88) << "the message fits beside the first panel's text";
    const TRect first = bar->PanelRect(0);
    EXPECT_GT(first.Width(), bar->Canvas->TextWidth("Ready"));
    EXPECT_LT(first.Width(), 250);
    EXPECT_EQ(bar->PanelRect(1).Width(), 88) << "the first panel's room is enough";
    EXPECT_GT(bar->PanelRect(2).Width(), need);
    EXPECT_EQ(bar->PanelRect(2).Right, bar->Width);
    bar->Panels->Items[2]->Text = "file.txt";
    EXPECT_EQ(bar->PanelRect(0), TRect(0, 0, 250, bar->Height));
    EXPECT_EQ(bar->PanelRect(2), TRect(338, 0, 600, bar->Height));
}

// A status bar with AutoHint shows the long hint of the control under the mouse, or of its nearest parent
// with a hint, in its first panel; an OnHint handler of the application takes the hint instead.
TEST_F(ComCtrlsTest, AutoHintStatusBarShowsTheHintUnderTheMouse)
{
    auto* bar = Make<TStatusBar>();
    bar->Panels->Add()->Width = 250;
    bar->Panels->Add()->Text = "file.txt";
    bar->AutoHint = true;
    auto* quiet = Make<TStatusBar>(); // without AutoHint: left alone
    quiet->Panels->Add();
    auto* panel = Make<TPanel>();
    panel->SetBounds(0, 0, 300, 200);
    panel->Hint = "Points|The points of the survey";
    auto* button = Make<TButton>(panel);
    button->SetBounds(10, 10, 80, 25);
    button->Hint = "Convert the point";
    auto* edit = Make<TEdit>(panel);
    edit->SetBounds(10, 50, 80, 21);

    UserPoints(button);
    EXPECT_EQ(bar->Panels->Items[0]->Text, "Convert the point");
    UserPoints(edit);
    EXPECT_EQ(bar->Panels->Items[0]->Text, "The points of the survey");
    UserPoints(button);
    // Back from the button onto the panel: a move, no Enter.
    SendMouse(ClientWidgetOf(panel), QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar->Panels->Items[0]->Text, "The points of the survey");
    EXPECT_EQ(bar->Panels->Items[1]->Text, "file.txt");
    EXPECT_EQ(quiet->Panels->Items[0]->Text, "");

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(WidgetOf(Form), &leave);
    EXPECT_EQ(bar->Panels->Items[0]->Text, "");

    bar->SimplePanel = true;
    UserPoints(button);
    EXPECT_EQ(bar->SimpleText, "Convert the point");

    std::vector<String> seen;
    Application->OnHint = [&seen](TObject*) { seen.push_back(Application->Hint); };
    UserPoints(edit);
    Application->OnHint = nullptr;
    EXPECT_EQ(seen, (std::vector<String>{"The points of the survey"}));
    EXPECT_EQ(bar->SimpleText, "Convert the point");
    Application->Hint = "";
}

TEST_F(ComCtrlsTest, UpDownStepsItsEditWithinMinAndMax)
{
    auto* edit = Make<TEdit>();
    auto* updown = Make<TUpDown>();
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    updown->Min = 1;
    updown->Max = 1200;
    updown->Associate = edit;
    EXPECT_EQ(edit->Text, "1"); // Position 0 is below Min
    EXPECT_EQ(updown->Left, edit->Left + edit->Width);

    std::vector<TUDBtnType> clicks;
    updown->OnClick = [&](TObject*, TUDBtnType button) { clicks.push_back(button); };
    updown->Position = 999; // from code: the edit follows, no OnClick
    EXPECT_EQ(edit->Text, "999");
    EXPECT_TRUE(clicks.empty());
    updown->Step(btNext);
    EXPECT_EQ(edit->Text, "1,000");
    EXPECT_EQ(clicks, std::vector<TUDBtnType>{btNext});

    edit->Text = "1199"; // the user typed a number
    updown->Step(btNext);
    updown->Step(btNext);
    EXPECT_EQ(updown->Position, 1200);
    updown->Wrap = true;
    updown->Step(btNext);
    EXPECT_EQ(updown->Position, 1);
    updown->Thousands = false;
    updown->Position = 1100;
    EXPECT_EQ(edit->Text, "1100");
    EXPECT_GT(changes, 0);

    // The arrows are the user's clicks.
    WidgetOf(updown)->findChildren<QToolButton*>().at(1)->click();
    EXPECT_EQ(updown->Position, 1099);
    EXPECT_EQ(clicks.back(), btPrev);
}

TEST_F(ComCtrlsTest, ProgressBarStepsAndWraps)
{
    auto* bar = Make<TProgressBar>();
    bar->Max = 25;
    bar->StepIt();
    bar->StepIt();
    EXPECT_EQ(bar->Position, 20);
    EXPECT_EQ(static_cast<QProgressBar*>(WidgetOf(bar))->value(), 20);
    bar->StepIt(); // past Max: starts again from Min
    EXPECT_EQ(bar->Position, 4);
    bar->StepBy(100);
    EXPECT_EQ(bar->Position, 25);
    bar->Position = -5;
    EXPECT_EQ(bar->Position, 0);
}

TEST_F(ComCtrlsTest, ToolBarLinesUpItsButtonsAndCheckButtonsStayDown)
{
    auto* bar = Make<TToolBar>();
    auto* open = Make<TToolButton>(bar);
    auto* separator = Make<TToolButton>(bar);
    separator->Style = tbsSeparator;
    auto* pan = Make<TToolButton>(bar);
    pan->Style = tbsCheck;
    bar->Arrange();
    EXPECT_EQ(open->Left, 0);
    EXPECT_EQ(separator->Left, bar->ButtonWidth);
    EXPECT_EQ(pan->Left, bar->ButtonWidth + separator->Width);

    auto* button = static_cast<QToolButton*>(WidgetOf(pan));
    button->click();
    EXPECT_TRUE(pan->Down);
    button->click();
    EXPECT_FALSE(pan->Down);
    static_cast<QToolButton*>(WidgetOf(open))->click();
    EXPECT_FALSE(open->Down);
}

TEST_F(ComCtrlsTest, ToolBarMakesRoomForOtherControlsAndStandsOnTheSide)
{
    auto* bar = Make<TToolBar>();
    auto* start = Make<TSpeedButton>(bar);
    start->SetBounds(0, 0, 70, 28);
    auto* hidden = Make<TLabel>(bar);
    hidden->Visible = false;
    auto* settings = Make<TToolButton>(bar);
    bar->Arrange();
    EXPECT_EQ(start->Left, 0);
    EXPECT_EQ(settings->Left, 70);

    auto* side = Make<TToolBar>();
    side->Align = alLeft;
    auto* point = Make<TToolButton>(side);
    auto* line = Make<TToolButton>(side);
    side->Arrange();
    EXPECT_EQ(point->Top, 0);
    EXPECT_EQ(line->Top, side->ButtonHeight);
    EXPECT_EQ(line->Left, point->Left);
}

// A closed tool bar: its controls keep their own Enabled, as in the class library, but take no click, and a
// caption in a colour of its own (the control's, the bar's, or the one that reads on the bar's fill) is drawn
// closed as the style's captions are, not as an open command. Opened again, each looks and clicks as before.
TEST_F(ComCtrlsTest, ControlsOfAClosedToolBarLookClosed)
{
    const struct {
        const char* Name;
        TColor Caption;
        std::function<TControl*(TToolBar*)> Make;
    } cases[] = {
        {"own face and caption", clNavy,
         [this](TToolBar* bar) {
             auto* start = Make<TSpeedButton>(bar);
             start->Color = static_cast<TColor>(0xF0F0F0);
             start->Font->Color = clNavy;
             start->Caption = "Start";
             return start;
         }},
        {"bar's caption on its fill", clWhite,
         [this](TToolBar* bar) {
             bar->Font->Color = clWhite;
             bar->Color = clGreen;
             auto* button = Make<TToolButton>(bar);
             button->Caption = "Settings";
             return button;
         }},
        {"label on the bar's fill", clWhite,
         [this](TToolBar* bar) {
             bar->Color = clNavy;
             auto* label = Make<TLabel>(bar);
             label->Caption = "No follow";
             return label;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* bar = Make<TToolBar>();
        bar->ShowCaptions = true;
        TControl* control = c.Make(bar);
        control->SetBounds(0, 0, 80, 24);
        int clicks = 0;
        control->OnClick = [&](TObject*) { ++clicks; };
        const auto captionPixels = [&](const QImage& image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += FromQRgb(image.pixel(x, y)) == ColorToRGB(c.Caption);
            return count;
        };
        const QImage open = RenderControl(control).convertToFormat(QImage::Format_RGB32);
        ASSERT_GT(captionPixels(open), 10);

        bar->Enabled = false;
        EXPECT_TRUE(control->Enabled);
        UserClicks(control);
        EXPECT_EQ(clicks, 0);
        const QImage closed = RenderControl(control).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(captionPixels(closed), 0);
        EXPECT_NE(closed, open);

        bar->Enabled = true;
        EXPECT_EQ(RenderControl(control).convertToFormat(QImage::Format_RGB32), open);
        UserClicks(control);
        EXPECT_EQ(clicks, 1);
        delete bar;
    }
}

TEST_F(ComCtrlsTest, ToolBarShowsAMainMenuAsItsButtons)
{
    auto* menu = new TMainMenu(Form);
    std::vector<String> clicked;
    for (const char* caption : {"&File", "Tools"}) {
        auto* item = new TMenuItem(Form);
        item->Caption = caption;
        item->OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
        auto* child = new TMenuItem(Form);
        child->Caption = "Exit";
        item->Add(child);
        menu->Items->Add(item);
    }
    auto* bar = Make<TToolBar>();
    bar->ShowCaptions = true;
    bar->Menu = menu;
    TToolButton* file = bar->MenuButton(menu->Items->Items[0]);
    TToolButton* tools = bar->MenuButton(menu->Items->Items[1]);
    ASSERT_TRUE(file && tools);
    EXPECT_EQ(file->Caption, "&File");
    EXPECT_EQ(tools->Left, file->Left + file->Width);
    EXPECT_GT(tools->Width, bar->ButtonWidth); // as wide as the caption needs
    EXPECT_EQ(Form->Menu, nullptr);            // no menu bar of the form's own

    static_cast<QToolButton*>(WidgetOf(tools))->click();
    EXPECT_EQ(clicked, std::vector<String>{"Tools"});
    auto* shown = qobject_cast<QMenu*>(menu->Items->Items[1]->Qt().Children.data());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return shown->isVisible(); }));
    shown->hide();
}

// A form whose menu shows as a tool bar's buttons reaches it from the keyboard as a menu bar: F10 and Alt
// alone open the first menu, Alt and a letter the menu of that access key or first letter, Left and Right the
// menu beside the open one.
TEST_F(ComCtrlsTest, ToolBarMenuOpensFromTheKeyboard)
{
    auto* menu = new TMainMenu(Form);
    std::vector<QMenu*> menus;
    for (const char* caption : {"File", "&Tools", "Settings"}) {
        auto* item = new TMenuItem(Form);
        item->Caption = caption;
        auto* child = new TMenuItem(Form);
        child->Caption = "Exit";
        item->Add(child);
        menu->Items->Add(item);
        menus.push_back(qobject_cast<QMenu*>(item->Qt().Children.data()));
    }
    auto* bar = Make<TToolBar>();
    bar->ShowCaptions = true;
    bar->Menu = menu;
    auto* edit = Make<TEdit>();
    edit->Top = 40;
    const auto open = [&] {
        int shown = -1;
        PumpUntil([&] {
            for (std::size_t i = 0; i < menus.size(); ++i)
                if (menus[i]->isVisible())
                    shown = static_cast<int>(i);
            return shown >= 0;
        }, 1000);
        for (QMenu* m : menus)
            m->hide();
        return shown;
    };
    const struct {
        const char* keys;
        int menu; // -1: none
    } cases[] = {{"F10", 0}, {"Alt+T", 1}, {"Alt+S", 2}, {"Alt+F", 0}, {"Alt+X", -1}, {"Shift+F10", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        edit->SetFocus();
        UserPresses(edit, c.keys);
        EXPECT_EQ(open(), c.menu);
    }
    // Alt pressed and released alone.
    edit->SetFocus();
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(edit), &altDown);
    QApplication::sendEvent(WidgetOf(edit), &altUp);
    EXPECT_EQ(open(), 0);
    // Left from the first menu goes round to the last, Right from there back to the first.
    UserPresses(edit, "F10");
    ASSERT_TRUE(PumpUntil([&] { return menus[0]->isVisible(); }));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(menus[0], &left);
    EXPECT_TRUE(PumpUntil([&] { return menus[2]->isVisible(); }));
    EXPECT_FALSE(menus[0]->isVisible());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(menus[2], &right);
    EXPECT_EQ(open(), 0);
}

} // namespace
