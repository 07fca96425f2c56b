/*
 * Checks the ellipsoid texts in a fixed order: both parse, the axis, then the flattening. It
 * returns the first problem found.
 */
#include "surveycore/LocalEllipsoid.h"

#include "platform/vcl/SysUtils.h"

String LocalEllipsoidProblem(const String& axisText, const String& flatteningText)
{
    double axis = 0;
    double flattening = 0;
    if (!TryStrToFloat(axisText, axis))
        return "Semi-major axis '" + axisText + "' is not a number";
    if (!TryStrToFloat(flatteningText, flattening))
        return "Flattening '" + flatteningText + "' is not a number";
    // Written as a negation so that a NaN axis is rejected too.
    if (!(axis > 0))
        return "Semi-major axis '" + axisText + "' is not above 0 m";
    if (!(flattening >= 0 && flattening < 1)) {
        String problem = "Flattening '" + flatteningText + "' is not between 0 and 1";
        // Above 1 it is almost surely the inverse flattening, which the edit does not take.
        if (flattening > 1)
            problem += ": the edit takes f itself, 1/" + flatteningText + " = " + FloatToStr(1 / flattening);
        return problem;
    }
    return {};
}
