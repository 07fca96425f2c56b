#include <QListWidget>
#include <QSignalBlocker>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

QListWidget* List(TControl* control)
{
    return static_cast<QListWidget*>(WidgetOf(control));
}

} // namespace

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(&FItems), FItems([this](const String*) { ItemsChanged(); })
{
    Width = 121;
    Height = 97;
    Color = clWindow;
    ClickOnMouseUp = false;
}

void TListBox::CreateWidget()
{
    auto* list = new QListWidget;
    SetWidget(this, list);
    AddEventSource(this, list->viewport());
    // Pushes block the list's signals, so this is the user's choice.
    QObject::connect(list, &QListWidget::currentRowChanged, WidgetContext(this), [this](int row) {
        ItemIndex.Store(row);
        RunGuarded(this, [this] { Click(); });
    });
    ItemsChanged();
}

void TListBox::ItemsChanged()
{
    if (ItemIndex >= FItems.Count())
        ItemIndex.Store(-1);
    if (!WidgetCreated())
        return;
    QListWidget* list = List(this);
    const QSignalBlocker blocker(list);
    list->clear();
    for (int i = 0; i < FItems.Count(); ++i)
        list->addItem(ToQString(FItems[i]));
    list->setCurrentRow(ItemIndex);
}

void TListBox::ItemIndexChanged()
{
    if (ItemIndex < -1 || ItemIndex >= FItems.Count())
        ItemIndex.Store(-1);
    if (WidgetCreated()) {
        const QSignalBlocker blocker(List(this));
        List(this)->setCurrentRow(ItemIndex);
    }
}
