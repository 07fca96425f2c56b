#pragma once
// Forms, the application object and the screen.
//
// A form is a top-level window. Its Left/Top are its position on the screen and Width/Height the size of the
// window without the window manager's frame; the client area lies below the menu bar. Like every custom
// control a form has a persistent Canvas; Paint raises OnPaint.
//
// | set from code / done                 | fires                                                      |
// |--------------------------------------|------------------------------------------------------------|
// | Show(), Visible = true (was hidden)  | OnCreate (if not yet), OnShow, then the window appears      |
// | Hide(), Visible = false (was shown)  | OnHide                                                     |
// | Visible to the value it has          | nothing                                                    |
// | restore from minimised               | nothing (no OnShow)                                        |
// | Close() / the window's close button  | OnCloseQuery (CanClose false stops), OnClose (Action       |
// |                                      | caHide hides, caFree frees later, caMinimize minimises,    |
// |                                      | caNone keeps it); closing the main form ends the program   |
// | Close() while modal                  | ModalResult = mrCancel                                     |
// | ModalResult = x (x != 0) while modal | OnCloseQuery, OnClose; ShowModal returns x unless refused  |
// | Width, Height, ClientWidth/Height    | OnResize (also when the user resizes the window)           |
// | WindowState, BorderStyle, FormStyle, | nothing                                                    |
// | Caption, Position, Menu              |                                                            |
// | window activated / deactivated       | OnActivate / OnDeactivate                                  |
// | delete, Release(), caFree, Run ends  | OnDestroy, while the whole form still lives                |
//
// ShowModal goes through the answerer (Answerer.h): in tests the form is shown (OnShow), the script answers
// (a responder may work the form first), and the answer becomes ModalResult.
#include <new>
#include <optional>

#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

class TMainMenu;
class TBitmap;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The least size the user or a placement may give a sizeable form: a Height of 0 leaves it to the controls.
struct TSizeConstraints {
    int MinHeight = 0; // as the form's Height counts it: the frame left out
    bool operator==(const TSizeConstraints&) const = default;
};

class TCustomForm : public TCustomControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    // Raises OnDestroy before any part of the form is destroyed, however the form is freed.
    void operator delete(TCustomForm* form, std::destroying_delete_t);

    Property<String> Caption{"", [this] { CaptionChanged(); }};
    Property<TFormBorderStyle> BorderStyle{bsSizeable, [this] { WindowFlagsChanged(); }};
    Property<TBorderIcons> BorderIcons{TBorderIcons() << biSystemMenu << biMinimize << biMaximize,
                                       [this] { WindowFlagsChanged(); }};
    Property<TFormStyle> FormStyle{fsNormal, [this] { WindowFlagsChanged(); }};
    Property<TWindowState> WindowState{wsNormal, [this] { WindowStateChanged(); }};
    // poDefault and poDefaultPosOnly: at its first showing the form goes clear of the main window's bars
    // (ClearPlacement.h); the other positions centre it at every showing.
    Property<TPosition> Position{poDesigned};
    // A form whose controls grow with it (a memo) sets the height they still work at: a window opening over
    // others is cut down to it, not to its controls' present extent, to keep their title bars in sight.
    Property<TSizeConstraints> Constraints{{}, [this] { PlaceWidget(); }};
    // False for an on-screen keyboard: the window shows without activation and a click on it leaves the
    // keyboard focus in the window it types into.
    Property<bool> TakesFocus{true, [this] { WindowFlagsChanged(); }};
    // The form's OnKeyDown, OnKeyPress and OnKeyUp see every key before the focused control.
    Property<bool> KeyPreview{false};
    Property<TMainMenu*> Menu{nullptr, [this] { MenuChanged(); }};
    Property<TModalResult> ModalResult{mrNone, [this] { ModalResultChanged(); }};
    // The help topic of the form, which the program's help system receives with a help request.
    Property<int> HelpContext{0};

    void Show();
    void Hide() { Visible = false; }
    void Close();
    // Shows the form modally and returns its ModalResult.
    TModalResult ShowModal();
    // Frees the form once the handler that called this has returned.
    void Release();
    // Raises OnCloseQuery; false when the form must stay (or the handler failed).
    bool CloseQuery();
    bool Active() const;
    bool Modal() const { return FModal; }
    // Whether the form has been on the screen in this run: one never shown has no place of its own to keep.
    bool WasShown() const { return FWasShown; }
    // The window as it looks now (menu bar and controls), drawn into a new bitmap that the caller owns.
    TBitmap* GetFormImage();

    // On the main form: the parts of it (desktop pixels) that a window opening clear of its bars also keeps
    // clear of, what the user must go on seeing under the other windows (the vessel on the map).
    std::function<std::vector<TRect>()> KeepClear;
    // On the main form: the frame (desktop pixels) a hidden window opens in when it shows, for one that goes
    // back to a place kept from an earlier run; none for the others. A window opening clear of the main
    // window's bars keeps clear of these too, where the screen has room.
    std::function<std::optional<TRect>(const TCustomForm&)> StoredFrameOf;
    // The fields (desktop pixels) the user must fill first in this window: a window placed by the program
    // never covers them while it is shown, where any place on the screen leaves them in sight.
    std::function<std::vector<TRect>()> FirstFields;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Raises OnCreate once: CreateForm does it after the constructor, else the first showing.
    void DoCreate();
    TRect ClientRect() const override;
    // The window with the window manager's frame, on the desktop (its Left and Top are the form's). Until
    // the window manager has framed the window (hidden, or just shown), its bounds grown by FrameExtent.
    TRect FrameRect() const;
    // How much wider and taller the window manager's frame makes the window: this form's once framed, else
    // a frame at least as wide as any framed so far (a window not yet framed has none to measure); none for
    // a borderless form.
    TPoint FrameExtent() const;

