#include <QToolButton>
#include <QVBoxLayout>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"

namespace {

// The position as the associated edit shows it, with thousands separators when asked for.
String PositionText(int position, bool thousands)
{
    String digits = IntToStr(position < 0 ? -static_cast<long long>(position) : position);
    if (thousands)
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<size_t>(i), 1, FormatSettings.ThousandSeparator);
    return position < 0 ? "-" + digits : digits;
}

} // namespace

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 17;
    Height = 21;
}

void TUpDown::CreateWidget()
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (TUDBtnType type : {btNext, btPrev}) {
        auto* arrow = new QToolButton;
        arrow->setArrowType(type == btNext ? Qt::UpArrow : Qt::DownArrow);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrow->setAutoRepeat(true);
        layout->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, WidgetContext(this), [this, type] {
            RunGuarded(this, [this, type] { Step(type); });
        });
    }
    SetWidget(this, frame);
}

void TUpDown::Step(TUDBtnType button)
{
    // The user may have typed into the edit since the last step.
    if (auto* edit = dynamic_cast<TCustomEdit*>(Associate.Get())) {
        String text = edit->Text;
        std::erase(text, FormatSettings.ThousandSeparator);
        Position.Store(std::clamp(StrToIntDef(text, Position), Min.Get(), Max.Get()));
    }
    bool allow = true;
    if (OnChanging) {
        TUDChangingEvent handler = OnChanging;
        handler(this, allow);
    }
    if (!allow)
        return;
    int next = Position + (button == btNext ? Increment.Get() : -Increment.Get());
    if (next > Max)
        next = Wrap ? Min.Get() : Max.Get();
    else if (next < Min)
        next = Wrap ? Max.Get() : Min.Get();
    Position = next;
    PositionChanged();
    if (OnClick) {
        TUDClickEvent handler = OnClick;
        handler(this, button);
    }
}

void TUpDown::AssociateChanged()
{
    if (TWinControl* edit = Associate) {
        Parent = edit->Parent.Get();
        SetBounds(edit->Left + edit->Width, edit->Top, Width, edit->Height);
    }
    PositionChanged();
}

void TUpDown::PositionChanged()
{
    Position.Store(std::clamp(Position.Get(), Min.Get(), std::max(Min.Get(), Max.Get())));
    if (auto* edit = dynamic_cast<TCustomEdit*>(Associate.Get()))
        edit->Text = PositionText(Position, Thousands);
}
