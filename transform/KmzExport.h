#pragma once
// The KMZ export of a conversion grid's geographic points: the "KMZ" buttons of the tabs "Datum Trans" and
// "TM/UTM/GK Trans". One KML document with the folders "Points" and "Elevations", packed as the only deflated
// member of a ZIP archive named "<p>.zvj.kmz".
#include "platform/vcl/Types.h"

class TStringGrid;

// An angle text in decimal degrees: "41.5", "41 30", "41 30 15.5 N", "41°30'15.5\"", "-0 30 0". Quotes,
// apostrophes, commas, colons, semicolons and degree signs separate like blanks; S, s, W or w anywhere make it
// negative, as does a minus sign on the degrees. A letter glued to a number ends it ("29 0 36E" is 29.01).
// NaN when the text is empty or does not start with a number, and when minutes or seconds are negative or
// not below 60 ("46 75").
long double ParseAngleText(const String& text);

// The angle as the KML coordinates carry it: fixed point with eight decimals, '.' whatever the locale.
String KmlDegrees(double value);

// The KML document of the grid's qualifying rows (column 0 name, 1 latitude, 2 longitude, 3 height; a row
// qualifies when both angles read), named `documentName`; "" when no row qualifies. Every text is
// XML-escaped. Lines end with CR LF.
String GridPointsKml(TStringGrid* grid, const String& documentName);

// Writes `path` with its extension replaced by ".zvj.kmz": the KML document as its one member "<name>.zvj.kml",
// through a temporary file, so a failure keeps an older archive. Then says so and asks the desktop to open
// it. Nothing at all when no row qualifies. EFCreateError when the archive cannot be written.
void ExportGridToKmz(TStringGrid* grid, const String& path);

// Writes `kml` as the one member `memberName` of the KMZ archive at `path`, through a temporary file.
// EFCreateError when it cannot be written; the file that was there stays.
void WriteKmzFile(const String& path, const String& memberName, const String& kml);
