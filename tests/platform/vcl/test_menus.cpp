// Menus: shortcut texts, the first item in menu order gets a shared shortcut, and which events fire.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/vcl/Application.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Themes.h"

namespace {

// Each text is parsed to a code, and that code is printed back. Letter case and the order of
// modifiers in the input make no difference, and the printed form always puts Shift before Ctrl.
// An unknown key name, a modifier with no key after it, and an empty text all give scNone, which
// prints as "".
TEST(ShortCutText, ParsesAndPrintsTheClassLibraryNames)
{
    struct Case {
        const char* Text;
        TShortCut Code;
        const char* Printed;
    };
    const Case cases[] = {
        {"Ctrl+S", scCtrl | 'S', "Ctrl+S"},
        {"ctrl+s", scCtrl | 'S', "Ctrl+S"},
        {"Shift+Ctrl+F2", scShift | scCtrl | 113, "Shift+Ctrl+F2"},
        {"Ctrl+Shift+F2", scShift | scCtrl | 113, "Shift+Ctrl+F2"},
        {"Alt+Enter", scAlt | 13, "Alt+Enter"},
        {"Del", 46, "Del"},
        {"F12", 123, "F12"},
        {"Ctrl+1", scCtrl | '1', "Ctrl+1"},
        {"Esc", 27, "Esc"},
        {"F13", scNone, ""},
        {"Ctrl+", scNone, ""},
        {"Ctrl+Bogus", scNone, ""},
        {"", scNone, ""},
    };
    // The trace names the failing text, since one loop checks every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Code);
        EXPECT_EQ(ShortCutToText(c.Code), c.Printed);
    }
}

// A code built from a key and a shift state equals the parsed text. State flags other than Shift,
// Ctrl and Alt, such as ssLeft here, leave the code unchanged.
TEST(ShortCutText, KeyAndShiftStateGiveTheSameCodes)
{
    EXPECT_EQ(ShortCut('S', TShiftState() << ssCtrl), TextToShortCut("Ctrl+S"));
    EXPECT_EQ(ShortCut(VK_F2, TShiftState() << ssShift << ssCtrl << ssLeft), TextToShortCut("Shift+Ctrl+F2"));
    EXPECT_EQ(ShortCut(VK_DELETE, TShiftState()), TextToShortCut("Del"));
}

// A single '&' is dropped, "&&" becomes one literal '&', and a lone '&' at the end is dropped too.
TEST(StripHotkey, DropsAccessKeyMarks)
{
    EXPECT_EQ(StripHotkey("&File"), "File");
    EXPECT_EQ(StripHotkey("Save && Close"), "Save & Close");
    EXPECT_EQ(StripHotkey("End&"), "End");
}

// File (Save Ctrl+S, Export [Save As Ctrl+S]), Edit (Undo Ctrl+Z, Hidden Ctrl+H)
class MenuTest : public testing::Test {
protected:
    // Each item's OnClick adds its caption to Clicks, so a test can check which items fired and in
    // what order. An empty shortcut text parses to scNone.
    TMenuItem* AddItem(TMenuItem* parent, const char* caption, const char* shortCut = "")
    {
        auto* item = new TMenuItem(&Owner);
        item->Caption = caption;
        item->ShortCut = TextToShortCut(shortCut);
        item->OnClick = [this](TObject* sender) { Clicks.push_back(static_cast<TMenuItem*>(sender)->Caption); };
        parent->Add(item);
        return item;
    }
    void SetUp() override
    {
        File = AddItem(Menu->Items, "&File");
        Save = AddItem(File, "&Save", "Ctrl+S");
        Export = AddItem(File, "&Export");
        SaveAs = AddItem(Export, "Save &As", "Ctrl+S");
        Edit = AddItem(Menu->Items, "&Edit");
        Hidden = AddItem(Edit, "Hidden", "Ctrl+H");
        Hidden->Visible = false;
        // Cleared last, so every test starts with no clicks whatever building the tree may have
        // done.
        Clicks.clear();
    }

    // Owner is declared before Menu because members are initialised in declaration order, and
    // Menu's initializer takes &Owner.
    TComponent Owner{nullptr};
    TMainMenu* Menu = new TMainMenu(&Owner);
    // These are set in SetUp; before it runs they hold nothing usable.
    TMenuItem *File, *Save, *Export, *SaveAs, *Edit, *Hidden;
    std::vector<String> Clicks;
};

// Save and Save As both carry Ctrl+S. Only Save, the first in menu order, fires, and Save As never
// appears in Clicks.
TEST_F(MenuTest, SharedShortcutGoesToTheFirstItemInMenuOrder)
{
    EXPECT_TRUE(Menu->IsShortCut(scCtrl | 'S'));
    // The parent's OnClick runs first, as opening its sub-menu would.
    EXPECT_EQ(Clicks, (std::vector<String>{"&File", "&Save"}));
}

