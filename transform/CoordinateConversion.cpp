/*
 * Builds one point conversion from the datum and TM windows, then runs points through the engine
 * chain it names. The constructor checks in order: that the datum names are distinct and not
 * blank, that both selectors name A or B, that the parameters of each datum taking part are
 * numbers, and, on TM chains, the TM parameters. It then reads the decimals and composes the
 * engine's parameter texts once. ShapeOf gives each chain its input fields and output units:
 * InputText uses them to check and join the fields, and ConvertInput uses them to read and format
 * the engine's result.
 */
#include "transform/CoordinateConversion.h"

#include "geodesy/ZoneWidth.h"

#include <algorithm>
#include <cfloat>
#include <array>
#include <cmath>
#include <span>
#include <tuple>

#include "geodesy/AngleReading.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/Helmert.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/StdCtrls.h"
#include "transform/ParameterBuilders.h"
#include "transform/uDatumDef.h"
#include "transform/uTMParameters.h"
#include "transformcore/DatumFile.h"
#include "transformcore/TypedNumbers.h"

namespace {

// How a field is read: Latitude and Longitude as an angle of one to three numbers, Number as
// exactly one number.
enum class Field { Latitude, Longitude, Number };
// Picks which decimals an output value is written with: distance decimals for Metres, degree
// decimals for Degrees.
enum class Unit { Metres, Degrees };

// inputNames and inputs run in parallel, one entry per field; the size of outputs is the chain's
// output count.
struct ChainShape {
    std::vector<String> inputNames; // as the point panels label them
    std::vector<Field> inputs;
    std::vector<Unit> outputs;
};

const ChainShape& ShapeOf(ConversionChain chain)
{
    // geographic and ecef leave outputs empty: they only lend their names and inputs to the rows
    // below.
    static const ChainShape geographic{{"Latitude", "Longitude", "Height"},
                                       {Field::Latitude, Field::Longitude, Field::Number},
                                       {}};
    static const ChainShape ecef{{"X", "Y", "Z"}, {Field::Number, Field::Number, Field::Number}, {}};
    static const std::vector<Unit> toGeographic{Unit::Degrees, Unit::Degrees, Unit::Metres};
    static const std::vector<Unit> toEcef{Unit::Metres, Unit::Metres, Unit::Metres};
    // The rows follow the order of ConversionChain, because ShapeOf indexes them by the enum's
    // value, so a new or reordered chain needs its row here in the same place. For example,
    // GeographicToGrid (value 3) takes two angle fields and gives two metre values.
    static const ChainShape shapes[] = {
        {geographic.inputNames, geographic.inputs, toEcef},
        {ecef.inputNames, ecef.inputs, toGeographic},
        {geographic.inputNames, geographic.inputs, toGeographic},
        {{"Latitude", "Longitude"}, {Field::Latitude, Field::Longitude}, {Unit::Metres, Unit::Metres}},
        {{"Easting", "Northing"}, {Field::Number, Field::Number}, {Unit::Degrees, Unit::Degrees}},
        {ecef.inputNames, ecef.inputs, toEcef},
    };
    return shapes[static_cast<int>(chain)];
}

// The angle of a latitude or longitude field, or why it is none: "<name> "<text>" is ..." follows the reason.
AngleReading ReadAngleField(const String& text, Field kind)
{
    return ReadAngleText(text, kind == Field::Latitude ? AngleAxis::Latitude : AngleAxis::Longitude);
}

// What is wrong with a field: "" when it reads.
String FieldFault(const String& text, Field kind)
{
    // A typed comma is a decimal comma far more often than a separator: "41,5" read as 41 5 would be 41°05'.
    if (kind == Field::Number || text.find(',') != String::npos)
        return NumberFault(text);
    // Only angle fields without a comma reach here.
    const AngleReading angle = ReadAngleField(text, kind);
    if (angle.Read())
        return {};
    // Each text continues the caller's prefix of the field's name and quoted text, so it starts
    // with a verb.
    if (angle.NotNumber)
        return "is not a number (degrees; degrees and minutes; or degrees, minutes and seconds).";
    if (angle.BeyondRange)
        return "is no position: " + angle.Fault + ".";
    return "is no angle: its " + angle.Fault + ".";
}

String SideName(PanelSide side)
{
    return side == PanelSide::Left ? "left" : "right";
}

// The selector names datum A or datum B; otherwise the conversion cannot know its datum.
void RequireDatumChosen(TEdit* selector, PanelSide side)
{
    // TargetDatumName holds datum A's name and SourceDatumName datum B's. The constructor runs
    // DatumNamesProblem first, so the two names are distinct and not blank by the time the
    // selector is matched against them.
    if (selector->Text != fd->TargetDatumName->Text && selector->Text != fd->SourceDatumName->Text)
        throw Exception("The " + SideName(side) + " \"Datum Name\" shows \"" + selector->Text
                        + "\", which is neither datum A nor datum B.\nClick it to choose the datum of those "
                          "coordinates.");
}

// Every parameter of a datum that takes part must be a number: the engine would otherwise read the pair short.
// Each field with the index of its value in a datum file, where the ranges of a datum are kept.
struct DatumField {
    TEdit* Edit;
    const char* Caption;
    int Index;
};

void RequireDatumNumbers(TEdit* name, const String& letter, const std::vector<DatumField>& fields)
{
    // Stops at the first field whose text DatumValueFault rejects, so the message names a single
    // parameter.
    for (const auto& [edit, caption, index] : fields) {
        if (const String fault = DatumValueFault(edit->Text, index); !fault.empty())
            throw Exception("Datum " + letter + " \"" + name->Text + "\": the " + caption + " " + fault
                            + "\nMend it in the datum window (Settings > Datum...).");
    }
}

void RequireDatumA()
{
    // The indices put the scale difference at 1, the rotations at 2 to 4, the shifts at 5 to 7,
    // the semi major axis at 8 and the inverse flattening at 9; datum B uses the same layout.
    RequireDatumNumbers(fd->TargetDatumName, "A",
                        {{fd->WGSa, "Semi major axis", 8}, {fd->WGSf_1, "Inverse flattening", 9},
                         {fd->WGSm, "Scale Difference", 1}, {fd->WGSrx, "X Rotation", 2}, {fd->WGSry, "Y Rotation", 3},
                         {fd->WGSrz, "Z Rotation", 4}, {fd->WGSdx, "X Shift", 5}, {fd->WGSdy, "Y Shift", 6},
                         {fd->WGSdz, "Z Shift", 7}});
}

void RequireDatumB()
{
    RequireDatumNumbers(fd->SourceDatumName, "B",
                        {{fd->LOCa, "Semi major axis", 8}, {fd->LOCf_1, "Inverse flattening", 9},
                         {fd->LOCm, "Scale Difference", 1}, {fd->LOCrx, "X Rotation", 2}, {fd->LOCry, "Y Rotation", 3},
                         {fd->LOCrz, "Z Rotation", 4}, {fd->LOCdx, "X Shift", 5}, {fd->LOCdy, "Y Shift", 6},
                         {fd->LOCdz, "Z Shift", 7}});
}

bool IsTmChain(ConversionChain chain)
{
    return chain == ConversionChain::GeographicToGrid || chain == ConversionChain::GridToGeographic;
}

// ConvertEcefCoordinates runs from the pair's second datum to its first; the other chains the other way.
bool PairRunsBackwards(ConversionChain chain)
{
    // These are the two chains whose input is ECEF; the constructor swaps the selectors for them,
    // so the pair still runs from the input panel's datum to the output panel's.
    return chain == ConversionChain::EcefToGeographic || chain == ConversionChain::EcefToEcef;
}

} // namespace

