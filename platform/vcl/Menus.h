#pragma once
// Menus: TMenuItem, the main menu of a form and pop-up menus.
//
// An item's Caption may mark its access key with '&' ("&File"); "-" makes a separator. Children are reached as
// `Item->Items[i]` and counted by `Item->Count()`; a menu's items hang below its root item `Menu->Items`.
// Items are components: their owner frees them, and an item freed leaves its parent item; a parent item frees
// its children with itself.
//
// | set from code / done                  | effect                                                     |
// |---------------------------------------|------------------------------------------------------------|
// | Checked, Enabled, Visible, Caption    | shown at once; no OnClick                                  |
// | Checked true on a RadioItem           | unchecks the RadioItems of the same GroupIndex among its   |
// |                                       | siblings; no OnClick                                       |
// | Click()                               | AutoCheck items toggle Checked (RadioItems check), then    |
// |                                       | OnClick                                                    |
// | the user picks the item               | as Click()                                                 |
// | a sub-menu opens                      | the parent item's OnClick (to update its children)         |
// | the shortcut key (TMenu::IsShortCut)  | the FIRST item in menu order with that shortcut gets it,   |
// |                                       | hidden items included; a disabled one lets the key pass    |
//
// Shortcuts are shown in the menu but not registered with Qt, which would give a key that two items share to
// neither of them; the form hands its keys to IsShortCut instead.
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Property.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/SysUtils.h"

// A menu item index out of range.
class EMenuError : public Exception { using Exception::Exception; };

class TMenuItem;
// The Qt side of an item (MenusQt.h).
struct TMenuItemQt;

// `Item->Items[i]`: the children of an item.
class TMenuItemList {
public:
    explicit TMenuItemList(const TMenuItem* item) : FItem(item) {}
    TMenuItem* operator[](int index) const;

private:
    const TMenuItem* FItem;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    Property<String> Caption{"", [this] { Update(); }};
    Property<TShortCut> ShortCut{scNone, [this] { Update(); }};
    Property<bool> Checked{false, [this] { CheckedChanged(); }};
    Property<bool> RadioItem{false, [this] { Update(); }};
    Property<bool> AutoCheck{false};
    Property<int> GroupIndex{0};
    Property<bool> Enabled{true, [this] { Update(); }};
    Property<bool> Visible{true, [this] { Update(); }};
    Property<String> Hint{""};
    TNotifyEvent OnClick;

    const TMenuItemList Items{this};
    int Count() const;
    TMenuItem* Parent() const { return FParent; }
    // Position among the parent's children; -1 without a parent.
    int MenuIndex() const;
    int IndexOf(const TMenuItem* item) const;

    // Adds `item` at the end (it leaves its former parent first).
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the child out of the list without freeing it.
    void Remove(TMenuItem* item);
    // Frees the child at `index`.
    void Delete(int index);
    // Frees every child.
    void Clear();
    // The child whose caption equals `caption` ignoring '&' and ASCII case; null when none.
    TMenuItem* Find(const String& caption) const;
    bool IsLine() const { return Caption == "-"; }

    virtual void Click();

    // The first item of this subtree, in menu order, whose shortcut is `shortCut`; null when none.
    TMenuItem* FindShortCut(TShortCut shortCut);

    TMenuItemQt& Qt() const { return *FQt; }

private:
    void Update();
    void CheckedChanged();
    void ChildrenChanged();

    std::unique_ptr<TMenuItemQt> FQt;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    friend class TMenuItemList;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);

    TMenuItem* const Items;

    // Clicks the first item in menu order with this shortcut when it and its parents are enabled, after the
    // OnClick of its parents (from the top), as opening their sub-menus would. True when it clicked.
    bool IsShortCut(TShortCut shortCut);
};

// The menu bar of a form; the form shows it once it is the form's Menu.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    // The menu-bar keys: F10 or Alt alone opens the first menu, Alt with a letter the menu of that access key;
    // true when a menu opened.
    bool MenuKey(WORD key, TShiftState shift);
};

// The item of `items` that Alt with the letter `key` opens: the first whose access key ('&') it is, else the
// first whose caption starts with it; null for none.
TMenuItem* AccessKeyItem(const std::vector<TMenuItem*>& items, WORD key);

enum TPopupAlignment { paLeft, paRight, paCenter };

// A menu shown at a point: by a right click on a control whose PopupMenu it is (or on a child of that control
// without a pop-up menu of its own), or by Popup().
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);

    Property<bool> AutoPopup{true};
    Property<TPopupAlignment> Alignment{paLeft};
    // The component the menu was last opened for.
    TComponent* PopupComponent = nullptr;
    // Raised before the menu opens.
    TNotifyEvent OnPopup;

    // Opens the menu with its top-left at (X, Y) in screen coordinates, after OnPopup. Does not wait.
    virtual void Popup(int X, int Y);
    // True while the menu is open.
    bool IsOpen() const;
};

// The shortcut of a key with Shift, Ctrl and Alt as in `shift` (other members of the set play no part):
// `ShortCut('S', TShiftState() << ssCtrl)`.
TShortCut ShortCut(WORD Key, TShiftState Shift);
