#pragma once
// TControl, TWinControl and TCustomControl: the base of every control and form.
//
// A control is a facade over one Qt widget. The facade owns its property values (Property.h); its change
// hooks push them to the widget, which is created when it is first needed (setting Parent, showing, painting).
// Writers of standard controls derive from TWinControl, create their widget in CreateWidget through
// platform/vcl/ControlsQt.h, and raise their events with RaiseEvent (HandlerGuard.h).
//
// Layout: a control sits at Left/Top/Width/Height in its parent's client area. Aligned children are laid
// out by their parent in the class library's order: alTop controls from the top down (in order of Top),
// then alBottom from the bottom up, alLeft from the left, alRight from the right, and alClient fills what
// remains. A control just aligned goes before a sibling at the same place. Invisible children take no space.
//
// Mouse: MouseDown, MouseMove and MouseUp reach the control under the mouse. A double click gives
// MouseDown, MouseUp, DblClick, MouseDown (with ssDouble), MouseUp. Click follows a left press and release
// inside the control, not the second press of a double click. A vertical wheel arrives in steps of 120
// (positive away from the user) at DoMouseWheel of the control under the mouse, then of its parents until one
// handles it; the horizontal wheel is ignored. A right click shows the PopupMenu of the control or of its
// nearest parent that has one. A control that cannot be used (it or a parent disabled) keeps its own Enabled
// but gets no mouse and draws its texts closed, also those in a colour of its own.
//
// Keys: the focused control gets KeyDown, KeyPress and KeyUp with Windows virtual-key codes (Keys.h);
// a form with KeyPreview sees each key first, and before that the pop-up menus of the control and its
// parents and the form's main menu may take it as a shortcut. Setting Key to 0 in a handler swallows the key
// (KeyPress: only 0 is understood; another character does not replace the typed one).
//
// | set from code                          | fires                                                     |
// |----------------------------------------|-----------------------------------------------------------|
// | Left, Top (position only)              | nothing                                                   |
// | Width, Height, SetBounds, BoundsRect,  | OnResize, when the size changed; aligned siblings and     |
// | ClientWidth, ClientHeight              | children are laid out again                               |
// | Align, Visible of an aligned control   | layout of the parent (OnResize of the controls it resizes)|
// | Visible, Enabled, Color, Font, Hint,   | nothing                                                   |
// | Cursor, PopupMenu, Parent              |                                                           |
// | Click()                                | OnClick                                                   |
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Property.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/UITypes.h"

class TWinControl;
class TPopupMenu;
struct TControlQt;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MousePos is in screen coordinates; set Handled to stop the wheel reaching the parents.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    Property<TWinControl*> Parent{nullptr, [this] { ParentChanged(); }};
    Property<int> Left{0, [this] { BoundsChanged(false); }};
    Property<int> Top{0, [this] { BoundsChanged(false); }};
    Property<int> Width{0, [this] { BoundsChanged(true); }};
    Property<int> Height{0, [this] { BoundsChanged(true); }};
    ComputedProperty<TRect> BoundsRect{
        [this] { return TRect(Left, Top, Left + Width, Top + Height); },
        [this](const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }};
    ComputedProperty<int> ClientWidth{[this] { return ClientRect().Width(); },
                                      [this](int w) { SetClientSize(w, ClientHeight); }};
    ComputedProperty<int> ClientHeight{[this] { return ClientRect().Height(); },
                                       [this](int h) { SetClientSize(ClientWidth, h); }};
    Property<TAlign> Align{alNone, [this] { RequestParentAlign(); }};
    Property<bool> Visible{true, [this] { VisibleChanged(); }};
    Property<bool> Enabled{true, [this] { EnabledChanged(); }};
    // System colours (negative) leave the widget in the style's colours.
    Property<TColor> Color{clBtnFace, [this] { ColorChanged(); }};
    // Until it is changed the widget shows its parent's font, as with the class library's ParentFont.
    TFont* const Font;
    Property<String> Hint{"", [this] { HintChanged(); }};
    Property<bool> ShowHint{false, [this] { HintChanged(); }};
    Property<TPopupMenu*> PopupMenu{nullptr};
    Property<TCursor> Cursor{crDefault, [this] { CursorChanged(); }};

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    // Asks for a repaint at the next turn of the message loop.
    void Invalidate();
    // Repaints now.
    void Repaint();
    virtual void Refresh() { Repaint(); }
    // Carries out pending repaints now.
    virtual void Update();
    void BringToFront();
    void SendToBack();
    // Whether the control is on screen: it, its parents and its window are shown.
    bool Showing() const;
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;
    // Raises OnClick.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;

protected:
    // Creates the widget through SetWidget (ControlsQt.h); the base makes a plain widget.
    virtual void CreateWidget();
    // The widget side: true once CreateWidget ran.
    bool WidgetCreated() const;
    // Makes the widget exist (and so the widgets of the parents).
    void WidgetNeeded();

    virtual void Resize();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // One wheel step of +-120; true when handled. Raises OnMouseWheel.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);

    // Change hooks: each pushes its property to the widget; overrides call the base.
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void HintChanged();
    virtual void CursorChanged();
    // Parent, size, position and visibility reach the widget; forms place a window instead.
    virtual void PlaceWidget();
    // Sets the size of the client area; the base has no borders.
    virtual void SetClientSize(int AWidth, int AHeight);
    // Stores bounds that the widget already has (the user resized a window): the back image follows,
    // the children are laid out again and OnResize is raised when the size changed.
    void ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Whether a left press and release raise Click; controls whose widget clicks itself turn it off.
    bool ClickOnMouseUp = true;

private:
    friend struct TControlQt;
    friend class TWinControl;
    void ParentChanged();
    void BoundsChanged(bool sizeMayChange);
    void RequestParentAlign();

    std::unique_ptr<TControlQt> FQt;
    TFont FFont;
    bool FFontSet = false;
    TWinControl* FLinkedParent = nullptr; // the parent whose child list holds this control
    int FLastWidth = 0;
    int FLastHeight = 0;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    // Frees the child controls first, as the class library does, whoever owns them.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    bool ContainsControl(const TControl* control) const;

    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    // Lays out the aligned children in the client area.
    void Realign() { AlignControls(nullptr); }

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // Raise OnKeyDown, OnKeyPress, OnKeyUp.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(wchar_t& Key);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    // Narrows the area that aligned children share (a group box keeps its frame and caption free).
    virtual void AdjustClientRect(TRect& rect) const { (void)rect; }

private:
    friend class TControl;
    friend struct TControlQt;
    // Lays out the aligned children; `changed` (whose alignment, size or visibility just changed) goes
    // before the siblings it ties with, as in the class library.
    void AlignControls(TControl* changed);
    std::vector<TControl*> FControls;
    bool FAligning = false;
};

// A control that paints itself. Canvas is a persistent image of the client size: drawing on it outside
// Paint is kept and reaches the screen at the next paint, which first runs Paint and then copies the image.
// New and grown areas of the image take the control's colour.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas* const Canvas;

protected:
    void CreateWidget() override;
    // Draws the control on Canvas; the base does nothing.
    virtual void Paint();

private:
    friend struct TControlQt;
    TCanvas* MakeCanvas();
};
