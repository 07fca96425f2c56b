/*
 * Writes the latitude and longitude points of a grid as a KMZ archive through TKmlDocumentFile.
 * ExportPointsToKmz first reads rows only until one is a position, and writes nothing when none
 * is. Otherwise it builds a KML document with two icon styles and two folders, making one full
 * pass over the rows for each: "Points" named by the row's name, "Elevations" named by its height.
 * The text goes to the writer in pieces of about KmlPieceBytes, and only the final Commit
 * completes the archive; KmzExportMessage turns the result into the user's message.
 */
#include "transformcore/KmzExport.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "exchange/KmlDocumentFile.h"
#include "geodesy/AngleReading.h"
#include "exchange/KmlText.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Any round placemark image serves; the styles only colour it.
const String IconAddress = "https://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";

struct TGridPoint {
    double Latitude = 0;
    double Longitude = 0;
};

enum class TRowKind { Point, Blank, Refused };

// The row's point when its latitude and longitude both read as a position; Blank when both cells are empty.
TRowKind ReadGridPoint(const TGridPointTexts& texts, TGridPoint& point)
{
    // Only both cells empty make a blank row; a row with one cell filled goes to the parse and is
    // refused if either angle gives NaN.
    if (texts.Latitude.empty() && texts.Longitude.empty())
        return TRowKind::Blank;
    // The angles are read as long double and narrowed to double only once both are known to be
    // numbers.
    const long double lat = ParseAngleText(texts.Latitude, AngleAxis::Latitude);
    const long double lon = ParseAngleText(texts.Longitude, AngleAxis::Longitude);
    if (std::isnan(lat) || std::isnan(lon))
        return TRowKind::Refused;
    point.Latitude = static_cast<double>(lat);
    point.Longitude = static_cast<double>(lon);
    return TRowKind::Point;
}

// Counts a refused row and keeps the first one's number, angle texts and why they are no position.
void NoteRefused(TKmzExportResult& result, long long row, const TGridPointTexts& texts)
{
    // Only the first refused row keeps its details, while Refused counts them all; FirstRefusedRow
    // counts from 1, so grid row 0 is reported as row 1.
    if (result.Refused++ == 0) {
        result.FirstRefusedRow = row + 1;
        result.FirstRefusedAngles = "\"" + texts.Latitude + "\" \"" + texts.Longitude + "\"";
        const AngleReading lat = ReadAngleText(texts.Latitude, AngleAxis::Latitude);
        // The latitude's fault is given when it does not read, and the longitude's only when the
        // latitude reads, so a row with both wrong names the latitude.
        result.FirstRefusedReason = lat.Read() ? "longitude " + ReadAngleText(texts.Longitude, AngleAxis::Longitude).Fault
                                               : "latitude " + lat.Fault;
    }
}

void AddStyle(String& kml, const char* id, const char* color)
{
    // The same colour text goes into the icon and the label, so a point and its name show alike.
    kml += String("  <Style id=\"") + id + "\">\r\n";
    kml += "    <IconStyle>\r\n";
    kml += String("      <color>") + color + "</color>\r\n";
    kml += "      <scale>1.2</scale>\r\n";
    kml += "      <Icon>\r\n";
    kml += "        <href>" + IconAddress + "</href>\r\n";
    kml += "      </Icon>\r\n";
    kml += "    </IconStyle>\r\n";
    kml += "    <LabelStyle>\r\n";
    kml += String("      <color>") + color + "</color>\r\n";
    kml += "      <scale>1.0</scale>\r\n";
    kml += "    </LabelStyle>\r\n";
    kml += "  </Style>\r\n";
}

void AddPlacemark(String& kml, const String& name, bool hasName, const char* style, const TGridPoint& point,
                  const String& height)
{
    kml += "    <Placemark>\r\n";
    // A nameless point in the Points folder gets no name element rather than an empty one.
    if (hasName)
        kml += "      <name>" + XmlEscaped(name) + "</name>\r\n";
    kml += String("      <styleUrl>#") + style + "</styleUrl>\r\n";
    kml += "      <Point>\r\n";
    // KML's tuple is lon,lat[,alt]: a point without height has no altitude, not an empty one.
    kml += "        <coordinates>" + KmlDegrees(point.Longitude) + "," + KmlDegrees(point.Latitude) +
           (height.empty() ? String() : "," + XmlEscaped(height)) + "</coordinates>\r\n";
    kml += "      </Point>\r\n";
    kml += "    </Placemark>\r\n";
}

// Rows between two reports of progress.
constexpr long long RowsPerReport = 4096;

} // namespace

String KmlDegrees(double value)
{
    // 400 bytes hold any double in fixed notation: the largest has 309 integer digits, and with a
    // sign, the point and 8 decimals that makes 319.
    char buffer[400];
    // Always eight decimals, e.g. 12.5 gives "12.50000000"; to_chars writes "." whatever the
    // locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    return String(buffer, result.ptr);
}