protected:
    void CreateWidget() override;
    void Paint() override;
    void PlaceWidget() override;
    void VisibleChanged() override;

private:
    friend class TFormWindow;
    friend class TApplication;
    // The stay-on-top forms take the application's top-most state (TApplication::NormalizeTopMosts).
    static void TopMostsChanged();
    void SyncTopMost();
    void CaptionChanged();
    void WindowFlagsChanged();
    void WindowStateChanged();
    void MenuChanged();
    void ModalResultChanged();
    void PlaceOnShow();
    void PlaceClearOfMainForm();
    // Cuts a window larger than the work area down to it; its controls scroll where they do not fit.
    void FitWorkArea();
    bool AwaitsMainFrame() const;
    bool FixedBorder() const;
    void LayOutWindow();
    void DoClose(TCloseAction& action);
    // Asks OnCloseQuery and OnClose while modal; false (and ModalResult back to 0) when the form stays.
    bool CloseModal();
    int MenuHeight() const;

    bool FCreated = false;
    bool FDestroyed = false;
    bool FModal = false;
    bool FDefaultPlaced = false;
    bool FWasShown = false;
    // The window that had the focus when the user opened this one: it takes the focus back at the close.
    TCustomForm* FOpener = nullptr;
    // The client size the controls keep in a window cut down to the screen: none until one is (0, 0).
    TPoint FLeastClient;
    class QEventLoop* FModalLoop = nullptr;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner);
};

// The form that holds a control, or null.
TCustomForm* GetParentForm(const TControl* control);

// Whether `Bounds` (a place for the form as its Left, Top, Width and Height) puts the form's whole frame on a
// monitor's work area, clear of the main window's menu, tool bars and status bar: a stored place that the form
// may go back to.
bool PlaceIsClear(const TCustomForm& form, const TRect& Bounds);

// The width a window's title bar needs to show `caption` whole: the text in the bold title font beside the
// window's icon and the minimise, maximise and close buttons, which a window manager draws on every kind of
// window whatever the window asks for (openbox on a dialog, a tool window and a message box as on a main window).
int TitleBarWidth(const String& caption);
// The same for a form; none for a form without a border.
int TitleBarWidth(const TCustomForm& form);

// One monitor of the desktop.
class TMonitor {
public:
    int MonitorNum = 0;
    bool Primary = false;
    TRect BoundsRect;
    TRect WorkAreaRect; // without task bars and docks
    int Left() const { return BoundsRect.Left; }
    int Top() const { return BoundsRect.Top; }
    int Width() const { return BoundsRect.Width(); }
    int Height() const { return BoundsRect.Height(); }
};

// The desktop and the application-wide mouse cursor: `Screen->Cursor = crHourGlass` shows it over every
// window until `Screen->Cursor = crDefault`.
class TScreen : public TComponent {
public:
    TScreen();
    Property<TCursor> Cursor{crDefault, [this] { CursorChanged(); }};
    ComputedProperty<int> Width{[this] { return PrimaryMonitor().BoundsRect.Width(); }, [](int) {}};
    ComputedProperty<int> Height{[this] { return PrimaryMonitor().BoundsRect.Height(); }, [](int) {}};
    int MonitorCount() const;
    // Monitors(i), read afresh at each call.
    TMonitor Monitors(int index) const;
    TMonitor PrimaryMonitor() const;
    // The work area of the primary monitor.
    TRect WorkAreaRect() const;
    int FormCount() const;
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const;

private:
    void CursorChanged();
};

extern TScreen* Screen;

// The mouse pointer: `Mouse->CursorPos` is its position in screen coordinates; writing it moves the pointer.
class TMouse {
public:
    ComputedProperty<TPoint> CursorPos{[] { return GetPos(); }, [](const TPoint& p) { SetPos(p); }};

private:
    static TPoint GetPos();
    static void SetPos(const TPoint& point);
};

extern TMouse* Mouse;