// With Save gone, the search reaches Save As inside Export, and each parent on the path fires
// before it.
TEST_F(MenuTest, ShortcutReachesANestedItemOnceTheFirstIsGone)
{
    delete Save;
    EXPECT_EQ(File->Count(), 1);
    EXPECT_TRUE(Menu->IsShortCut(scCtrl | 'S'));
    EXPECT_EQ(Clicks, (std::vector<String>{"&File", "&Export", "Save &As"}));
}

// With Save disabled, IsShortCut is false even though Save As still has Ctrl+S. The first match in
// menu order decides and the key does not fall through. No parent fires either.
TEST_F(MenuTest, DisabledItemOrParentLetsTheKeyPass)
{
    Save->Enabled = false;
    EXPECT_FALSE(Menu->IsShortCut(scCtrl | 'S'));
    Save->Enabled = true;
    File->Enabled = false;
    EXPECT_FALSE(Menu->IsShortCut(scCtrl | 'S'));
    EXPECT_TRUE(Clicks.empty());
}

// Visible only hides an item; its shortcut still fires. A key that no item has returns false.
TEST_F(MenuTest, HiddenItemKeepsItsShortcutAndUnknownKeysPass)
{
    EXPECT_TRUE(Menu->IsShortCut(scCtrl | 'H'));
    EXPECT_FALSE(Menu->IsShortCut(scCtrl | 'Q'));
    EXPECT_EQ(Clicks, (std::vector<String>{"&Edit", "Hidden"}));
}

// The shortcut appears after a tab in the action's text, while the action's own Qt shortcut stays
// empty. That leaves IsShortCut as the one path that fires items.
TEST_F(MenuTest, ShortcutIsShownButNotRegisteredWithQt)
{
    QAction* action = Save->Qt().Action.get();
    EXPECT_EQ(action->text().toStdString(), "&Save\tCtrl+S");
    EXPECT_TRUE(action->shortcut().isEmpty());
}

// Setting Checked, Caption or Enabled from code never runs OnClick, but Checked is still mirrored
// onto the Qt action.
TEST_F(MenuTest, SetFromCodeAgainstClickAndUserPick)
{
    // Set from code: no OnClick.
    Save->Checked = true;
    Save->Caption = "Store";
    Save->Enabled = false;
    Save->Enabled = true;
    EXPECT_TRUE(Clicks.empty());
    EXPECT_TRUE(Save->Qt().Action->isChecked());

    // Click() fires and leaves Checked alone without AutoCheck.
    Save->Click();
    EXPECT_EQ(Clicks, std::vector<String>{"Store"});
    EXPECT_TRUE(Save->Checked);

    // The user's pick is a Click(); Qt's own toggle of the check mark is undone.
    Save->Qt().Action->trigger();
    EXPECT_EQ(Clicks.size(), 2u);
    EXPECT_TRUE(Save->Checked);
    EXPECT_TRUE(Save->Qt().Action->isChecked());

    // With AutoCheck on, the same pick flips Checked from true to false, and the action follows
    // it.
    Save->AutoCheck = true;
    Save->Qt().Action->trigger();
    EXPECT_FALSE(Save->Checked);
    EXPECT_FALSE(Save->Qt().Action->isChecked());
}

// a and b share a group index, while other is moved to group 1. Checking b unchecks a but leaves
// other checked, and none of this runs OnClick.
TEST_F(MenuTest, RadioItemsOfOneGroupCheckOneAtATime)
{
    TMenuItem* a = AddItem(Edit, "A");
    TMenuItem* b = AddItem(Edit, "B");
    TMenuItem* other = AddItem(Edit, "Other group");
    for (TMenuItem* item : {a, b, other})
        item->RadioItem = true;
    other->GroupIndex = 1;
    a->Checked = true;
    other->Checked = true;
    b->Checked = true;
    EXPECT_FALSE(a->Checked);
    EXPECT_TRUE(b->Checked);
    EXPECT_TRUE(other->Checked);
    EXPECT_TRUE(Clicks.empty());
}

