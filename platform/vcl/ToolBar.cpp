#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <cctype>
#include <functional>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusQt.h"
#include "platform/vcl/TextQt.h"

namespace {

// Left and Right in an open menu of a bar go to the menu beside it, as on a menu bar; Right on an item with a
// menu of its own opens that one instead.
class TBesideKeys : public QObject {
public:
    static constexpr const char* Name = "xqm-beside-keys";

    TBesideKeys(QMenu* menu, std::function<void(int step)> step) : QObject(menu), FStep(std::move(step))
    {
        setObjectName(Name);
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* menu = static_cast<QMenu*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QAction* active = menu->activeAction();
        if (key != Qt::Key_Left && (key != Qt::Key_Right || (active && active->menu())))
            return false;
        menu->hide();
        FStep(key == Qt::Key_Left ? -1 : 1);
        return true;
    }

private:
    std::function<void(int step)> FStep;
};

} // namespace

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
    auto* menu = qobject_cast<QMenu*>(item->Qt().Children.data());
    if (!menu)
        return;
    if (!menu->findChild<QObject*>(TBesideKeys::Name, Qt::FindDirectChildrenOnly)) {
        QPointer<QObject> alive = WidgetContext(this);
        new TBesideKeys(menu, [this, item, alive](int step) {
            if (alive)
                OpenMenuBeside(item, step);
        });
    }
    menu->popup(WidgetOf(button)->mapToGlobal(QPoint(0, button->Height)));
}

void TToolBar::OpenMenuBeside(const TMenuItem* item, int step)
{
    const auto count = static_cast<int>(FMenuButtons.size());
    for (int i = 0; i < count; ++i) {
        if (FMenuButtons[static_cast<std::size_t>(i)].first != item)
            continue;
        const auto& [next, button] = FMenuButtons[static_cast<std::size_t>((i + step + count) % count)];
        OpenMenu(next, button);
        return;
    }
}

bool TToolBar::MenuKey(WORD key, TShiftState shift)
{
    if (FMenuButtons.empty() || !Showing() || shift.Contains(ssShift) || shift.Contains(ssCtrl))
        return false;
    const bool alt = shift.Contains(ssAlt);
    const auto open = [this](const std::pair<TMenuItem*, TToolButton*>& entry) {
        OpenMenu(entry.first, entry.second);
        if (auto* menu = qobject_cast<QMenu*>(entry.first->Qt().Children.data()); menu && !menu->actions().empty())
            menu->setActiveAction(menu->actions().front());
        return true;
    };
    if ((key == VK_F10 && !alt) || key == VK_MENU)
        return open(FMenuButtons.front());
    if (!alt)
        return false;
    std::vector<TMenuItem*> items;
    for (const auto& entry : FMenuButtons)
        items.push_back(entry.first);
    const TMenuItem* item = AccessKeyItem(items, key);
    for (const auto& entry : FMenuButtons)
        if (entry.first == item)
            return open(entry);
    return false;
}
