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
    // A bar on the left or right side lines its controls up downwards, any other from the left. Controls
    // other than tool buttons (a speed button, an edit) take their place in the row with their own size.
    const bool vertical = Align == alLeft || Align == alRight;
    int position = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (!control->Visible)
            continue;
        auto* button = dynamic_cast<TToolButton*>(control);
        if (!button) {
            if (vertical)
                control->SetBounds(2, position, control->Width, control->Height);
            else
                control->SetBounds(position, 2, control->Width, control->Height);
            position += vertical ? control->Height.Get() : control->Width.Get();
            continue;
        }
        const bool separator = button->Style == tbsSeparator || button->Style == tbsDivider;
        button->Flat = Flat.Get();
        if (vertical) {
            const int height = separator ? button->Width.Get() : ButtonHeight.Get();
            button->SetBounds(2, position, ButtonWidth, height);
            position += height;
        } else {
            const int width = separator ? button->Width.Get() : ButtonWidth.Get();
            button->SetBounds(position, 2, width, ButtonHeight);
            position += width;
        }
    }
    FArranging = false;
}
