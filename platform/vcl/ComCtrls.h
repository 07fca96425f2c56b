#pragma once
// The common controls: page controls with tab sheets, status bars, tool bars, up-down buttons and progress
// bars.
//
// | set from code / done                           | fires                                              |
// |------------------------------------------------|----------------------------------------------------|
// | TPageControl::ActivePage, ActivePageIndex      | the new page's OnShow, then the old page's OnHide; |
// |                                                | no OnChange                                        |
// | the user clicks a tab                          | OnChanging (may refuse), the pages' OnShow and     |
// |                                                | OnHide, then OnChange                              |
// | TStatusPanel::Text, Width; SimpleText          | nothing (repaints)                                 |
// | TUpDown::Position                              | nothing of its own; the associated edit's text     |
// |                                                | changes (and so raises the edit's OnChange)        |
// | the user clicks an arrow of a TUpDown          | OnChanging (may refuse), Position moves by         |
// |                                                | Increment within Min..Max, then OnClick            |
// | TProgressBar::Position, StepIt, StepBy         | nothing                                            |
// | TToolButton::Down; Click()                     | as TSpeedButton                                    |
#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

class TPageControl;

// One page of a page control; it fills the page control's client area while it is the active page.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    Property<String> Caption{"", [this] { PushTab(); }};
    Property<TPageControl*> PageControl{nullptr, [this] { PageControlChanged(); }};
    Property<bool> TabVisible{true, [this] { PushTab(); }};
    Property<int> ImageIndex{-1};
    // Raised when the page becomes the visible page of its page control, and when it stops being it.
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    // Position among the pages; setting it moves the page and its tab.
    ComputedProperty<int> PageIndex{[this] { return GetPageIndex(); }, [this](int i) { SetPageIndex(i); }};

protected:
    void VisibleChanged() override;

private:
    friend class TPageControl;
    void PushTab();
    void PageControlChanged();
    int GetPageIndex() const;
    void SetPageIndex(int index);
    TPageControl* FLinkedPageControl = nullptr;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    Property<TTabSheet*> ActivePage{nullptr, [this] { ShowActivePage(); }};
    ComputedProperty<int> ActivePageIndex{[this] { return IndexOfPage(ActivePage); },
                                          [this](int i) { ActivePage = i >= 0 && i < PageCount() ? Pages(i) : nullptr; }};
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
    int IndexOfPage(const TTabSheet* page) const;
    // The page after (or before) `current` whose tab shows, wrapping round; null when none.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    // The user's keys from a control on the page control: Ctrl+Tab and Ctrl+PgDn choose the next page whose tab
    // shows, Ctrl+Shift+Tab and Ctrl+PgUp the one before, as a click on its tab chooses it (OnChanging, then
    // OnChange); the focus, when it was on the page left, goes to the tabs. False for any other key.
    bool UserPageKey(WORD key, TShiftState shift);
    // The client area below the tabs.
    TRect ClientRect() const override;

protected:
    void CreateWidget() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void PushTabs();
    void ShowActivePage();
    void UserChoseTab(int index);
    int TabBarHeight() const;

    std::vector<TTabSheet*> FPages;
};

enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusBar;

class TStatusPanel : public TPersistent {
public:
    explicit TStatusPanel(TStatusBar* bar);

    Property<String> Text{"", [this] { Changed(); }};
    Property<int> Width{50, [this] { Changed(); }};
    Property<TAlignment> Alignment{taLeftJustify, [this] { Changed(); }};

private:
    void Changed();
    TStatusBar* FBar;
};

// `StatusBar->Panels->Items[0]->Text = "..."`.
class TStatusPanels {
public:
    class Indexer {
    public:
        explicit Indexer(const TStatusPanels* panels) : FPanels(panels) {}
        TStatusPanel* operator[](int index) const;

    private:
        const TStatusPanels* FPanels;
    };
    explicit TStatusPanels(TStatusBar* bar) : FBar(bar) {}

    const Indexer Items{this};
    TStatusPanel* operator[](int index) const { return Items[index]; }
    int Count() const { return static_cast<int>(FPanels.size()); }
    TStatusPanel* Add();
    void Delete(int index);
    void Clear();

private:
    TStatusBar* FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

// A bar at the bottom of a form showing panels of text, or one SimpleText when SimplePanel is set. The last
// panel reaches the right edge.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* const Panels;
    Property<bool> SimplePanel{false, [this] { Invalidate(); }};
    Property<String> SimpleText{"", [this] { Invalidate(); }};
    // Shows the application's hint (the control under the mouse) in panel 0, or as SimpleText when the bar is
    // a simple one or has no panels.
    Property<bool> AutoHint{false};

    // The rectangle of panel `index` in client coordinates, as drawn: a panel whose text is wider than its
    // Width grows to show it whole and moves the panels after it; the last panel's text is shown whole before
    // the panels before it keep room beyond their texts.
    TRect PanelRect(int index) const;

protected:
    void Paint() override;

private:
    std::vector<int> ShownWidths() const;

