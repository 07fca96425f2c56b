#include "transform/KmzExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/LeadingNumber.h"
#include "platform/vcl/SysUtils.h"
#include "transform/CoordinateFields.h"

namespace {

// Any round placemark image serves; the styles only colour it.
const String IconAddress = "https://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";

struct TGridPoint {
    String Name;
    String Height;
    double Latitude = 0;
    double Longitude = 0;
};

// The row's point when its latitude and longitude both read.
bool ReadGridPoint(TStringGrid* grid, int row, TGridPoint& point)
{
    const String latitude = Trim(grid->Cells[1][row]);
    const String longitude = Trim(grid->Cells[2][row]);
    if (latitude.empty() || longitude.empty())
        return false;
    const long double lat = ParseAngleText(latitude);
    const long double lon = ParseAngleText(longitude);
    if (std::isnan(lat) || std::isnan(lon))
        return false;
    point.Latitude = static_cast<double>(lat);
    point.Longitude = static_cast<double>(lon);
    point.Name = Trim(grid->Cells[0][row]);
    point.Height = grid->ColCount >= 4 ? Trim(grid->Cells[3][row]) : String("0");
    return true;
}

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

void AddPlacemark(String& kml, const String& name, bool hasName, const char* style, const TGridPoint& point)
{
    kml += "    <Placemark>\r\n";
    if (hasName)
        kml += "      <name>" + XmlEscaped(name) + "</name>\r\n";
    kml += String("      <styleUrl>#") + style + "</styleUrl>\r\n";
    kml += "      <Point>\r\n";
    kml += "        <coordinates>" + KmlDegrees(point.Longitude) + "," + KmlDegrees(point.Latitude) + "," +
           XmlEscaped(point.Height) + "</coordinates>\r\n";
    kml += "      </Point>\r\n";
    kml += "    </Placemark>\r\n";
}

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
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        const std::size_t length = ReadLeadingNumber(rest, parts[fields]);
        if (length == 0 || !std::isfinite(parts[fields]))
            break;
        ++fields;
        rest.remove_prefix(length);
        if (!rest.empty() && rest[0] != ' ')
            break;
    }
    if (fields == 0 || !AnglePartsFault(parts, fields).empty())
        return NoAngle;
    const bool minus = s[0] == '-';
    const long double r = std::fabs(parts[0]) + parts[1] / 60 + parts[2] / 3600;
    const double stored = static_cast<double>(r);
    return southOrWest || minus ? -stored : stored;
}

String KmlDegrees(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    return String(buffer, result.ptr);
}

String GridPointsKml(TStringGrid* grid, const String& documentName)
{
    TGridPoint point;
    bool any = false;
    for (int row = grid->FixedRows; row < grid->RowCount && !any; ++row)
        any = ReadGridPoint(grid, row, point);
    if (!any)
        return {};

    String kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                 "<Document>\r\n";
    kml += "  <name>" + XmlEscaped(documentName) + "</name>\r\n";
    AddStyle(kml, "whitePoint", "ffffffff");
    AddStyle(kml, "yellowPoint", "ff00ffff");
    kml += "  <Folder>\r\n    <name>Points</name>\r\n";
    for (int row = grid->FixedRows; row < grid->RowCount; ++row)
        if (ReadGridPoint(grid, row, point))
            AddPlacemark(kml, point.Name, !point.Name.empty(), "whitePoint", point);
    kml += "  </Folder>\r\n  <Folder>\r\n    <name>Elevations</name>\r\n";
    for (int row = grid->FixedRows; row < grid->RowCount; ++row)
        if (ReadGridPoint(grid, row, point))
            AddPlacemark(kml, point.Height + " m", true, "yellowPoint", point);
    kml += "  </Folder>\r\n</Document>\r\n</kml>\r\n";
    return kml;
}

void WriteKmzFile(const String& path, const String& memberName, const String& kml)
{
    const String archive = ZipOneMember(memberName, kml);
    if (archive.empty() || !WriteFileAtomically(path, archive))
        throw EFCreateError("Cannot create file \"" + path + "\"");
}

void ExportGridToKmz(TStringGrid* grid, const String& path)
{
    const String archivePath = ChangeFileExt(path, ".zvj.kmz");
    const String kml = GridPointsKml(grid, ExtractFileName(archivePath));
    if (kml.empty())
        return;
    WriteKmzFile(archivePath, ExtractFileName(ChangeFileExt(path, ".zvj.kml")), kml);
    ShowMessage("KMZ file created: " + archivePath);
    ShellOpen(archivePath);
}
