#include <QPushButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GlyphQt.h"

namespace {

struct KindInfo {
    const char* Caption;
    TModalResult Result;
};

// Captions and results of the kinds, in the order of TBitBtnKind.
constexpr KindInfo kKinds[] = {
    {"", mrNone},        {"OK", mrOk},        {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},       {"&Close", mrClose},  {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), Glyph(new TBitmap)
{
    Glyph->OnChange = [this](TObject*) { PushGlyph(); };
}

TBitBtn::~TBitBtn()
{
    delete Glyph;
}

void TBitBtn::CreateWidget()
{
    TButton::CreateWidget();
    PushGlyph();
}

void TBitBtn::KindChanged()
{
    const KindInfo& kind = kKinds[Kind];
    if (Kind == bkCustom)
        return;
    Caption = kind.Caption;
    ModalResult = kind.Result;
    Default = Kind == bkOK || Kind == bkYes;
    Cancel = Kind == bkCancel || Kind == bkNo;
}

void TBitBtn::PushGlyph()
{
    if (WidgetCreated())
        ShowGlyph(static_cast<QPushButton*>(WidgetOf(this)), *Glyph, NumGlyphs, Layout);
}
