#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

QComboBox* Combo(TControl* control)
{
    return static_cast<QComboBox*>(WidgetOf(control));
}

} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(&FItems), FItems([this](const String*) { ItemsChanged(); })
{
    Width = 145;
    Height = 21;
    Color = clWindow;
}

TComboBox::~TComboBox() = default;

void TComboBox::CreateWidget()
{
    auto* combo = new QComboBox;
    SetWidget(this, combo);
    // activated and textEdited come from the user only.
    QObject::connect(combo, &QComboBox::activated, WidgetContext(this), [this](int index) { UserChose(index); });
    Push();
}

void TComboBox::Push()
{
    if (!WidgetCreated())
        return;
    QComboBox* combo = Combo(this);
    const QSignalBlocker blocker(combo);
    const bool editable = Style != csDropDownList;
    if (combo->isEditable() != editable) {
        combo->setEditable(editable);
        if (editable) {
            AddEventSource(this, combo->lineEdit());
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, WidgetContext(this),
                             [this](const QString& text) { UserTyped(ToString(text)); });
        }
    }
    combo->setMaxVisibleItems(DropDownCount);
    if (editable)
        combo->lineEdit()->setMaxLength(MaxLength > 0 ? MaxLength.Get() : 32767);
    combo->clear();
    for (int i = 0; i < FItems.Count(); ++i)
        combo->addItem(ToQString(FItems[i]));
    combo->setCurrentIndex(ItemIndex);
    if (editable)
        combo->lineEdit()->setText(ToQString(Text));
}

void TComboBox::ItemsChanged()
{
    // Items that no longer reach the chosen one leave nothing chosen.
    if (ItemIndex >= FItems.Count())
        ItemIndex.Store(-1);
    Push();
}

void TComboBox::ItemIndexChanged()
{
    if (ItemIndex < -1 || ItemIndex >= FItems.Count())
        ItemIndex.Store(-1);
    Text.Store(ItemIndex >= 0 ? FItems[ItemIndex] : String());
    Push();
}

void TComboBox::TextChanged()
{
    ItemIndex.Store(FItems.IndexOf(Text));
    if (Style == csDropDownList)
        Text.Store(ItemIndex >= 0 ? FItems[ItemIndex] : String());
    Push();
}

void TComboBox::Clear()
{
    FItems.Clear();
    ItemIndex = -1;
    Text = "";
}

void TComboBox::UserChose(int index)
{
    ItemIndex.Store(index);
    Text.Store(index >= 0 && index < FItems.Count() ? FItems[index] : String());
    RaiseEvent(OnSelect, this);
    RaiseEvent(OnChange, this);
}

void TComboBox::UserTyped(const String& text)
{
    Text.Store(text);
    ItemIndex.Store(FItems.IndexOf(text));
    {
        const QSignalBlocker blocker(Combo(this));
        Combo(this)->setCurrentIndex(ItemIndex);
        Combo(this)->lineEdit()->setText(ToQString(text));
    }
    RaiseEvent(OnChange, this);
}