TKmzExportResult ExportPointsToKmz(const TGridPointSource& points, const String& path,
                                   const std::function<bool(long long rowsDone)>& progress)
{
    TKmzExportResult result;
    // ChangeFileExt replaces the path's extension, so "points.csv" becomes "points.zvj.kmz"; the
    // KML inside takes the same base name with ".zvj.kml".
    result.ArchivePath = ChangeFileExt(path, ".zvj.kmz");
    TGridPointTexts texts;
    TGridPoint point;
    bool any = false;
    // This scan stops at the first position, so before writing only the leading blank or refused
    // rows are read.
    for (long long row = 0; !any && points(row, texts); ++row) {
        const TRowKind kind = ReadGridPoint(texts, point);
        any = kind == TRowKind::Point;
        if (kind == TRowKind::Refused)
            NoteRefused(result, row, texts);
    }
    // Without any position nothing is written; the refused rows counted in this scan, here every
    // row that is not blank, stay for the message.
    if (!any)
        return result;
    result.Refused = 0; // counted again with the rows written

    TKmlDocumentFile writer(result.ArchivePath, ExtractFileName(ChangeFileExt(path, ".zvj.kml")));
    String kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                 "<Document>\r\n";
    kml += "  <name>" + XmlEscaped(ExtractFileName(result.ArchivePath)) + "</name>\r\n";
    AddStyle(kml, "whitePoint", "ffffffff");
    AddStyle(kml, "yellowPoint", "ff00ffff");
    kml += "  <Folder>\r\n    <name>Points</name>\r\n";
    long long done = 0;
    bool written = true;
    // Two passes over the same rows: false writes the Points folder, and true closes it and writes
    // Elevations, so each position gives two placemarks.
    for (const bool elevations : {false, true}) {
        if (elevations)
            kml += "  </Folder>\r\n  <Folder>\r\n    <name>Elevations</name>\r\n";
        // After a failed write `written` stays false, which ends this pass and keeps the second
        // pass from reading any row.
        for (long long row = 0; written && points(row, texts); ++row) {
            const TRowKind kind = ReadGridPoint(texts, point);
            if (kind == TRowKind::Point) {
                // The elevation placemark is named by the height text with " m" after it, and
                // carries the same height as its altitude.
                if (elevations)
                    AddPlacemark(kml, texts.Height + " m", true, "yellowPoint", point, texts.Height);
                else
                    AddPlacemark(kml, texts.Name, !texts.Name.empty(), "whitePoint", point, texts.Height);
                // Points counts each position once, in the first pass.
                result.Points += elevations ? 0 : 1;
            } else if (kind == TRowKind::Refused && !elevations) {
                NoteRefused(result, row, texts);
            }
            // Text goes to the writer once it reaches KmlPieceBytes, so about one piece plus one
            // placemark is held at a time.
            if (kml.size() >= KmlPieceBytes) {
                written = writer.Write(kml);
                kml.clear();
            }
            // `done` counts the rows of both passes, so the last report is about twice the row
            // count; a progress that returns false ends with Stopped before any Commit.
            if (++done % RowsPerReport == 0 && progress && !progress(done)) {
                result.Outcome = TKmzOutcome::Stopped;
                return result; // the temporary file goes with the writer
            }
        }
    }
    kml += "  </Folder>\r\n</Document>\r\n</kml>\r\n";
    // A last report is asked before the final piece and the commit, so a stop here still comes
    // before Commit.
    if (progress && !progress(done)) {
        result.Outcome = TKmzOutcome::Stopped;
        return result;
    }
    // Commit is reached only when every piece and the closing tags are written.
    if (written && writer.Write(kml) && writer.Commit()) {
        result.Outcome = TKmzOutcome::Written;
        return result;
    }
    // The failure is TooLarge when the writer says so, else CannotWrite, with the writer's error
    // number for the message.
    result.Outcome = writer.TooLarge() ? TKmzOutcome::TooLarge : TKmzOutcome::CannotWrite;
    result.Error = writer.Error();
    return result;
}

String KmzExportMessage(const TKmzExportResult& result)
{
    String refused;
    // The refused sentence is shared: it follows the success line, or it is the whole text when no
    // point was found.
    if (result.Refused > 0)
        refused = IntToStr(result.Refused) + (result.Refused == 1 ? " row" : " rows") +
                  " left out: the latitude and longitude do not both read as a position (the first is row " +
                  IntToStr(result.FirstRefusedRow) + ": " + result.FirstRefusedAngles + ", its " +
                  result.FirstRefusedReason + ").";
    switch (result.Outcome) {
    case TKmzOutcome::Written:
        return "KMZ file created: " + result.ArchivePath + (refused.empty() ? String() : "\n" + refused);
    case TKmzOutcome::NoPoints:
        // NoPoints with no refused rows gives an empty text, as Stopped does.
        return refused.empty() ? String() : "No KMZ file created: " + refused;
    case TKmzOutcome::CannotWrite:
    case TKmzOutcome::TooLarge:
        return KmlFileFailureText(result.ArchivePath, result.Error, result.Outcome == TKmzOutcome::TooLarge);
    case TKmzOutcome::Stopped:
        break;
    }
    return {};
}
