#include <QFontMetrics>
#include <QMenu>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusQt.h"
#include "platform/vcl/TextQt.h"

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
    int rowTop = 2;
    // Starts a new row when the next control would end beyond the bar's right edge.
    const auto place = [&](int width) {
        if (!vertical && position > 0 && position + width > Width) {
            position = 0;
            rowTop += ButtonHeight;
        }
    };
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (!control->Visible)
            continue;
        auto* button = dynamic_cast<TToolButton*>(control);
        if (!button) {
            place(control->Width);
            if (vertical)
                control->SetBounds(2, position, control->Width, control->Height);
            else
                control->SetBounds(position, rowTop, control->Width, control->Height);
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
            int width = separator ? button->Width.Get() : ButtonWidth.Get();
            if (ShowCaptions && !separator) {
                // The caption without its access-key marks, with room for the button's frame.
                String caption = button->Caption;
                std::erase(caption, '&');
                const QFontMetrics metrics(WidgetOf(button)->font());
                width = std::max(width, metrics.horizontalAdvance(ToQString(caption)) + 16);
            }
            place(width);
            button->SetBounds(position, rowTop, width, ButtonHeight);
            position += width;
        }
    }
    const int wrapHeight = rowTop - 2;
    if (wrapHeight != FWrapHeight) {
        const int designed = Height - FWrapHeight;
        FWrapHeight = wrapHeight;
        Height = designed + wrapHeight;
    }
    FArranging = false;
}

void TToolBar::Resize()
{
    TWinControl::Resize();
    Arrange();
}

TToolButton* TToolBar::MenuButton(const TMenuItem* item) const
{
    for (const auto& [menuItem, button] : FMenuButtons)
        if (menuItem == item)
            return button;
    return nullptr;
}

void TToolBar::MenuChanged()
{
    for (const auto& entry : FMenuButtons)
        delete entry.second;
    FMenuButtons.clear();
    if (!Menu)
        return;
    TMenuItem* root = Menu.Get()->Items;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items[i];
        auto* button = new TToolButton(this);
        button->Parent = this;
        button->Caption = item->Caption.Get();
        button->OnClick = [this, item, button](TObject*) { OpenMenu(item, button); };
        FMenuButtons.emplace_back(item, button);
    }
    Arrange();
}

void TToolBar::OpenMenu(const TMenuItem* item, TToolButton* button)
{
    if (auto* menu = qobject_cast<QMenu*>(item->Qt().Children.data()))
        menu->popup(WidgetOf(button)->mapToGlobal(QPoint(0, button->Height)));
}
