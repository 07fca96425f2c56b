#include "platform/vcl/StdCtrls.h"

TLabeledEdit::TLabeledEdit(TComponent* AOwner) : TCustomEdit(AOwner), EditLabel(new TBoundLabel(this)) {}

void TLabeledEdit::PlaceWidget()
{
    TCustomEdit::PlaceWidget();
    PlaceLabel();
}

void TLabeledEdit::VisibleChanged()
{
    TCustomEdit::VisibleChanged();
    EditLabel->Visible = Visible.Get();
}

void TLabeledEdit::PlaceLabel()
{
    EditLabel->Parent = Parent.Get();
    const int spacing = LabelSpacing;
    switch (LabelPosition.Get()) {
    case lpAbove:
        EditLabel->SetBounds(Left, Top - EditLabel->Height - spacing, EditLabel->Width, EditLabel->Height);
        break;
    case lpBelow:
        EditLabel->SetBounds(Left, Top + Height + spacing, EditLabel->Width, EditLabel->Height);
        break;
    case lpLeft:
        EditLabel->SetBounds(Left - EditLabel->Width - spacing, Top + (Height - EditLabel->Height) / 2,
                             EditLabel->Width, EditLabel->Height);
        break;
    case lpRight:
        EditLabel->SetBounds(Left + Width + spacing, Top + (Height - EditLabel->Height) / 2, EditLabel->Width,
                             EditLabel->Height);
        break;
    }
}
