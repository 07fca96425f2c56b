#include "survey/LocalGridTexts.h"

#include "survey/UGPS.h"

namespace {

String Joined(std::initializer_list<TLabeledEdit*> edits)
{
    String text;
    for (TLabeledEdit* edit : edits) {
        if (!text.empty())
            text += " ";
        text += String(edit->Text);
    }
    return text;
}

} // namespace

String WgsToLocalDatumPair()
{
    return "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 " +
           Joined({FGPS->edSMA, FGPS->edIF, FGPS->edPPM, FGPS->edRX, FGPS->edRY, FGPS->edRZ, FGPS->edSX,
                   FGPS->edSY, FGPS->edSZ});
}

String WgsToLocalEllipsoidPair()
{
    return "6378137.0 0.0033528106647474 " + Joined({FGPS->edSMA, FGPS->edIF});
}

String LocalTmParameters()
{
    return Joined({FGPS->edCM, FGPS->edRL, FGPS->edSF, FGPS->edFE, FGPS->edFN});
}

std::optional<TGridConversion> LocalGridConversionNow()
{
    return PrepareGeoToGrid(WgsToLocalDatumPair(), LocalTmParameters(), WgsToLocalEllipsoidPair());
}
