#include <QComboBox>
#include <QPixmap>
#include <QSignalBlocker>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"

namespace {

struct NamedColor {
    TColor Color;
    const char* Name;
};

constexpr NamedColor kColors[] = {
    {clBlack, "Black"},         {clMaroon, "Maroon"},     {clGreen, "Green"},    {clOlive, "Olive"},
    {clNavy, "Navy"},           {clPurple, "Purple"},     {clTeal, "Teal"},      {clGray, "Gray"},
    {clSilver, "Silver"},       {clRed, "Red"},           {clLime, "Lime"},      {clYellow, "Yellow"},
    {clBlue, "Blue"},           {clFuchsia, "Fuchsia"},   {clAqua, "Aqua"},      {clWhite, "White"},
    {clMoneyGreen, "Money Green"}, {clSkyBlue, "Sky Blue"}, {clCream, "Cream"}, {clMedGray, "Medium Gray"},
};
constexpr int kColorCount = static_cast<int>(std::size(kColors));

int IndexOfColor(TColor color)
{
    for (int i = 0; i < kColorCount; ++i)
        if (kColors[i].Color == color)
            return i;
    return -1;
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 145;
    Height = 22;
}

int TColorBox::ColorCount() const
{
    return kColorCount + (IndexOfColor(Selected) < 0 ? 1 : 0);
}

TColor TColorBox::Colors(int index) const
{
    return index < kColorCount ? kColors[index].Color : Selected.Get();
}

String TColorBox::ColorNames(int index) const
{
    return index < kColorCount ? kColors[index].Name : "Custom";
}

void TColorBox::CreateWidget()
{
    auto* combo = new QComboBox;
    SetWidget(this, combo);
    QObject::connect(combo, &QComboBox::activated, WidgetContext(this), [this](int index) { UserChose(index); });
    Push();
}

void TColorBox::Push()
{
    if (!WidgetCreated())
        return;
    auto* combo = static_cast<QComboBox*>(WidgetOf(this));
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int i = 0; i < ColorCount(); ++i)
        combo->addItem(Swatch(Colors(i)), QString::fromStdString(ColorNames(i)));
    const int index = IndexOfColor(Selected);
    combo->setCurrentIndex(index < 0 ? kColorCount : index);
}

void TColorBox::UserChose(int index)
{
    if (index < 0 || index >= ColorCount())
        return;
    Selected.Store(Colors(index));
    RaiseEvent(OnSelect, this);
    RaiseEvent(OnChange, this);
}
