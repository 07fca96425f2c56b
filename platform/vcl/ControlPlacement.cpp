#include "platform/vcl/ControlPlacement.h"

#include <algorithm>

int RightOfLabels(std::initializer_list<const TControl*> labels, int least)
{
    int right = least;
    for (const TControl* label : labels)
        right = std::max(right, label->Left + label->Width + LabelGap);
    return right;
}

TLabel* PlaceLabel(TWinControl* parent, const String& caption, int left, int top)
{
    TLabel* label = Place<TLabel>(parent, left, top);
    label->Caption = caption;
    return label;
}

TButton* PlaceButton(TWinControl* parent, const String& caption, int left, int top, int width)
{
    TButton* button = Place<TButton>(parent, left, top, width, 25);
    button->Caption = caption;
    return button;
}
