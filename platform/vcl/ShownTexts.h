#pragma once
// The texts a window shows in its controls, each measured in its control's own font and style as drawn, with
// the room the control gives it: what a test needs to find a caption that is cut.
#include <vector>

#include "platform/vcl/Controls.h"

struct TShownText {
    TControl* Control = nullptr;
    String Text;    // as shown: access-key marks dropped
    int Width = 0;  // pixels the text takes
    int Room = 0;   // pixels the control has for it (without its frame, box, arrow or glyph)
};

// Every text shown by the controls of `parent` on screen and of their children: captions of labels, buttons,
// check boxes, radio buttons, group boxes and panels, and the text of edits and combo boxes. Word-wrapped
// labels are left out: they have as much room as lines.
std::vector<TShownText> ShownTexts(TWinControl* parent);
