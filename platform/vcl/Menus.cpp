#include "platform/vcl/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MenusQt.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The children's container of an item, made on demand as a sub-menu that the item's action opens.
QWidget* ChildContainer(TMenuItem* item)
{
    auto& qt = item->Qt();
    if (!qt.Children) {
        auto* menu = new QMenu;
        qt.Action->setMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [item] { RunGuarded(item, [item] { item->Click(); }); });
        qt.Children = menu;
    }
    return qt.Children;
}

} // namespace

TMenuItem* TMenuItemList::operator[](int index) const
{
    if (index < 0 || index >= FItem->Count())
        throw EMenuError("Menu index out of range (" + std::to_string(index) + ")");
    return FItem->FItems[static_cast<size_t>(index)];
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
    EnsureQtApplication();
    FQt = std::make_unique<TMenuItemQt>();
    QObject::connect(FQt->Action.get(), &QAction::triggered, [this] {
        // Qt has toggled a checkable action itself; the item's Checked decides what is shown.
        FQt->Action->setChecked(Checked);
        RunGuarded(this, [this] { Click(); });
    });
    Update();
}

TMenuItem::~TMenuItem()
{
    Clear();
    if (FParent)
        FParent->Remove(this);
    delete FQt->Children.data();
}

int TMenuItem::Count() const
{
    return static_cast<int>(FItems.size());
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TMenuItem::MenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    if (item->FParent)
        item->FParent->Remove(item);
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    ChildrenChanged();
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
    if (FQt->Children)
        FQt->Children->removeAction(item->FQt->Action.get());
}

void TMenuItem::Delete(int index)
{
    delete Items[index];
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        delete FItems.back();
}

TMenuItem* TMenuItem::Find(const String& caption) const
{
    for (TMenuItem* item : FItems)
        if (SameText(StripHotkey(item->Caption), StripHotkey(caption)))
            return item;
    return nullptr;
}

void TMenuItem::Click()
{
    if (AutoCheck)
        Checked = RadioItem ? true : !Checked;
    if (OnClick) {
        TNotifyEvent handler = OnClick;
        handler(this);
    }
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut)
{
    if (shortCut == scNone)
        return nullptr;
    for (TMenuItem* item : FItems) {
        if (item->ShortCut == shortCut)
            return item;
        if (TMenuItem* found = item->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}

void TMenuItem::Update()
{
    QAction& action = *FQt->Action;
    // A line has no text: styles draw a separator's text beside it (a stray "-").
    String text = IsLine() ? String() : Caption.Get();
    if (ShortCut != scNone && !IsLine())
        text += "\t" + ShortCutToText(ShortCut);
    action.setText(QString::fromStdString(text));
    action.setSeparator(IsLine());
    action.setEnabled(Enabled);
    action.setVisible(Visible);
    action.setCheckable(Checked || RadioItem || AutoCheck);
    action.setChecked(Checked);
}

void TMenuItem::CheckedChanged()
{
    if (Checked && RadioItem && FParent) {
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex)
                sibling->Checked = false;
    }
    Update();
}

void TMenuItem::ChildrenChanged()
{
    QWidget* container = ChildContainer(this);
    for (QAction* action : container->actions())
        container->removeAction(action);
    for (TMenuItem* item : FItems)
        container->addAction(item->FQt->Action.get());
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), Items(new TMenuItem(this)) {}

bool TMenu::IsShortCut(TShortCut shortCut)
{
    TMenuItem* item = Items->FindShortCut(shortCut);
    if (!item)
        return false;
    std::vector<TMenuItem*> chain; // the item and its parents below the root
    for (TMenuItem* i = item; i && i != Items; i = i->Parent())
        chain.push_back(i);
    if (!std::all_of(chain.begin(), chain.end(), [](TMenuItem* i) { return i->Enabled.Get(); }))
        return false;
    for (auto it = chain.rbegin(); it + 1 != chain.rend(); ++it)
        RunGuarded(*it, [it] { (*it)->Click(); });
    RunGuarded(item, [item] { item->Click(); });
    return true;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner)
{
    Items->Qt().Children = new QMenuBar;
}

QMenuBar* MenuBarOf(TMainMenu* menu)
{
    return static_cast<QMenuBar*>(menu->Items->Qt().Children.data());
}

bool TMainMenu::MenuKey(WORD key, TShiftState shift)
{
    QMenuBar* bar = MenuBarOf(this);
    if (!bar || !bar->isVisible() || shift.Contains(ssShift) || shift.Contains(ssCtrl))
        return false;
    std::vector<TMenuItem*> items;
    for (int i = 0; i < Items->Count(); ++i)
        if (Items->Items[i]->Visible && Items->Items[i]->Enabled)
            items.push_back(Items->Items[i]);
    const bool alt = shift.Contains(ssAlt);
    TMenuItem* item = nullptr;
    if ((key == VK_F10 && !alt) || key == VK_MENU)
        item = items.empty() ? nullptr : items.front();
    else if (alt)
        item = AccessKeyItem(items, key);
    if (!item)
        return false;
    bar->setActiveAction(item->Qt().Action.get());
    if (auto* menu = qobject_cast<QMenu*>(item->Qt().Children.data()); menu && !menu->actions().empty())
        menu->setActiveAction(menu->actions().front());
    return true;
}

TMenuItem* AccessKeyItem(const std::vector<TMenuItem*>& items, WORD key)
{
    if (key < 'A' || key > 'Z')
        return nullptr;
    for (TMenuItem* item : items) {
        const String caption = item->Caption;
        for (std::size_t at = caption.find('&'); at != String::npos && at + 1 < caption.size();
             at = caption.find('&', at + 2)) {
            if (caption[at + 1] != '&' && std::toupper(static_cast<unsigned char>(caption[at + 1])) == key)
                return item;
        }
    }
    for (TMenuItem* item : items) {
        const String caption = StripHotkey(item->Caption);
        if (!caption.empty() && std::toupper(static_cast<unsigned char>(caption.front())) == key)
            return item;
    }
    return nullptr;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

QMenu* MenuOf(TPopupMenu* menu)
{
    return static_cast<QMenu*>(ChildContainer(menu->Items));
}

void TPopupMenu::Popup(int X, int Y)
{
    RaiseEvent(OnPopup, this);
    MenuOf(this)->popup(QPoint(X, Y));
}

bool TPopupMenu::IsOpen() const
{
    QWidget* menu = Items->Qt().Children;
    return menu && menu->isVisible();
}

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    TShortCut code = Key & 0xFF;
    if (Shift.Contains(ssShift))
        code |= scShift;
    if (Shift.Contains(ssCtrl))
        code |= scCtrl;
    if (Shift.Contains(ssAlt))
        code |= scAlt;
    return code;
}