// Inserting at 0 moves Save from index 0 to 1, and the Qt sub-menu's actions follow the same
// order. Find ignores case and the '&' mark, so "save" finds "&Save". Index 3 is past the end and
// throws EMenuError.
TEST_F(MenuTest, ItemsKeepMenuOrderInQtAndFreeTheirChildren)
{
    TMenuItem* first = new TMenuItem(&Owner);
    first->Caption = "First";
    File->Insert(0, first);
    EXPECT_EQ(File->Items[0], first);
    EXPECT_EQ(Save->MenuIndex(), 1);
    QList<QAction*> actions = File->Qt().Action->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], first->Qt().Action.get());
    EXPECT_EQ(File->Find("save"), Save);
    EXPECT_THROW(File->Items[3], EMenuError);

    const int components = Owner.ComponentCount();
    // Removing Export also frees its child, so the owner loses two components, not one.
    File->Delete(2); // Export and its child Save As
    EXPECT_EQ(Owner.ComponentCount(), components - 2);
    EXPECT_EQ(File->Count(), 2);
    // The menu bar still shows just File and Edit.
    EXPECT_EQ(MenuBarOf(Menu)->actions().size(), 2);
}

// Popup runs OnPopup once and leaves the menu open. It is hidden at the end so no pop-up stays up
// for later tests.
TEST(PopupMenu, PopupRaisesOnPopupAndOpens)
{
    TComponent owner(nullptr);
    auto* popup = new TPopupMenu(&owner);
    auto* item = new TMenuItem(&owner);
    item->Caption = "Open";
    popup->Items->Add(item);
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    popup->Popup(10, 10);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(popup->IsOpen());
    MenuOf(popup)->hide();
}

// The form hands its keys to the menus and its right clicks to the nearest pop-up menu.
class MenuFormTest : public MenuTest {
protected:
    // The form uses the fixture's main menu and holds a panel, with an edit inside the panel, so
    // events start two levels below the form.
    void SetUp() override
    {
        MenuTest::SetUp();
        Form = new TForm(&Owner);
        Form->Menu = Menu;
        Panel = new TPanel(Form);
        Panel->Parent = Form;
        Edit = new TEdit(Form);
        Edit->Parent = Panel;
        Form->Show();
    }

    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    // This TEdit hides the TMenuItem named Edit in MenuTest, which is why the base's item is
    // reached later as MenuTest::Edit.
    TEdit* Edit = nullptr;
};

// The key is sent to the edit, not the form, yet it still reaches the form's menu and clicks File,
// then Save.
TEST_F(MenuFormTest, KeyPressedInAChildGoesToTheFirstItemWithTheShortcut)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, "\x13");
    QApplication::sendEvent(WidgetOf(Edit), &press);
    EXPECT_EQ(Clicks, (std::vector<String>{"&File", "&Save"}));
}

// A key that neither the tool window's controls nor its own menu take goes to the main form's menu, as long as
// the main form can be used: not while it is disabled or a modal window is up.
TEST_F(MenuFormTest, KeyInAnotherWindowFallsBackToTheMainFormsMenu)
{
    // The main form is swapped in for this test and put back at the end.
    TCustomForm* mainBefore = Application->MainForm;
    Application->MainForm = Form;
    TForm tool(nullptr);
    auto* toolEdit = new TEdit(&tool);
    toolEdit->Parent = &tool;
    auto* toolMenu = new TMainMenu(&tool);
    // The tool's menu has its own Ctrl+H, like the hidden Ctrl+H in the main menu, so the Ctrl+H
    // case shows which menu is tried first.
    AddItem(AddItem(toolMenu->Items, "&Tool"), "Tool &Hide", "Ctrl+H");
    tool.Menu = toolMenu;
    tool.Show();
    QWidget modal;
    // Clicks is cleared before each key, so the result holds only the clicks of that one key.
    const auto press = [&](Qt::Key key) {
        Clicks.clear();
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(WidgetOf(toolEdit), &event);
        return Clicks;
    };
    EXPECT_EQ(press(Qt::Key_S), (std::vector<String>{"&File", "&Save"}));
    EXPECT_EQ(press(Qt::Key_H), (std::vector<String>{"&Tool", "Tool &Hide"})) << "the window's own menu first";
    Form->Enabled = false;
    EXPECT_TRUE(press(Qt::Key_S).empty()) << "main form disabled";
    Form->Enabled = true;
    // The modal widget is shown for one case only and hidden again before the last press.
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    EXPECT_TRUE(press(Qt::Key_S).empty()) << "a modal window is up";
    modal.hide();
    EXPECT_EQ(press(Qt::Key_S), (std::vector<String>{"&File", "&Save"}));
    Application->MainForm = mainBefore;
}

