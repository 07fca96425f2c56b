#include "canvas/CanvasGlobals.h"

AnsiString GGAStatusText;
int GGAFixQuality = 0;
int EventLabelFontSize = 24;
TColor EventLabelColor = clRed;
