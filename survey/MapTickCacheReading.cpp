#include "survey/MapTickCacheReading.h"

#include "platform/vcl/SysUtils.h"
#include "surveycore/LocalEllipsoid.h"
#include "survey/UGPS.h"
#include "survey/UShape.h"

namespace {

constexpr double Pi = 3.141592653589793;

// Reads the edits into their targets in order; stops at the first text that is no number.
class TNumberReader {
public:
    explicit TNumberReader(String& failure) : FFailure(failure) {}
    bool Ok() const { return FOk; }
    void Read(const TCustomEdit* edit, const char* name, double& target)
    {
        if (!FOk)
            return;
        if (!TryStrToFloat(edit->Text, target)) {
            FFailure = String(name) + " '" + edit->Text + "' is not a number";
            FOk = false;
        }
    }

private:
    String& FFailure;
    bool FOk = true;
};

} // namespace

bool ReadMapTickCache(const TFGPS& settings, const TFShape* shape, TMapTickCache& cache, String& failure)
{
    TMapTickCache next;
    TNumberReader reader(failure);
    reader.Read(settings.edSMA, "Semi-major axis", next.A);
    reader.Read(settings.edIF, "Flattening", next.F);
    if (reader.Ok()) {
        if (String problem = LocalEllipsoidProblem(settings.edSMA->Text, settings.edIF->Text); !problem.empty()) {
            failure = std::move(problem);
            return false;
        }
    }
    // The datum pair's other numbers go to the engine as typed; each must still be one.
    double unused = 0;
    const std::pair<const TCustomEdit*, const char*> shifts[] = {
        {settings.edPPM, "Scale PPM"}, {settings.edRX, "X rotation"}, {settings.edRY, "Y rotation"},
        {settings.edRZ, "Z rotation"}, {settings.edSX, "X shift"},    {settings.edSY, "Y shift"},
        {settings.edSZ, "Z shift"}};
    for (const auto& [edit, name] : shifts)
        reader.Read(edit, name, unused);
    reader.Read(settings.edCM, "Central meridian", next.CentralMeridian);
    reader.Read(settings.edRL, "Reference latitude", next.ReferenceLatitude);
    reader.Read(settings.edSF, "Scale factor", next.ScaleFactor);
    reader.Read(settings.edFE, "False easting", next.FalseEasting);
    reader.Read(settings.edFN, "False northing", next.FalseNorthing);
    // Lambert's edits are read whatever is chosen, so the choice box can switch the projection during the run;
    // while Transverse Mercator is chosen one that is no number only makes Lambert unusable.
    String lambertFailure;
    TNumberReader lambert(lambertFailure);
    lambert.Read(settings.eLCCSP1, "LCC SP1", next.LccFirstParallel);
    lambert.Read(settings.eLCCSP2, "LCC SP2", next.LccSecondParallel);
    lambert.Read(settings.eLCCCP, "LCC origin latitude", next.LccOriginLatitude);
    lambert.Read(settings.eLCCM, "LCC central meridian", next.LccCentralMeridian);
    lambert.Read(settings.eLCCSF, "LCC scale factor", next.LccScaleFactor);
    lambert.Read(settings.eLCCFE, "LCC false easting", next.LccFalseEasting);
    lambert.Read(settings.eLCCFN, "LCC false northing", next.LccFalseNorthing);
    for (double* angle : {&next.LccFirstParallel, &next.LccSecondParallel, &next.LccOriginLatitude,
                          &next.LccCentralMeridian})
        *angle *= Pi / 180;
    next.LambertFailure = lambertFailure;
    if (!lambert.Ok() && settings.cbUseLCCProjection->Checked && reader.Ok()) {
        failure = lambertFailure;
        return false;
    }
    if (shape) {
        double rings = 0;
        reader.Read(shape->edAmount, "Ring count", rings);
        reader.Read(shape->edRadious, "Ring radius", next.FirstRadius);
        reader.Read(shape->edInterval, "Ring interval", next.RingInterval);
        reader.Read(shape->edBArrow, "Bow length", next.BowLength);
        reader.Read(shape->edLArrow, "Side length", next.SideLength);
        // More rings than a screen can show are a typing slip, not a vessel.
        next.RingCount = rings < 0 ? 0 : rings > 100 ? 100 : static_cast<int>(rings);
    }
    if (!reader.Ok())
        return false;

    String local;
    for (const TLabeledEdit* edit : {settings.edSMA, settings.edIF, settings.edPPM, settings.edRX, settings.edRY,
                                     settings.edRZ, settings.edSX, settings.edSY, settings.edSZ})
        local += (local.empty() ? "" : " ") + String(edit->Text);
    next.DatumPair = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 " + local;
    next.EllipsoidPair = "6378137.0 0.0033528106647474 " + settings.edSMA->Text + " " + settings.edIF->Text;
    next.TmParameters = settings.edCM->Text + " " + settings.edRL->Text + " " + settings.edSF->Text + " " +
                        settings.edFE->Text + " " + settings.edFN->Text;
    next.Filled = true;
    cache = next;
    return true;
}
