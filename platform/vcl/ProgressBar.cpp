#include <QProgressBar>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 150;
    Height = 17;
}

void TProgressBar::CreateWidget()
{
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    SetWidget(this, bar);
    Push();
}

void TProgressBar::Push()
{
    Position.Store(std::clamp(Position.Get(), Min.Get(), std::max(Min.Get(), Max.Get())));
    if (!WidgetCreated())
        return;
    auto* bar = static_cast<QProgressBar*>(WidgetOf(this));
    bar->setRange(Min, std::max(Min.Get(), Max.Get()));
    bar->setValue(Position);
}

void TProgressBar::StepIt()
{
    const int next = Position + Step;
    Position = next > Max ? Min + (next - Max) - 1 : next;
}

void TProgressBar::StepBy(int delta)
{
    Position = Position + delta;
}
