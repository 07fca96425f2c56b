/*
 * Helpers that place edits and group boxes at fixed bounds, measure a caption's pixel width in a
 * control's font, and find the next free left edge in a strip laid out left to right.
 */
#include "transform/FormLayout.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"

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

int CaptionWidth(const TControl* control, const String& caption)
{
    // A temporary bitmap's canvas takes the control's font, so the text is measured without
    // drawing on the control.
    TBitmap measure;
    measure.Canvas->Font->Assign(*control->Font);
    return measure.Canvas->TextWidth(caption);
}

int StripEnd(const TWinControl* strip, int gap)
{
    int left = gap;
    for (int i = 0; i < strip->ControlCount(); ++i)
        left = std::max(left, strip->Controls(i)->Left + strip->Controls(i)->Width + gap);
    return left;
}
