#pragma once
// The small ASCII DXF drawing of the placemark rows: POINT entities on layer "POINTS", POLYLINEs of VERTEXes on
// "LINES" and "POLYGONS" (closed flag), and a TEXT label of height 2.0 on "LABELS" for each named feature.
// The header names the version (AC1009) and the code page of the labels ($DWGCODEPAGE); no tables, no blocks:
// any reader of R12 files takes it.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/vcl/Types.h"
#include "transformcore/KmlPlacemarks.h"

// Easting and northing of a latitude and longitude (degrees), or nothing when the projection fails.
using TGridProjector = std::function<std::optional<std::pair<double, double>>(long double lat, long double lon)>;

struct TDxfFeatureCounts {
    int Points = 0;
    int Lines = 0;
    int Polygons = 0;
};

// True when the kind (trimmed) is "POINT", "LINE" or "POLYGON".
bool IsFeatureKind(const String& kind);

// Longitude, latitude (degrees) and altitude (metres) of a placemark row.
struct TPlacemarkPosition {
    double Longitude = 0;
    double Latitude = 0;
    double Altitude = 0;
};

// The numbers of the row `gridRow` (1 for the first after the titles) as typed numbers are read: ETypedNumber
// `Row <gridRow>, <column title> "<text>" <fault>` for a text that is no number finite as a double.
TPlacemarkPosition PlacemarkPosition(const TPlacemarkRow& row, int gridRow);

// Every feature row read as PlacemarkPosition reads it, the first row after the titles being rows[0]: the
// first that holds no number is refused before anything is projected or written.
void RequirePlacemarkNumbers(const std::vector<TPlacemarkRow>& rows);

// The drawing of the rows in order (RequirePlacemarkNumbers holding), consecutive rows with one feature number
// forming one feature. A row whose projection fails gives no vertex; a feature without vertices is left out.
// Coordinates carry three decimals. The labels are in the code page that holds them (DrawingCodePage). Lines
// end with CR LF.
String PlacemarkRowsDxf(const std::vector<TPlacemarkRow>& rows, const TGridProjector& project,
                        TDxfFeatureCounts& counts);

// A DXF value of free text in the drawing's code page: control characters (CR, LF, tab ...) as blanks, so the
// text cannot break the group structure, and characters beyond ASCII as EncodeInCodePage writes them.
String DxfTextValue(const String& text, int codePage);

// Three decimals, '.' whatever the locale.
String DxfCoordinate(double value);
