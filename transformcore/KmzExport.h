#pragma once
// The KMZ export of a conversion grid's geographic points: the "KMZ" buttons of the tabs "Datum Trans" and
// "TM/UTM/GK Trans". One KML document with the folders "Points" and "Elevations", packed as the only deflated
// member of a ZIP archive named "<p>.zvj.kmz". The document is deflated into the archive while it is written,
// so memory stays small whatever the count of points. Nothing here opens a window: the form reads the grid
// for it and says what the export returns.
#include <functional>

#include "platform/vcl/Types.h"

// The angle as the KML coordinates carry it: fixed point with eight decimals, '.' whatever the locale.
String KmlDegrees(double value);

// The texts of one grid row, trimmed: point name (column 0), latitude (1), longitude (2) and height (3; "0"
// for a grid without that column).
struct TGridPointTexts {
    String Name, Latitude, Longitude, Height;
};
// Puts the texts of data row `row` (from 0) of the points; false past the last row.
using TGridPointSource = std::function<bool(long long row, TGridPointTexts& texts)>;

enum class TKmzOutcome { Written, NoPoints, CannotWrite, TooLarge, Stopped };

struct TKmzExportResult {
    TKmzOutcome Outcome = TKmzOutcome::NoPoints;
    String ArchivePath;
    long long Points = 0; // qualifying rows written
    // Rows left out because an angle cell holds no position (ParseAngleText on its axis: no angle, or beyond 90
    // or 180 degrees; rows with both cells empty are no rows): their count and the first one's row number (from
    // 1), texts and the reason.
    long long Refused = 0;
    long long FirstRefusedRow = 0;
    String FirstRefusedAngles;
    String FirstRefusedReason;
    int Error = 0; // errno of a failed write
};

// Writes `path` with its extension replaced by ".zvj.kmz": the KML document of the qualifying rows (both
// angles read) as its one member "<name>.zvj.kml", through a temporary file, so a failed or stopped export
// leaves an older archive as it was and no new one. NoPoints, writing nothing, when no row qualifies. Every
// text is XML-escaped; lines end with CR LF. `progress` (when given) hears every few thousand rows how many
// rows of the two folders are done; its false stops the export.
TKmzExportResult ExportPointsToKmz(const TGridPointSource& points, const String& path,
                                   const std::function<bool(long long rowsDone)>& progress = {});

// What the form says of a result: "KMZ file created: <path>", or the failure with the file and the system's
// reason, each with the rows left out; empty for Stopped, and for NoPoints when no row was left out.
String KmzExportMessage(const TKmzExportResult& result);