    TStatusPanels FPanels{this};
};

// Layer: shows the application's hint in every status bar with AutoHint.
void ShowHintInStatusBars(const String& hint);

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A button of a tool bar. tbsCheck buttons stay down when clicked; Grouped check buttons next to each other
// let one be down at a time.
class TToolButton : public TSpeedButton {
public:
    explicit TToolButton(TComponent* AOwner);

    Property<TToolButtonStyle> Style{tbsButton, [this] { StyleChanged(); }};
    Property<bool> Grouped{false, [this] { StyleChanged(); }};
    Property<int> ImageIndex{-1};

protected:
    void PlaceWidget() override;

private:
    void StyleChanged();
};

class TMainMenu;
class TMenuItem;

// A bar, at the top of a form by default, that lines its tool buttons up from the left in creation order.
// With ShowCaptions a button is as wide as its caption needs (at least ButtonWidth).
//
// A main menu given as Menu is shown as the bar's buttons, one per top-level item in menu order: a click on
// one opens the item's sub-menu below the button, which raises the item's OnClick as any sub-menu's opening
// does. The buttons are made when Menu is set, so the menu is built first.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);

    Property<int> ButtonWidth{23, [this] { Arrange(); }};
    Property<int> ButtonHeight{22, [this] { Arrange(); }};
    Property<bool> ShowCaptions{false, [this] { Arrange(); }};
    Property<bool> Flat{true, [this] { Arrange(); }};
    Property<TMainMenu*> Menu{nullptr, [this] { MenuChanged(); }};

    // Lines the controls up; a horizontal bar too narrow for them wraps them to further rows and grows.
    void Arrange();
    // The button that shows a top-level item of Menu; null when there is none.
    TToolButton* MenuButton(const TMenuItem* item) const;
    // The keys of a menu bar, for a bar that shows Menu: F10 and Alt alone (VK_MENU) open its first menu, Alt
    // and a letter the menu of that access key, else of that first letter; Left and Right in an open menu go
    // to the one beside it. True when a menu opened.
    bool MenuKey(WORD key, TShiftState shift);

protected:
    void Resize() override;

private:
    void MenuChanged();
    void OpenMenu(const TMenuItem* item, TToolButton* button);
    // Opens the menu `step` places beside the one of `item`, around the ends.
    void OpenMenuBeside(const TMenuItem* item, int step);

    bool FArranging = false;
    int FWrapHeight = 0; // the height the rows after the first add to the designed height
    std::vector<std::pair<TMenuItem*, TToolButton*>> FMenuButtons;
};

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Two arrows beside an edit (the Associate) that step a number shown in it.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* AOwner);

    Property<TWinControl*> Associate{nullptr, [this] { AssociateChanged(); }};
    Property<int> Min{0, [this] { PositionChanged(); }};
    Property<int> Max{100, [this] { PositionChanged(); }};
    Property<int> Position{0, [this] { PositionChanged(); }};
    Property<int> Increment{1};
    Property<bool> Wrap{false};
    Property<bool> Thousands{true, [this] { PositionChanged(); }};
    Property<TUDOrientation> Orientation{udVertical};
    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

    // One step as a click on the arrow does.
    void Step(TUDBtnType button);

protected:
    void CreateWidget() override;

private:
    void AssociateChanged();
    void PositionChanged();
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);

    Property<int> Min{0, [this] { Push(); }};
    Property<int> Max{100, [this] { Push(); }};
    Property<int> Position{0, [this] { Push(); }};
    Property<int> Step{10};

    // Position + Step; past Max it starts again from Min, as the Windows progress bar does.
    void StepIt();
    // Position + delta, kept within Min..Max.
    void StepBy(int delta);

protected:
    void CreateWidget() override;

private:
    void Push();
};

// A memo whose files are rich text: Lines->SaveToFile writes the lines in the edit's font as rich text
// (RichText.h) and Lines->LoadFromFile reads rich text, or plain text from a file that is not rich text. With
// PlainText set both go as plain UTF-8 text with CR LF line ends, TABs kept.
class TRichEdit : public TMemo {
public:
    explicit TRichEdit(TComponent* AOwner);

    Property<bool> PlainText{false};
    Property<bool> HideSelection{true, [this] { Push(); }}; // false: the selection shows while unfocused
    Property<int> Zoom{100}; // kept for the designs; the text shows at the font's size
    int HelpContext = 0;

protected:
    void CreateWidget() override;

private:
    class TFileForm : public TLinesFileForm {
    public:
        explicit TFileForm(const TRichEdit& edit) : FEdit(edit) {}
        String Encode(const TStrings& lines) const override;
        String Decode(String bytes) const override;
        bool Verbatim(const String& bytes) const override;

    private:
        const TRichEdit& FEdit;
    };

    void Push();

    TFileForm FFileForm{*this};
};
