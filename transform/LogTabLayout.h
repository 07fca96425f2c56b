#pragma once
// Placing the controls of the main window's two log tabs ("Merge Position" and "Depth"): a strip of buttons
// and fields above a memo of log lines with its count label below.
#include <initializer_list>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

// A borderless panel aligned in its parent; `size` is its width (alLeft, alRight) or height (alTop, alBottom).
TPanel* PlaceAlignedPanel(TWinControl* parent, TAlign align, int size = 0);

// A speed button with its caption at the given bounds (height 25).
TSpeedButton* PlaceSpeedButton(TWinControl* parent, const String& caption, int left, int top, int width);

// A combo box at (left, top) with its items, showing `text`.
TComboBox* PlaceComboBox(TWinControl* parent, int left, int top, int width, std::initializer_list<const char*> items,
                         const String& text);

// An edit with its caption above it; `top` is the edit's top, the caption takes the 16 pixels above.
TLabeledEdit* PlaceLabeledEdit(TWinControl* parent, const String& caption, int left, int top, int width,
                               const String& text);

// A group box filling the parent with its caption, holding a memo of log lines (both scroll bars, no word wrap)
// and below it the count label showing `countCaption`.
TGroupBox* PlaceLogMemo(TWinControl* parent, const String& caption, const String& countCaption, TMemo*& memo,
                        TLabel*& count);