// The menu-bar keys open the form's menu, and from a window without a menu of its own the main form's: never
// typed into the edit that has the focus. A caption without an access key opens by its first letter.
TEST_F(MenuFormTest, MenuBarKeysOpenTheMenuNeverTypeIntoTheEdit)
{
    TCustomForm* mainBefore = Application->MainForm;
    Application->MainForm = Form;
    // "Tools" has no '&', so Alt+T is expected to open it by its first letter.
    TMenuItem* tools = AddItem(Menu->Items, "Tools");
    AddItem(tools, "Settings");
    TForm tool(nullptr);
    auto* toolEdit = new TEdit(&tool);
    toolEdit->Parent = &tool;
    // The edit holds text so the test can prove that no key typed into it.
    toolEdit->Text = "0.45";
    tool.Show();
    struct Case {
        TEdit* Into;
        Qt::Key Key;
        Qt::KeyboardModifiers Held;
        TMenuItem* Opened;
    };
    const Case cases[] = {
        {toolEdit, Qt::Key_F, Qt::AltModifier, File},
        {toolEdit, Qt::Key_T, Qt::AltModifier, tools},
        {toolEdit, Qt::Key_E, Qt::AltModifier, MenuTest::Edit},
        {toolEdit, Qt::Key_F10, Qt::NoModifier, File},
        {Edit, Qt::Key_T, Qt::AltModifier, tools},
        {Edit, Qt::Key_F10, Qt::NoModifier, File},
    };
    for (const Case& c : cases) {
        const String before = c.Into->Text;
        // As an X keyboard gives it: Alt+F types "f".
        const QString text = c.Key == Qt::Key_F10 ? QString() : QString(QChar(c.Key).toLower());
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Held, text);
        QApplication::sendEvent(WidgetOf(c.Into), &press);
        // The item's sub-menu is reached through Children; a null cast fails the case before
        // isVisible is called.
        auto* menu = qobject_cast<QMenu*>(c.Opened->Qt().Children.data());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible()) << c.Opened->Caption.Get() << " from " << (c.Into == toolEdit ? "tool" : "main");
        EXPECT_EQ(c.Into->Text, before);
        menu->hide();
    }
    // Alt with a letter that opens no menu is left to the window.
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, "q");
    QApplication::sendEvent(WidgetOf(toolEdit), &unknown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Application->MainForm = mainBefore;
}

// The edit has no pop-up menu, so the right click opens the panel's. PopupComponent names the
// panel that owns the menu, not the edit that was clicked.
TEST_F(MenuFormTest, RightClickOnAChildWithoutPopupOpensTheNearestParentsMenu)
{
    auto* formPopup = new TPopupMenu(&Owner);
    auto* panelPopup = new TPopupMenu(&Owner);
    AddItem(formPopup->Items, "Form item");
    AddItem(panelPopup->Items, "Panel item");
    Form->PopupMenu = formPopup;
    Panel->PopupMenu = panelPopup;
    std::vector<TPopupMenu*> opened;
    formPopup->OnPopup = [&](TObject*) { opened.push_back(formPopup); };
    panelPopup->OnPopup = [&](TObject*) { opened.push_back(panelPopup); };

    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(10, 10));
    QApplication::sendEvent(WidgetOf(Edit), &click);
    EXPECT_EQ(opened, std::vector<TPopupMenu*>{panelPopup});
    EXPECT_EQ(panelPopup->PopupComponent, Panel);
    MenuOf(panelPopup)->hide();

    // With the panel's menu removed, the same click goes on up to the form's.
    Panel->PopupMenu = nullptr;
    QApplication::sendEvent(WidgetOf(Edit), &click);
    EXPECT_EQ(opened, (std::vector<TPopupMenu*>{panelPopup, formPopup}));
    MenuOf(formPopup)->hide();
}

} // namespace

namespace {

// An item captioned "-" is a separator line, thinner than an item, in a pop-up menu and a main menu's menu.
TEST(MenuSeparators, DrawnAsLines)
{
    TForm form(nullptr);
    auto* popup = new TPopupMenu(&form);
    auto* bar = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->Caption = "&File";
    bar->Items->Add(file);
    for (TMenuItem* parent : {popup->Items, file}) {
        for (const char* caption : {"Open", "-", "Exit"}) {
            auto* item = new TMenuItem(&form);
            item->Caption = caption;
            parent->Add(item);
        }
    }
    form.Menu = bar;
    form.Show();
    // Both menus are checked under every style, and the style is set again before each menu pops
    // up.
    for (const String& style : TStyleManager::StyleNames())
    for (QMenu* menu : {MenuOf(popup), file->Qt().Action->menu()}) {
        SCOPED_TRACE(style);
        TStyleManager::TrySetStyle(style);
        menu->popup(QPoint(10, 10));
        // Events are processed so the menu is laid out before actionGeometry is read.
        QApplication::processEvents();
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_EQ(actions[1]->text(), "") << "a style draws a separator's text beside the line";
        EXPECT_LT(menu->actionGeometry(actions[1]).height(), menu->actionGeometry(actions[0]).height());
        menu->hide();
    }
}

} // namespace
