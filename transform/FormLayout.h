#pragma once
// Placing the labels and edits of Zentova's small windows, which are laid out in rows.
#include "platform/vcl/ControlPlacement.h"

// An edit of the given width at (left, top) showing `text` (its design text).
TEdit* PlaceEdit(TWinControl* parent, int left, int top, int width, const String& text = "");

// A group box at the given bounds with its caption.
TGroupBox* PlaceGroupBox(TWinControl* parent, const String& caption, int left, int top, int width, int height);
