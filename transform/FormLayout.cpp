#include "transform/FormLayout.h"

namespace {

template <class T>
T* Place(TWinControl* parent, int left, int top)
{
    T* control = new T(parent);
    control->Parent = parent;
    control->Left = left;
    control->Top = top;
    return control;
}

} // namespace

TLabel* PlaceLabel(TWinControl* parent, const String& caption, int left, int top)
{
    TLabel* label = Place<TLabel>(parent, left, top);
    label->Caption = caption;
    return label;
}

TEdit* PlaceEdit(TWinControl* parent, int left, int top, int width, const String& text)
{
    TEdit* edit = Place<TEdit>(parent, left, top);
    edit->Width = width;
    edit->Height = 21;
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
