#include "canvas/CanvasGlobals.h"

AnsiString GGAStatusText;
int GGAFixQuality = 0;
bool GGAStatusStale = false;
int EventLabelFontSize = 24;
TColor EventLabelColor = clRed;
