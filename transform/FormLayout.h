#pragma once
// Placing the labels and edits of Zentova's small windows, which are laid out in rows.
#include "platform/vcl/ControlPlacement.h"

// An edit of the given width at (left, top) showing `text` (its design text).
TEdit* PlaceEdit(TWinControl* parent, int left, int top, int width, const String& text = "");

// A group box at the given bounds with its caption.
TGroupBox* PlaceGroupBox(TWinControl* parent, const String& caption, int left, int top, int width, int height);

// The width `caption` takes in the control's font.
int CaptionWidth(const TControl* control, const String& caption);

// Where the next control of a strip placed left to right starts: `gap` pixels right of the far edge of the
// controls already in it (`gap` from its left edge when it is empty).
int StripEnd(const TWinControl* strip, int gap);
