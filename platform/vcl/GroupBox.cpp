#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ShortCuts.h"
#include "platform/vcl/TextQt.h"

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 185;
    Height = 105;
}

void TGroupBox::CreateWidget()
{
    SetWidget(this, new QGroupBox);
    Push();
}

void TGroupBox::Push()
{
    // The title shows the caption without access key; an '&' left in it ("&&" in the caption) is shown as
    // such, which Qt wants doubled.
    if (WidgetCreated())
        static_cast<QGroupBox*>(WidgetOf(this))->setTitle(ToQString(StripHotkey(Caption)).replace('&', "&&"));
}

void TGroupBox::AdjustClientRect(TRect& rect) const
{
    // Aligned controls stay inside the frame and below the caption, as in the class library.
    auto* box = static_cast<QGroupBox*>(WidgetOf(const_cast<TGroupBox*>(this)));
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, rect.Width(), rect.Height());
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect contents = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box);
    rect = TRect(rect.Left + contents.left(), rect.Top + contents.top(), rect.Left + contents.right() + 1,
                 rect.Top + contents.bottom() + 1);
}
