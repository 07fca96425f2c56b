#pragma once
// One conversion of the four conversion tabs, as a click runs it: the datums, TM parameters and output decimals
// read once from their windows, then any number of points converted with them (one for a point button, every
// row for a grid button).
//
// A conversion runs from the datum named by the input panel's selector to the datum named by the output
// panel's. It is refused before any point is touched, with a message that names what to mend, when datums A and
// B bear the same name (the pair would then always run A to B), when a selector names neither datum, or when
// a parameter of a datum taking part, or of the TM window, is not a number. A point is refused when one of its
// fields is not a number: an angle is D, DM or DMS (one to three numbers and nothing else) and a position (a
// latitude within 90, a longitude within 180 degrees), every other field exactly one number, so an empty or
// mistyped field is never read as 0 or cut short. A comma in a field or a TM parameter is refused as a decimal
// comma, the way the file readers warn of one.
#include <optional>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"

class TEdit;

// The engine chain of a conversion, with the kind of its input and output points.
enum class ConversionChain {
    GeographicToEcef,       // ConvertCoordinates "XYZ": latitude, longitude, height -> X, Y, Z
    EcefToGeographic,       // ConvertEcefCoordinates "BLH": X, Y, Z -> latitude, longitude, height
    GeographicToGeographic, // ConvertCoordinates "BLH"
    GeographicToGrid,       // GeoToGrid: latitude, longitude -> easting, northing
    GridToGeographic,       // GridToGeo: easting, northing -> latitude, longitude
    EcefToEcef,             // ConvertEcefCoordinates "XYZ"
};

// Which panel of its tab a selector belongs to, for the messages.
enum class PanelSide { Left, Right };

// A point that was not converted; Message says why, naming the field at fault.
class EPointNotConverted : public Exception {
    using Exception::Exception;
};

// Refuses TM parameters of the TM window that are not numbers: Exception naming the parameter at fault.
void RequireTmParameters();

// Why datums A and B of the datum window cannot be told apart by a selector (a datum without a name, both of
// one name), with what to mend; "" when they can.
String DatumNamesProblem();

class TCoordinateConversion {
public:
    // Reads datums A and B of the datum window `fd`, the TM window's parameters (TM chains only) and the
    // decimals of the precision window. Exception with a message when the conversion is refused (see above);
    // EConvertError when a decimals text is not an integer.
    TCoordinateConversion(ConversionChain chain, TEdit* inputSelector, PanelSide inputSide, TEdit* outputSelector);

    // How many fields a point has on input (3, or 2 on the TM tab) and on output.
    int InputCount() const;
    int OutputCount() const;

    // The engine's input text of a point, its fields joined by one blank: angles as the general form of their
    // decimal degrees, other fields as typed. EPointNotConverted when a field is not a number.
    String InputText(const std::vector<String>& fields) const;

    // The converted point in fixed notation, metres with the UDist and degrees with the UDeg decimals read at
    // construction. EPointNotConverted when a field is not a number or the engine gives no finite result.
    std::vector<String> Convert(const std::vector<String>& fields) const;

    // The engine's parameter texts the conversion was built with (the TM texts empty off the TM tab), for the
    // direct conversion of whole files.
    const String& DatumPair() const { return FDatumPair; }
    const String& TmParameters() const { return FTmParameters; }
    const String& EllipsoidPair() const { return FEllipsoidPair; }
    // The same from the engine's input text of the point (InputText).
    std::vector<String> ConvertInput(const String& input) const;
    // TM chains: whether the point lies more than TmSeriesHalfWidthDegrees of longitude from the central
    // meridian, judged by the input's longitude (geographic to grid) or the result's (grid to geographic), where
    // the series lose their accuracy. False on the other chains.
    bool OutsideTmSeriesWidth(const String& input, const std::vector<String>& outputs) const;

private:
    ConversionChain FChain;
    String FDatumPair;
    String FTmParameters;
    String FEllipsoidPair;
    int FDistanceDecimals = 0;
    int FDegreeDecimals = 0;
    long double FCentralMeridian = 0;
};

// What a conversion says of its points beyond the TM series' width: "2 points lie more than 6 degrees ...".
String TmSeriesWidthWarning(int points);
