#include "platform/vcl/ControlPlacement.h"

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
