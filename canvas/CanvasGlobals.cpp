#include "canvas/CanvasGlobals.h"

AnsiString GGAStatusText;
int GGAFixQuality = 0;
bool GGAStatusStale = false;
size_t GGAStatusStaleFrom = AnsiString::npos;
int EventLabelFontSize = 24;
TColor EventLabelColor = clRed;
