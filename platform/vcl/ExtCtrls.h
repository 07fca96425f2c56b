#pragma once
// Panels, splitters, colour boxes and the tray icon.
//
// | set from code / done                       | fires                                               |
// |--------------------------------------------|-----------------------------------------------------|
// | TPanel::Caption, BevelOuter, BevelInner    | nothing (repaints)                                  |
// | TSplitter dragged by the user              | the neighbour it sits against is resized, then      |
// |                                            | OnMoved                                             |
// | TColorBox::Selected                        | nothing                                             |
// | TPaintBox repainted (Invalidate, Repaint)  | OnPaint, which draws on Canvas                      |
// | the user picks a colour in a TColorBox     | OnSelect, then OnChange                             |
// | TTrayIcon::Visible true without a tray     | nothing is shown; Available() says so               |
#include <memory>
#include <optional>

#include "platform/vcl/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A raised area with a centred caption that holds other controls.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);

    Property<String> Caption{"", [this] { Invalidate(); }};
    Property<TBevelCut> BevelOuter{bvRaised, [this] { Invalidate(); }};
    Property<TBevelCut> BevelInner{bvNone, [this] { Invalidate(); }};
    Property<int> BevelWidth{1, [this] { Invalidate(); }};
    Property<TAlignment> Alignment{taCenter, [this] { Invalidate(); }};
    Property<bool> ShowCaption{true, [this] { Invalidate(); }};

protected:
    // A panel holds controls and takes no focus itself, as in the class library: Tab passes over it.
    void CreateWidget() override;
    void Paint() override;
};

// An area its owner draws in OnPaint, on Canvas.
class TPaintBox : public TCustomControl {
public:
    explicit TPaintBox(TComponent* AOwner);

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

// A bar the user drags to resize the control it sits against (the one before it in its Align direction).
class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TComponent* AOwner);

    Property<int> MinSize{30};
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The aligned sibling the splitter resizes; null when there is none.
    TControl* FindNeighbour() const;
    TControl* FNeighbour = nullptr;
    TPoint FDownAt;     // screen position of the press
    int FStartSize = 0; // the neighbour's size at the press
};

// A drop-down list of the standard colours; a colour not in the list is added as "Custom".
class TColorBox : public TWinControl {
public:
    explicit TColorBox(TComponent* AOwner);

    Property<TColor> Selected{clBlack, [this] { Push(); }};
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

    int ColorCount() const;
    TColor Colors(int index) const;
    String ColorNames(int index) const;

protected:
    void CreateWidget() override;

private:
    void Push();
    void UserChose(int index);
};

class TPopupMenu;

enum TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };

// An icon in the system tray. The tray may be missing (many Linux desktops have none): callers ask
// Available() before they hide their only window to the tray. PopupMenu opens on a right click.
class TTrayIcon : public TComponent {
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    Property<bool> Visible{false, [this] { Push(); }};
    Property<String> Hint{"", [this] { Push(); }};
    Property<TPopupMenu*> PopupMenu{nullptr, [this] { Push(); }};
    Property<String> BalloonTitle{""};
    Property<String> BalloonHint{""};
    Property<TBalloonFlags> BalloonFlags{bfNone};
    // Milliseconds.
    Property<int> BalloonTimeout{10000};
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // True when the desktop has a system tray to show the icon in.
    static bool Available();
    // Tests stand in a tray, or take it away: Available() then answers `available`; nullopt asks the desktop
    // again.
    static void SetAvailableForTesting(std::optional<bool> available);
    void ShowBalloonHint();

private:
    struct TTrayIconQt;
    void Push();
    std::unique_ptr<TTrayIconQt> FQt;
};
