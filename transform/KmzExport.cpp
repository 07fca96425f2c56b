/*
 * Builds a KML document of a row source's geographic points, packs it as the single deflated
 * member of a ZIP archive, and words the outcome as a message. ExportPointsToKmz first scans for
 * one row whose angles read. It then walks the rows twice, once for the white "Points" placemarks
 * and once for the yellow "Elevations" ones, handing the text to a TKmzWriter in pieces of about
 * PieceBytes so the whole document is never held at once. TKmzWriter deflates through
 * TZipMemberStream into a TReplacingFile and keeps the errno of the failing step; Commit must come
 * last and gives the file its name. ParseAngleText turns each cell into signed decimal degrees,
 * and KmlDegrees prints them.
 */
#include "transform/KmzExport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"
#include "exchange/ZipStream.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "transform/CoordinateFields.h"

namespace {

// Any round placemark image serves; the styles only colour it.
const String IconAddress = "https://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";

struct TGridPoint {
    double Latitude = 0;
    double Longitude = 0;
};

// Blank rows are passed over silently; Refused ones are counted for the message.
enum class TRowKind { Point, Blank, Refused };

// The row's point when its latitude and longitude both read; Blank when both cells are empty.
TRowKind ReadGridPoint(const TGridPointTexts& texts, TGridPoint& point)
{
    // Only two empty cells make a row Blank; a single empty cell parses as NaN below, so the row
    // is Refused.
    if (texts.Latitude.empty() && texts.Longitude.empty())
        return TRowKind::Blank;
    const long double lat = ParseAngleText(texts.Latitude);
    const long double lon = ParseAngleText(texts.Longitude);
    if (std::isnan(lat) || std::isnan(lon))
        return TRowKind::Refused;
    point.Latitude = static_cast<double>(lat);
    point.Longitude = static_cast<double>(lon);
    return TRowKind::Point;
}

// Counts a refused row and keeps the first one's number and angle texts.
void NoteRefused(TKmzExportResult& result, long long row, const TGridPointTexts& texts)
{
    // The post-increment lets only the first refused row record its details; the row index counts
    // from 0, so index 4 is reported as row 5.
    if (result.Refused++ == 0) {
        result.FirstRefusedRow = row + 1;
        result.FirstRefusedAngles = "\"" + texts.Latitude + "\" \"" + texts.Longitude + "\"";
    }
}

// The colours are KML's aabbggrr hex: "ff00ffff" is opaque with blue 00 and green and red ff, that
// is yellow. The icon and the label take the same colour.
void AddStyle(String& kml, const char* id, const char* color)
{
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

// The name and the height go through XmlEscaped because both are cell text as typed; KML
// coordinates go longitude first, then latitude, then height.
void AddPlacemark(String& kml, const String& name, bool hasName, const char* style, const TGridPoint& point,
                  const String& height)
{
    kml += "    <Placemark>\r\n";
    if (hasName)
        kml += "      <name>" + XmlEscaped(name) + "</name>\r\n";
    kml += String("      <styleUrl>#") + style + "</styleUrl>\r\n";
    kml += "      <Point>\r\n";
    kml += "        <coordinates>" + KmlDegrees(point.Longitude) + "," + KmlDegrees(point.Latitude) + "," +
           XmlEscaped(height) + "</coordinates>\r\n";
    kml += "      </Point>\r\n";
    kml += "    </Placemark>\r\n";
}

// The archive's bytes go through a temporary file beside it; the failure of a write keeps its errno.
class TKmzWriter {
public:
    // FFile is declared before FZip, so the file is opened before the stream and its sink exist.
    // The sink clears errno before each write so a stale value is not reported, and falls back to
    // EIO when a failed write sets none.
    TKmzWriter(const String& path, const String& memberName)
        : FFile(path), FZip(memberName, [this](const char* data, std::size_t size) {
              errno = 0;
              if (FFile.Write(data, size))
                  return true;
              FError = errno != 0 ? errno : EIO;
              return false;
          })
    {
        if (!FFile.IsOpen())
            FError = errno != 0 ? errno : EIO;
    }

    // When the file never opened, nothing reaches the stream, and FError already holds the errno
    // of the open.
    bool Write(const String& bytes) { return FFile.IsOpen() && FZip.Write(bytes.data(), bytes.size()); }

    // Ends the archive and gives it its name; the result says how it went.
    TKmzOutcome Commit()
    {
        // Finish writes the last deflated bytes and the archive's closing records; only after that
        // is the temporary file committed under its name. Any failure falls through to Failure.
        if (FFile.IsOpen() && FZip.Finish()) {
            errno = 0;
            if (FFile.Commit())
                return TKmzOutcome::Written;
            FError = errno != 0 ? errno : EIO;
        }
        return Failure();
    }

    // TooLarge is told apart from other failures so the message can name the size limit instead of
    // an errno text.
    TKmzOutcome Failure() const { return FZip.TooLarge() ? TKmzOutcome::TooLarge : TKmzOutcome::CannotWrite; }

    int Error() const { return FError; }

private:
    TReplacingFile FFile;
    TZipMemberStream FZip;
    int FError = 0;
};

// Text is deflated in pieces of about this many bytes.
constexpr std::size_t PieceBytes = 1 << 18;
// Rows between two reports of progress.
constexpr long long RowsPerReport = 4096;

} // namespace

long double ParseAngleText(const String& text)
{
    constexpr long double NoAngle = std::numeric_limits<long double>::quiet_NaN();
    String s = StringReplace(Trim(text), "\xC2\xB0", " "); // the degree sign in UTF-8
    for (char& c : s)
        if (c == '"' || c == '\'' || c == ',' || c == ':' || c == ';' || c == '\t')
            c = ' ';
    const bool southOrWest = s.find_first_of("SsWw") != String::npos;

    // Up to three numbers, blanks between; a letter glued to a number ends it and the numbers ("36E").
    long double parts[3] = {};
    int fields = 0;
    std::string_view rest(s);
    while (fields < 3) {
        // Skips the blanks before the next number; std::min keeps npos (nothing but blanks left)
        // from overrunning remove_prefix.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        const std::size_t length = ReadLeadingNumber(rest, parts[fields]);
        // An unreadable or infinite part ends the reading with the parts read so far; parts never
        // read stay 0.
        if (length == 0 || !std::isfinite(parts[fields]))
            break;
        ++fields;
        rest.remove_prefix(length);
        // Tracing "29 0 36E": 29 and 0 are each followed by a blank, 36 is counted as the third
        // part, and the glued E stops the loop, giving 29 + 0/60 + 36/3600 = 29.01.
        if (!rest.empty() && rest[0] != ' ')
            break;
    }
    // With no number at all, or with parts that AnglePartsFault rejects, the result is NaN, which
    // ReadGridPoint treats as a refused cell.
    if (fields == 0 || !AnglePartsFault(parts, fields).empty())
        return NoAngle;
    // The sign comes from the text, not from parts[0]: "-0 30 0" reads parts[0] as -0, and fabs
    // together with this test still gives -0.5. s is non-empty here because at least one field was
    // read.
    const bool minus = s[0] == '-';
    const long double r = std::fabs(parts[0]) + parts[1] / 60 + parts[2] / 3600;
    // The sum is rounded to double before the sign is applied, so the long double result carries
    // only the precision of the double it is stored in.
    const double stored = static_cast<double>(r);
    return southOrWest || minus ? -stored : stored;
}

String KmlDegrees(double value)
{
    // std::to_chars ignores the locale and writes no terminator, so the string is built from
    // buffer up to result.ptr. 400 bytes hold the widest finite double in fixed form with eight
    // decimals, about 320 characters.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    return String(buffer, result.ptr);
}

TKmzExportResult WriteKmzFile(const String& path, const String& memberName, const String& kml)
{
    TKmzExportResult result;
    result.ArchivePath = path;
    TKmzWriter writer(path, memberName);
    // The whole document goes in one Write; if that fails, Commit is skipped and Failure reports
    // the outcome, with the writer's errno either way.
    result.Outcome = writer.Write(kml) ? writer.Commit() : writer.Failure();
    result.Error = writer.Error();
    return result;
}

TKmzExportResult ExportPointsToKmz(const TGridPointSource& points, const String& path,
                                   const std::function<bool(long long rowsDone)>& progress)
{
    TKmzExportResult result;
    // "survey.csv" gives "survey.zvj.kmz", and the archive member below is "survey.zvj.kml".
    result.ArchivePath = ChangeFileExt(path, ".zvj.kmz");
    TGridPointTexts texts;
    TGridPoint point;
    bool any = false;
    // The scan stops at the first row whose angles read. Refused rows before it are counted so
    // that, when no row reads, the result can still say why.
    for (long long row = 0; !any && points(row, texts); ++row) {
        const TRowKind kind = ReadGridPoint(texts, point);
        any = kind == TRowKind::Point;
        if (kind == TRowKind::Refused)
            NoteRefused(result, row, texts);
    }
    // Without a readable row the writer is never constructed, so no file is opened or replaced.
    if (!any)
        return result;
    result.Refused = 0; // counted again with the rows written

    TKmzWriter writer(result.ArchivePath, ExtractFileName(ChangeFileExt(path, ".zvj.kml")));
    String kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                 "<Document>\r\n";
    kml += "  <name>" + XmlEscaped(ExtractFileName(result.ArchivePath)) + "</name>\r\n";
    AddStyle(kml, "whitePoint", "ffffffff");
    AddStyle(kml, "yellowPoint", "ff00ffff");
    kml += "  <Folder>\r\n    <name>Points</name>\r\n";
    long long done = 0;
    bool written = true;
    // Every row is read twice, once for each folder. The "Points" folder is opened above, and this
    // line closes it before opening "Elevations".
    for (const bool elevations : {false, true}) {
        if (elevations)
            kml += "  </Folder>\r\n  <Folder>\r\n    <name>Elevations</name>\r\n";
        // A failed write ends both passes, because `written` is also tested when the second pass
        // starts.
        for (long long row = 0; written && points(row, texts); ++row) {
            const TRowKind kind = ReadGridPoint(texts, point);
            if (kind == TRowKind::Point) {
                if (elevations)
                    AddPlacemark(kml, texts.Height + " m", true, "yellowPoint", point, texts.Height);
                else
                    AddPlacemark(kml, texts.Name, !texts.Name.empty(), "whitePoint", point, texts.Height);
                // Points are counted only in the first pass, so each written row counts once.
                result.Points += elevations ? 0 : 1;
            } else if (kind == TRowKind::Refused && !elevations) {
                NoteRefused(result, row, texts);
            }
            // Pieces go to the writer as the text grows. After a failed write the text is still
            // cleared, and the final Write below is skipped.
            if (kml.size() >= PieceBytes) {
                written = writer.Write(kml);
                kml.clear();
            }
            // `done` runs over both passes, so it reaches twice the row count. The callback sees
            // 4096, 8192 and so on, and a false return ends the export as Stopped.
            if (++done % RowsPerReport == 0 && progress && !progress(done)) {
                result.Outcome = TKmzOutcome::Stopped;
                return result; // the temporary file goes with the writer
            }
        }
    }
    kml += "  </Folder>\r\n</Document>\r\n</kml>\r\n";
    // A last report before the final piece lets a stop asked for at the very end still leave no
    // archive.
    if (progress && !progress(done)) {
        result.Outcome = TKmzOutcome::Stopped;
        return result;
    }
    result.Outcome = written && writer.Write(kml) ? writer.Commit() : writer.Failure();
    result.Error = writer.Error();
    return result;
}

String KmzExportMessage(const TKmzExportResult& result)
{
    // Only the CannotWrite message carries the errno text.
    const String reason = result.Error != 0 ? String(": ") + SysErrorMessage(result.Error) : String();
    String refused;
    // With Refused 2 and FirstRefusedRow 7, the note reads "2 rows left out: … (the first is row
    // 7: "a" "b")."
    if (result.Refused > 0)
        refused = IntToStr(result.Refused) + (result.Refused == 1 ? " row" : " rows") +
                  " left out: the latitude and longitude do not both read as angles (the first is row " +
                  IntToStr(result.FirstRefusedRow) + ": " + result.FirstRefusedAngles + ").";
    switch (result.Outcome) {
    case TKmzOutcome::Written:
        return "KMZ file created: " + result.ArchivePath + (refused.empty() ? String() : "\n" + refused);
    // NoPoints yields an empty text when no row was refused, and Stopped always yields one.
    case TKmzOutcome::NoPoints:
        return refused.empty() ? String() : "No KMZ file created: " + refused;
    case TKmzOutcome::CannotWrite:
        return "Cannot create file \"" + result.ArchivePath + "\"" + reason;
    case TKmzOutcome::TooLarge:
        return "Cannot create file \"" + result.ArchivePath + "\": the archive would pass 4 GiB";
    case TKmzOutcome::Stopped:
        break;
    }
    return {};
}
