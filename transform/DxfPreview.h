#pragma once
// The DXF preview of the tab "KMZ DXF Tools": four parallel string lists hold one vertex per row (x and y as
// three-decimal texts, the kind "POINT", "LINE" or "POLYGON", the entity number), with the extents of the
// vertices beside them. The DXF reader and the KMZ-to-DXF conversion fill them, the paint box draws them and
// the DXF-to-KML conversion reads them.
#include "platform/vcl/StringList.h"
#include "platform/vcl/Types.h"

// Fills the preview lists: empties them when made, then appends vertex after vertex to all four at once and
// keeps the extents (the first vertex sets them, every later one widens them).
class TCadListWriter {
public:
    TCadListWriter(TStringList* x, TStringList* y, TStringList* kind, TStringList* id, double& minX, double& maxX,
                   double& minY, double& maxY);
    void Append(double x, double y, const String& kind, const String& id);

private:
    TStringList* FX;
    TStringList* FY;
    TStringList* FKind;
    TStringList* FId;
    double& FMinX;
    double& FMaxX;
    double& FMinY;
    double& FMaxY;
    bool FFirst = true;
};

// Reads the POINT, LINE and POLYLINE entities of the ENTITIES section of an ASCII DXF drawing, given as its
// lines (group code, value, group code, value ...). Entities are numbered 0, 1, 2 ... in file order; a LINE
// gives its two ends, a POLYLINE each VERTEX, a POINT itself. A polyline on a layer whose name holds "POLYGON"
// in any case is a polygon. Values that are not numbers count as 0. Binary drawings give nothing.
void ReadDxfPreview(const TStrings& lines, TCadListWriter& writer);

// How the preview maps the world onto a paint box of W x H pixels: the extents plus a tenth of their span on
// each side fitted into the box less 40 pixels, times the zoom, centred on the extents' centre moved by the
// pan. North is up.
struct TCadView {
    TCadView(double minX, double maxX, double minY, double maxY, double zoom, double panX, double panY, int W,
             int H);
    // Pixels per world unit; not above 0 when the box is too small to show anything.
    double Scale = 0;
    double Cx = 0;
    double Cy = 0;
    int W = 0;
    int H = 0;
    // Column and row of a world point, cut toward zero; far-off points are held to a range that painting
    // takes without overflow.
    int Column(double x) const;
    int Row(double y) const;
};

// A preview list text as a number: a coordinate that is not a number is 0, an entity number that is not an
// integer -1.
double CadNumber(const String& text);
int CadEntityNumber(const String& text);
