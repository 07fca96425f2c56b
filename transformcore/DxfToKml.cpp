/*
 * Builds the KML text of the DXF preview lists row by row and hands it to the sink in pieces.
 * WriteCadListsKml walks the rows, gathers the converted tuples of consecutive rows sharing one
 * entity number, and calls WritePlacemark whenever that number changes. WritePlacemark turns one
 * finished group into Point, LineString or Polygon markup and numbers it per kind through
 * `counts`. AddLine ends every line with CR LF.
 */
#include "transformcore/DxfToKml.h"

#include <vector>

#include "exchange/KmlDocumentFile.h"
#include "exchange/KmlText.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/DxfPreview.h"
#include "transformcore/KmzExport.h"

namespace {

// Rows between two reports of progress.
constexpr int RowsPerReport = 4096;

void AddLine(String& kml, const String& line)
{
    kml += line;
    kml += "\r\n";
}

// A group whose kind is none of POINT, LINE or POLYGON writes nothing and counts nothing, as does
// a group left without tuples.
void WritePlacemark(String& kml, const String& kind, const std::vector<String>& tuples, TDxfFeatureCounts& counts)
{
    if (tuples.empty())
        return;
    if (kind == "POINT") {
        AddLine(kml, "<Placemark>");
        AddLine(kml, "<name>Point_" + IntToStr(++counts.Points) + "</name>");
        AddLine(kml, "<Point>");
        AddLine(kml, "<coordinates>" + tuples.front() + "</coordinates>");
        AddLine(kml, "</Point>");
        AddLine(kml, "</Placemark>");
    } else if (kind == "LINE") {
        AddLine(kml, "<Placemark>");
        AddLine(kml, "<name>Line_" + IntToStr(++counts.Lines) + "</name>");
        AddLine(kml, "<LineString>");
        AddLine(kml, "<coordinates>");
        for (const String& tuple : tuples)
            AddLine(kml, tuple);
        AddLine(kml, "</coordinates>");
        AddLine(kml, "</LineString>");
        AddLine(kml, "</Placemark>");
    } else if (kind == "POLYGON") {
        AddLine(kml, "<Placemark>");
        AddLine(kml, "<name>Polygon_" + IntToStr(++counts.Polygons) + "</name>");
        AddLine(kml, "<Polygon>");
        AddLine(kml, "<outerBoundaryIs>");
        AddLine(kml, "<LinearRing>");
        AddLine(kml, "<coordinates>");
        for (const String& tuple : tuples)
            AddLine(kml, tuple);
        // Closes the ring only when needed: tuples A,B,C give A,B,C,A, while A,B,C,A stays as it
        // is.
        if (tuples.back() != tuples.front())
            AddLine(kml, tuples.front());
        AddLine(kml, "</coordinates>");
        AddLine(kml, "</LinearRing>");
        AddLine(kml, "</outerBoundaryIs>");
        AddLine(kml, "</Polygon>");
        AddLine(kml, "</Placemark>");
    }
}

} // namespace

bool WriteCadListsKml(const TStrings& x, const TStrings& y, const TStrings& kind, const TStrings& id,
                      const String& documentName, const TGridUnprojector& unproject, const TKmlSink& sink,
                      const TRowProgress& progress, TDxfFeatureCounts& counts)
{
    counts = {};
    String kml;
    AddLine(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    AddLine(kml, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    AddLine(kml, "<Document>");
    AddLine(kml, "<name>" + XmlEscaped(documentName) + "</name>");

    const int n = x.Count();
    int previousNumber = -1;
    String previousKind;
    std::vector<String> tuples;
    // Runs one step past the last row so that the group still open at i == n is written.
    for (int i = 0; i <= n; ++i) {
        int number = -1;
        String rowKind;
        if (i < n) {
            number = CadEntityNumber(id[i]);
            rowKind = kind[i];
        }
        // The first row usually differs from the starting -1, which flushes an empty group;
        // WritePlacemark ignores it.
        if (number != previousNumber || i == n) {
            WritePlacemark(kml, previousKind, tuples, counts);
            tuples.clear();
            // Handed over between placemarks only; a placemark of many vertices makes its piece larger.
            if (kml.size() >= KmlPieceBytes) {
                if (!sink(kml))
                    return false;
                kml.clear();
            }
        }
        if (i == n)
            break;
        // Reports at rows 0, 4096, 8192 and so on.
        if (i % RowsPerReport == 0 && progress && !progress(i))
            return false;
        previousNumber = number;
        previousKind = rowKind;
        if (const auto geographic = unproject(CadNumber(x[i]), CadNumber(y[i])))
            tuples.push_back(KmlDegrees(geographic->second) + "," + KmlDegrees(geographic->first) + ",0");
    }
    AddLine(kml, "</Document>");
    AddLine(kml, "</kml>");
    // The closing tags go out as the last piece; progress then hears all n rows.
    return sink(kml) && (!progress || progress(n));
}
