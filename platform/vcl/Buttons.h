#pragma once
// Buttons with pictures: TBitBtn and TSpeedButton.
//
// | set from code / done                          | fires                                               |
// |-----------------------------------------------|-----------------------------------------------------|
// | TSpeedButton::Down                            | nothing; a button going down lifts the other buttons |
// |                                               | of its GroupIndex among its siblings. As in the     |
// |                                               | class library, a button of GroupIndex 0 never stays |
// |                                               | down, and a down button stays down unless AllowAllUp|
// | TSpeedButton::Click()                         | OnClick only; Down stays                            |
// | the user's click on a TSpeedButton            | GroupIndex 0: OnClick. Otherwise Down toggles (by    |
// |                                               | the rule above), then OnClick                       |
// | TBitBtn::Kind                                 | nothing; sets ModalResult and a caption              |
// | TBitBtn::Click() or the user's click          | as TButton                                          |
// The glyph's bottom-left pixel colour is transparent, as in the class library.
#include "platform/vcl/StdCtrls.h"

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    TBitmap* const Glyph;
    Property<TBitBtnKind> Kind{bkCustom, [this] { KindChanged(); }};
    Property<TButtonLayout> Layout{blGlyphLeft, [this] { PushGlyph(); }};
    // How many pictures side by side the glyph holds (up, disabled, down...); the first is shown.
    Property<int> NumGlyphs{1, [this] { PushGlyph(); }};

protected:
    void CreateWidget() override;

private:
    void KindChanged();
    void PushGlyph();
};

// A tool button that can stay down. The class library draws it without a window of its own.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    TBitmap* const Glyph;
    Property<String> Caption{"", [this] { Push(); }};
    Property<bool> Down{false, [this] { DownChanged(); }};
    Property<int> GroupIndex{0};
    Property<bool> AllowAllUp{false};
    Property<bool> Flat{false, [this] { Push(); }};
    Property<int> NumGlyphs{1, [this] { Push(); }};
    Property<TButtonLayout> Layout{blGlyphLeft, [this] { Push(); }};

protected:
    void CreateWidget() override;

private:
    void Push();
    void DownChanged();
    bool FWasDown = false;
};
