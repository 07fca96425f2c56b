// The single-point buttons of the four conversion tabs: each converts its panel's point into the other panel,
// from the datum its own panel's selector names to the datum of the other panel's selector.
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "transform/CoordinateConversion.h"
#include "transform/ShownAngles.h"
#include "transform/uGeoForm.h"

namespace {

// Converts the point of `inputs` into `outputs`, in point order. When the conversion is refused or fails the
// outputs are emptied, so that no earlier result stands beside the new input, and the message goes on to the
// application object.
void ConvertPoint(ConversionChain chain, TEdit* inputSelector, PanelSide inputSide, TEdit* outputSelector,
                  const std::vector<TEdit*>& inputs, const std::vector<TEdit*>& outputs)
{
    try {
        const TCoordinateConversion conversion(chain, inputSelector, inputSide, outputSelector);
        std::vector<String> fields;
        for (TEdit* edit : inputs)
            fields.push_back(PointText(edit));
        const String input = conversion.InputText(fields);
        const std::vector<String> values = conversion.ConvertInput(input);
        for (std::size_t i = 0; i < outputs.size(); ++i)
            outputs[i]->Text = values[i];
        if (conversion.OutsideTmSeriesWidth(input, values))
            ShowMessage(TmSeriesWidthWarning(1));
    } catch (...) {
        for (TEdit* edit : outputs)
            edit->Text = "";
        throw;
    }
}

} // namespace

void TGeoForm::SpeedButton1Click(TObject*)
{
    ConvertPoint(ConversionChain::GeographicToEcef, Datum1, PanelSide::Left, Datum2, {North, East, Height},
                 {ECEFX, ECEFY, ECEFZ});
}

void TGeoForm::SpeedButton2Click(TObject*)
{
    ConvertPoint(ConversionChain::EcefToGeographic, Datum2, PanelSide::Right, Datum1, {ECEFX, ECEFY, ECEFZ},
                 {North, East, Height});
}

void TGeoForm::SpeedButton5Click(TObject*)
{
    ConvertPoint(ConversionChain::GeographicToGeographic, Datum3, PanelSide::Left, Datum4, {North1, East1, Height1},
                 {North2, East2, Height2});
}

void TGeoForm::SpeedButton6Click(TObject*)
{
    ConvertPoint(ConversionChain::GeographicToGeographic, Datum4, PanelSide::Right, Datum3,
                 {North2, East2, Height2}, {North1, East1, Height1});
}

void TGeoForm::SpeedButton9Click(TObject*)
{
    ConvertPoint(ConversionChain::GeographicToGrid, Datum5, PanelSide::Left, Datum6, {North3, East3},
                 {Easting, Northing});
}

void TGeoForm::SpeedButton10Click(TObject*)
{
    ConvertPoint(ConversionChain::GridToGeographic, Datum6, PanelSide::Right, Datum5, {Easting, Northing},
                 {North3, East3});
}

void TGeoForm::SpeedButton13Click(TObject*)
{
    ConvertPoint(ConversionChain::EcefToEcef, Datum7, PanelSide::Left, Datum8, {ecefx2, ecefy2, ecefz2},
                 {ecefx3, ecefy3, ecefz3});
}

void TGeoForm::SpeedButton14Click(TObject*)
{
    ConvertPoint(ConversionChain::EcefToEcef, Datum8, PanelSide::Right, Datum7, {ecefx3, ecefy3, ecefz3},
                 {ecefx2, ecefy2, ecefz2});
}
