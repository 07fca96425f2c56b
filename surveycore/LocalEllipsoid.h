#pragma once
// The local ellipsoid of the GNSS settings window must be one before anything is converted with it: the
// "Flattening" edit takes f itself, and its inverse typed there (298.257223563) would put every position
// hundreds of kilometres off without a word.
#include "platform/vcl/Types.h"

// Why the semi-major axis and flattening texts cannot serve as an ellipsoid (not numbers, an axis not above 0,
// a flattening outside 0 <= f < 1); "" when they can.
String LocalEllipsoidProblem(const String& axisText, const String& flatteningText);
