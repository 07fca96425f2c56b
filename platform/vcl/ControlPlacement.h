#pragma once
// Windows built in code: each control created, parented and placed in one call, as the form designer would.
#include <initializer_list>

#include "platform/vcl/StdCtrls.h"

// A control of class T owned by and shown on `parent` at (left, top), keeping its default size.
template <class T>
T* Place(TWinControl* parent, int left, int top)
{
    T* control = new T(parent);
    control->Parent = parent;
    control->Left = left;
    control->Top = top;
    return control;
}

// A control of class T owned by and shown on `parent` with the given bounds.
template <class T>
T* Place(TWinControl* parent, int left, int top, int width, int height)
{
    T* control = new T(parent);
    control->Parent = parent;
    control->SetBounds(left, top, width, height);
    return control;
}

// Room between a label and the control beside it that it names: closer, the two read as one.
constexpr int LabelGap = 4;

// The left edge for the controls beside a column of labels: clear of the widest label (its width is its
// text's in the label's font) by the label gap, and not left of `least`, the design's place.
int RightOfLabels(std::initializer_list<const TControl*> labels, int least = 0);

// A label showing `caption` at (left, top); it sizes itself to its text.
TLabel* PlaceLabel(TWinControl* parent, const String& caption, int left, int top);

// A push button of the designs' height, 25 pixels, at (left, top).
TButton* PlaceButton(TWinControl* parent, const String& caption, int left, int top, int width);
