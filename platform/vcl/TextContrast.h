#pragma once
// Whether texts can be read on what is drawn behind them, by the contrast ratio of the accessibility
// guidelines: (L1 + 0.05) / (L2 + 0.05) of the relative luminances, from 1 (same colour) to 21.
#include "platform/vcl/Graphics.h"

// The least ratio a text needs to be read.
constexpr double ReadableContrast = 4.5;
// The least ratio the edge that shows where a control is (a check box's square, a radio button's ring) needs
// against what lies around it.
constexpr double EdgeContrast = 3.0;

double ContrastRatio(TColor a, TColor b);

// `designed` where it reads on `background`, else black or white, whichever reads better.
TColor ReadableTextColor(TColor designed, TColor background);

// `designed` where it stands out from `background` by `least`, else the first colour on the way from it to `text`
// that does (black or white where not even `text` does).
TColor VisibleEdgeColor(TColor designed, TColor background, TColor text, double least = EdgeContrast);

// The face a flat button shows under the mouse: `background`, shaded away from `text` as far as the text needs
// to read on it (styles draw the top of the face up to half as light again).
TColor HoverFaceColor(TColor text, TColor background);

// The text of a control that cannot be used (it or a parent disabled) drawn as `text` when it can: the style's
// `closed` text colour, or `text` faded halfway into the background where that shows better (the style's grey
// may vanish on a fill of the control's own).
TColor ClosedTextColor(TColor text, TColor background, TColor closed);