void RequireTmParameters()
{
    // The central meridian and reference latitude are read as angles, the other three as single
    // numbers; a comma in any of them goes to NumberFault.
    const std::vector<std::tuple<TEdit*, String, Field>> fields{
        {fTMParameters->CM, "Central Meridian", Field::Longitude},
        {fTMParameters->RL, "Reference Latitude", Field::Latitude},
        {fTMParameters->SF, "Scale Factor", Field::Number},
        {fTMParameters->FE, "False Easting", Field::Number},
        {fTMParameters->FN, "False Northing", Field::Number}};
    for (const auto& [edit, caption, kind] : fields) {
        const String fault = FieldFault(edit->Text, kind);
        if (!fault.empty())
            throw Exception("TM parameters: the " + caption + " \"" + edit->Text + "\" " + fault
                            + "\nClick the TM parameters to mend it.");
    }
}

String DatumNamesProblem()
{
    // A is checked before B, so when both are unnamed only A is reported. Trim makes a name of
    // blanks count as none.
    for (const auto& [name, letter] : {std::pair{fd->TargetDatumName, "A"}, std::pair{fd->SourceDatumName, "B"}}) {
        if (Trim(name->Text).empty())
            return String("Datum ") + letter +
                   " has no name, so the datum selectors cannot name it.\nName both datums in the datum window "
                   "(Settings > Datum...).";
    }
    // This compares the untrimmed texts, the same texts the selectors are matched against.
    if (fd->TargetDatumName->Text == fd->SourceDatumName->Text)
        return "Datums A and B are both named \"" + fd->TargetDatumName->Text +
               "\", so the datum selectors cannot tell them apart.\nGive them different names in the datum window "
               "(Settings > Datum...).";
    return {};
}

