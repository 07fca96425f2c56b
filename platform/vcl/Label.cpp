#include <QLabel>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/TextQt.h"

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner)
{
    Width = 65;
    Height = 13;
}

void TLabel::CreateWidget()
{
    SetWidget(this, new QLabel);
    Push();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    Push();
}

void TLabel::Push()
{
    if (!WidgetCreated())
        return;
    auto* label = static_cast<QLabel*>(WidgetOf(this));
    label->setText(ToQString(StripHotkey(Caption)));
    label->setAlignment(ToQtAlignment(Alignment, Layout));
    label->setWordWrap(WordWrap);
    if (AutoSize) {
        const QSize size = WordWrap ? QSize(Width, label->heightForWidth(Width)) : label->sizeHint();
        SetBounds(Left, Top, size.width(), size.height());
    }
}
