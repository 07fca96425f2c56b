#pragma once
// The texts a window shows, each with the colour it is drawn in and the colour behind it: what a reader sees.
#include <vector>

#include "platform/vcl/Controls.h"

struct TextOnBackground {
    TControl* Control;
    String Text;
    TColor TextColor;
    TColor Background; // what the control's text is drawn on: its own fill, or the nearest filled parent's
    double Ratio;
};

// Every visible, enabled text of the control and the controls inside it, with the colour it is drawn in and
// the colour behind it, as the widgets show them now.
std::vector<TextOnBackground> TextsOnBackgrounds(TControl* root);