TCoordinateConversion::TCoordinateConversion(ConversionChain chain, TEdit* inputSelector, PanelSide inputSide,
                                             TEdit* outputSelector)
    : FChain(chain)
{
    // The names are checked first because RequireDatumChosen and the loop below tell the datums
    // apart by name alone.
    if (const String problem = DatumNamesProblem(); !problem.empty())
        throw Exception(problem);
    RequireDatumChosen(inputSelector, inputSide);
    // The output selector belongs to the opposite panel.
    RequireDatumChosen(outputSelector, inputSide == PanelSide::Left ? PanelSide::Right : PanelSide::Left);
    // Each selector decides which datum's parameters are checked. When both name the same datum,
    // it is checked twice and the other datum not at all.
    for (const String& name : {inputSelector->Text.Get(), outputSelector->Text.Get()}) {
        if (name == fd->TargetDatumName->Text)
            RequireDatumA();
        else
            RequireDatumB();
    }
    if (IsTmChain(chain))
        RequireTmParameters();
    // The decimals are read once here, so a change in the precision window only affects
    // conversions built after it.
    FDistanceDecimals = DistanceDecimals();
    FDegreeDecimals = DegreeDecimals();

    TEdit* first = PairRunsBackwards(chain) ? outputSelector : inputSelector;
    TEdit* second = PairRunsBackwards(chain) ? inputSelector : outputSelector;
    FDatumPair = ComposeDatumPair(fd->TargetDatumName, fd->SourceDatumName, first, second, fd->WGSa, fd->WGSf_1,
                                  fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz,
                                  fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx,
                                  fd->LOCdy, fd->LOCdz);
    if (IsTmChain(chain)) {
        // The projection is on the ellipsoid of the datum named on the grid side.
        TEdit* gridSide = chain == ConversionChain::GeographicToGrid ? outputSelector : inputSelector;
        // This is the datum of the angle side; it is passed after the grid side so that the grid
        // side's ellipsoid comes first.
        TEdit* geographicSide = chain == ConversionChain::GeographicToGrid ? inputSelector : outputSelector;
        FEllipsoidPair = ComposeEllipsoidPair(fd->TargetDatumName, fd->SourceDatumName, gridSide, geographicSide,
                                              fd->WGSa, fd->WGSf_1, fd->LOCa, fd->LOCf_1);
        FTmParameters = ComposeTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF,
                                            fTMParameters->FE, fTMParameters->FN);
        // RequireTmParameters has already checked that this text reads as a longitude.
        FCentralMeridian = ReadAngleField(fTMParameters->CM->Text, Field::Longitude).Degrees;
    }
}

int TCoordinateConversion::InputCount() const
{
    return static_cast<int>(ShapeOf(FChain).inputs.size());
}

int TCoordinateConversion::OutputCount() const
{
    return static_cast<int>(ShapeOf(FChain).outputs.size());
}

