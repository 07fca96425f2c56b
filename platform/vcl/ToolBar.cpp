#include "platform/vcl/ComCtrls.h"

TToolButton::TToolButton(TComponent* AOwner) : TSpeedButton(AOwner)
{
    Flat = true;
}

void TToolButton::StyleChanged()
{
    // Check buttons are speed buttons of a group of their own; grouped ones share the group of the bar.
    constexpr int kBarGroup = 0x7FFF0000;
    const bool check = Style == tbsCheck;
    AllowAllUp = check && !Grouped;
    GroupIndex = !check ? 0 : Grouped ? kBarGroup : static_cast<int>(reinterpret_cast<std::uintptr_t>(this) & 0x7FFFFFF);
    if (Style == tbsSeparator || Style == tbsDivider)
        Width = 8;
}

void TToolButton::PlaceWidget()
{
    TSpeedButton::PlaceWidget();
    if (auto* bar = dynamic_cast<TToolBar*>(Parent.Get()))
        bar->Arrange();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner)
{
    Align = alTop;
    Height = 29;
}

void TToolBar::Arrange()
{
    if (FArranging)
        return;
    FArranging = true;
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* button = dynamic_cast<TToolButton*>(Controls(i));
        if (!button || !button->Visible)
            continue;
        const bool separator = button->Style == tbsSeparator || button->Style == tbsDivider;
        const int width = separator ? button->Width.Get() : ButtonWidth.Get();
        button->Flat = Flat.Get();
        button->SetBounds(x, 2, width, ButtonHeight);
        x += width;
    }
    FArranging = false;
}
