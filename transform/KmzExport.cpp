#include "transform/KmzExport.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"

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
    String s = Trim(text);
    if (s.empty())
        return std::numeric_limits<long double>::quiet_NaN();
    s = StringReplace(s, "\xC2\xB0", " "); // the degree sign in UTF-8
    for (char& c : s)
        if (c == '"' || c == '\'' || c == ',' || c == ':' || c == ';')
            c = ' ';
    const bool southOrWest = s.find_first_of("SsWw") != String::npos;

    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> std::ws;
    const bool minus = in.peek() == '-';
    double d = 0, m = 0, sec = 0;
    if (!(in >> d))
        return std::numeric_limits<long double>::quiet_NaN();
    if (in >> m)
        in >> sec;
    if (!std::isfinite(m))
        m = 0;
    if (!std::isfinite(sec))
        sec = 0;
    long double r = std::fabs(static_cast<long double>(d)) + static_cast<long double>(m) / 60 +
                    static_cast<long double>(sec) / 3600;
    double stored = static_cast<double>(r);
    if (southOrWest || minus)
        stored = -stored;
    return stored;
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