String TCoordinateConversion::InputText(const std::vector<String>& fields) const
{
    const ChainShape& shape = ShapeOf(FChain);
    String text;
    for (std::size_t i = 0; i < shape.inputs.size(); ++i) {
        // A missing field reads as empty text, which FieldFault refuses, so a short vector throws
        // for the first absent field instead of reading past the end.
        const String field = i < fields.size() ? fields[i] : String();
        const Field kind = shape.inputs[i];
        const String fault = FieldFault(field, kind);
        if (!fault.empty())
            throw EPointNotConverted(shape.inputNames[i] + " \"" + field + "\" " + fault);
        if (i > 0)
            text += BlankSeparator;
        // Angles become their decimal degrees in general form, so "41 30" is passed as 41.5;
        // number fields go through as typed.
        text += kind == Field::Number ? field : GeneralText(ReadAngleField(field, kind).Degrees);
    }
    return text;
}

std::vector<String> TCoordinateConversion::Convert(const std::vector<String>& fields) const
{
    return ConvertInput(InputText(fields));
}

std::vector<String> TCoordinateConversion::ConvertInput(const String& input) const
{
    String result;
    switch (FChain) {
    case ConversionChain::GeographicToEcef:
        result = ConvertCoordinates("XYZ", input, FDatumPair);
        break;
    case ConversionChain::EcefToGeographic:
        result = ConvertEcefCoordinates("BLH", input, FDatumPair);
        break;
    case ConversionChain::GeographicToGeographic:
        result = ConvertCoordinates("BLH", input, FDatumPair);
        break;
    case ConversionChain::GeographicToGrid:
        result = GeoToGrid(input, FDatumPair, FTmParameters, FEllipsoidPair);
        break;
    case ConversionChain::GridToGeographic:
        result = GridToGeo(input, FDatumPair, FTmParameters, FEllipsoidPair);
        break;
    case ConversionChain::EcefToEcef:
        result = ConvertEcefCoordinates("XYZ", input, FDatumPair);
        break;
    }
    // The TM chains fail only where their datum step does, on the polar axis, and say it with the engine's
    // failure text.
    if (result.empty() || (IsTmChain(FChain) && result == FailureText))
        throw EPointNotConverted("The point could not be converted: it lies on or next to the polar axis, where "
                                 "it has no geographic position.");

    // The span limits reading to as many numbers as the chain outputs, two or three, inside the
    // array of three.
    const std::vector<Unit>& units = ShapeOf(FChain).outputs;
    std::array<long double, 3> values{};
    const std::span<long double> read(values.data(), units.size());
    if (!ReadAllNumbers(result, read, NumberWidth::Extended)
        || !std::all_of(read.begin(), read.end(), [](long double v) { return std::isfinite(v); }))
        throw EPointNotConverted("The point could not be converted: its result is no finite number.");
    std::vector<String> outputs;
    for (std::size_t i = 0; i < units.size(); ++i)
        outputs.push_back(FixedText(values[i], units[i] == Unit::Metres ? FDistanceDecimals : FDegreeDecimals));
    return outputs;
}

bool TCoordinateConversion::OutsideTmSeriesWidth(const String& input, const std::vector<String>& outputs) const
{
    std::array<long double, 2> position{};
    // position[1] is the longitude in both cases: the geographic to grid input is latitude then
    // longitude, and the first two grid to geographic outputs are too. Those outputs are rejoined
    // with a blank so they can be read the same way. Any other chain, or an output count other
    // than two, gives false.
    const bool read = FChain == ConversionChain::GeographicToGrid  ? ReadAllNumbers(input, position, NumberWidth::Extended)
                      : FChain == ConversionChain::GridToGeographic && outputs.size() == 2
                          ? ReadAllNumbers(outputs[0] + BlankSeparator + outputs[1], position, NumberWidth::Extended)
                          : false;
    return read && BeyondTmSeriesWidth(static_cast<double>(position[1]), static_cast<double>(FCentralMeridian));
}

String TmSeriesWidthWarning(int points)
{
    // The count picks singular or plural wording, and the half width comes from
    // TmSeriesHalfWidthDegrees, so the text follows any change to that value.
    return IntToStr(points) + (points == 1 ? " point lies" : " points lie") + " more than " +
           FloatToStr(TmSeriesHalfWidthDegrees) +
           " degrees of longitude from the central meridian, where the Transverse Mercator series lose their "
           "accuracy (metres instead of millimetres): check the points and the TM parameters.";
}
