#pragma once
// Placing the controls of the main window's two log tabs ("Merge Position" and "Depth"): a strip of buttons
// and fields above a memo of log lines with its count label below.
#include <initializer_list>
#include <vector>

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

// Lays out a strip's groups of controls (a caption and its edit, a button and its box) left to right in rows as
// wide as the strip, a group going to the next row where it would reach past the right edge; each control is
// centred in its row, a label `LabelGap` before its control; an empty group ends a row. The strip takes the
// height of its rows, so a narrow window shows every control whole.
void FlowStrip(TPanel* strip, const std::vector<std::vector<TControl*>>& groups);
