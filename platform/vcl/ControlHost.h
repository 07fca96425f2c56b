#pragma once
// Private to the platform layer: what a control's keys and mouse ask of the forms and menus above the controls.
// The forms' side implements it (FormsControlHost.cpp); a control reaches it through ControlHost() and so needs
// neither the forms' nor the menus' headers.
#include "platform/vcl/Keys.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/UITypes.h"

class TControl;
class TWinControl;

class TControlHost {
public:
    // The form that holds the control, or null.
    virtual TWinControl* FormOf(TWinControl* control) = 0;
    // Whether the form sees every key before the focused control.
    virtual bool PreviewsKeys(TWinControl* form) = 0;
    // A menu's shortcut took the key: the pop-up menus of the control and its parents, the form's main menu,
    // then the main form's, so that its commands work from every window of the program but a modal one.
    virtual bool MenuShortCut(TWinControl* control, TShortCut shortCut) = 0;
    // The innermost page control around the control took the key (Ctrl+Tab and its kin).
    virtual bool PageKey(TWinControl* control, WORD key, TShiftState shift) = 0;
    // The menu bar took the key (F10, Alt alone, Alt with a letter): the form's own, else the main form's.
    virtual bool MenuBarKey(TWinControl* form, WORD key, TShiftState shift) = 0;
    // The pop-up menu of the control or of its nearest parent that has one opened at `screen`.
    virtual bool PopupMenuAt(TControl* control, int screenX, int screenY) = 0;

protected:
    ~TControlHost() = default;
};

TControlHost& ControlHost();
