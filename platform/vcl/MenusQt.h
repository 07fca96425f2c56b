#pragma once
// Private to the platform layer: the Qt side of the menus. A form puts its main menu's bar in place with
// MenuBarOf; a control opens its pop-up menu through TPopupMenu::Popup.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <memory>

class TMainMenu;
class TPopupMenu;

struct TMenuItemQt {
    // What shows the item in its parent's menu. The item owns it.
    std::unique_ptr<QAction> Action = std::make_unique<QAction>();
    // What shows the item's children: a QMenu made with the first child, or the bar of a main menu. The item
    // owns it; a form that took the bar as its child may have freed it already.
    QPointer<QWidget> Children;
};

// The menu bar that shows a main menu.
QMenuBar* MenuBarOf(TMainMenu* menu);
// The Qt menu that shows a pop-up menu.
QMenu* MenuOf(TPopupMenu* menu);
