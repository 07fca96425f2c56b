#include "transform/FormLayout.h"

TEdit* PlaceEdit(TWinControl* parent, int left, int top, int width, const String& text)
{
    TEdit* edit = Place<TEdit>(parent, left, top, width, 21);
    edit->Text = text;
    return edit;
}

TGroupBox* PlaceGroupBox(TWinControl* parent, const String& caption, int left, int top, int width, int height)
{
    TGroupBox* box = Place<TGroupBox>(parent, left, top);
    box->SetBounds(left, top, width, height);
    box->Caption = caption;
    return box;
}
