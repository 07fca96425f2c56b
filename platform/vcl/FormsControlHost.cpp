// The forms' and menus' side of what a control's keys and mouse ask of them.
#include <QApplication>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlHost.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/Menus.h"

namespace {

// The menu-bar keys (F10, Alt alone, Alt with a letter) of a form's own menu: its main menu's bar, or a tool bar
// that shows its main menu. False for a form without a menu.
bool OwnMenuKey(TCustomForm* form, WORD key, TShiftState shift, bool& hasMenu)
{
    hasMenu = form->Menu;
    if (form->Menu)
        return form->Menu->MenuKey(key, shift);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        if (auto* bar = dynamic_cast<TToolBar*>(form->Components(i)); bar && bar->Menu) {
            hasMenu = true;
            if (bar->MenuKey(key, shift))
                return true;
        }
    }
    return false;
}

class TFormsControlHost final : public TControlHost {
public:
    TWinControl* FormOf(TWinControl* control) override { return GetParentForm(control); }

    bool PreviewsKeys(TWinControl* form) override { return static_cast<TCustomForm*>(form)->KeyPreview; }

    bool MenuShortCut(TWinControl* control, TShortCut shortCut) override
    {
        for (TControl* c = control; c; c = c->Parent) {
            if (c->PopupMenu && c->PopupMenu->IsShortCut(shortCut))
                return true;
        }
        TCustomForm* form = GetParentForm(control);
        if (form && form->Menu && form->Menu->IsShortCut(shortCut))
            return true;
        TCustomForm* main = Application->MainForm;
        return main && main != form && main->Menu && main->Enabled && !QApplication::activeModalWidget() &&
               main->Menu->IsShortCut(shortCut);
    }

    bool PageKey(TWinControl* control, WORD key, TShiftState shift) override
    {
        for (TControl* c = control; c; c = c->Parent) {
            if (auto* pages = dynamic_cast<TPageControl*>(c))
                return pages->UserPageKey(key, shift);
        }
        return false;
    }

    // A window without a menu of its own (a tool window) passes the keys to the main form's, the program's
    // menu, but for a modal one: never typed into the edit that has the focus.
    bool MenuBarKey(TWinControl* window, WORD key, TShiftState shift) override
    {
        auto* form = static_cast<TCustomForm*>(window);
        if (!form)
            return false;
        bool hasMenu = false;
        const bool opened = OwnMenuKey(form, key, shift, hasMenu);
        if (hasMenu)
            return opened;
        TCustomForm* main = Application->MainForm;
        if (!main || main == form || form->Modal() || !main->Visible || !main->Enabled ||
            QApplication::activeModalWidget())
            return false;
        return OwnMenuKey(main, key, shift, hasMenu);
    }

    bool PopupMenuAt(TControl* control, int screenX, int screenY) override
    {
        for (TControl* c = control; c; c = c->Parent) {
            if (c->PopupMenu && c->PopupMenu->AutoPopup) {
                TPopupMenu* menu = c->PopupMenu;
                menu->PopupComponent = c;
                RunGuarded(menu, [&] { menu->Popup(screenX, screenY); });
                return true;
            }
        }
        return false;
    }
};

} // namespace

TControlHost& ControlHost()
{
    static TFormsControlHost host;
    return host;
}
