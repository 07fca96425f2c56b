#pragma once
// The DXF preview of the tab "KMZ DXF Tools": four parallel lists hold one vertex per row (x and y as
// three-decimal texts, the kind "POINT", "LINE" or "POLYGON", the entity number), with the extents of the
// vertices beside them. The DXF reader and the KMZ-to-DXF conversion fill them, the paint box draws them and
// the DXF-to-KML conversion reads them.
#include <cstdint>
#include <functional>

#include "canvas/DxfFile.h"
#include "platform/vcl/Types.h"
#include "transformcore/CadLists.h"

// Fills the preview lists: empties them when made, then appends vertex after vertex to all four at once and
// keeps the extents (the first vertex sets them, every later one widens them).
class TCadListWriter {
public:
    TCadListWriter(TCadCoordinateList* x, TCadCoordinateList* y, TCadKindList* kind, TCadIdList* id, double& minX,
                   double& maxX, double& minY, double& maxY);
    void Append(double x, double y, TCadKind kind, int id);
    // Room for that many rows without moving the lists; rows beyond it still fit.
    void Reserve(size_t rows);
    // A row given as texts, as the KMZ rows give it.
    void Append(double x, double y, const String& kind, const String& id);

private:
    // The coordinates of the row whose kind and number were appended, and the extents.
    void AppendPoint(double x, double y);

    TCadCoordinateList* FX;
    TCadCoordinateList* FY;
    TCadKindList* FKind;
    TCadIdList* FId;
    double& FMinX;
    double& FMaxX;
    double& FMinY;
    double& FMaxY;
    bool FFirst = true;
};

// How reading a drawing into the preview ended.
enum class TDxfPreviewEnd {
    Read,        // rows were read
    Binary,      // a binary drawing
    LineTooLong, // a line longer than TDxfFile::MaxLineBytes
    ReadFailed,  // the system's read failed
    CutShort,    // the file ends within the ENTITIES section on a group code without its value line
    Empty,       // the file holds no line
    NoEntities,  // no ENTITIES section: no DXF drawing
    NoVertex,    // an ENTITIES section without a POINT, LINE or POLYLINE vertex that gives a row
};

// The entities left out because a coordinate of theirs is no finite number (a number beyond the range of a
// double, "1e3080"): how many, and the line of the first such value (from 1).
struct TDxfPreviewRefused {
    int Entities = 0;
    std::uint64_t FirstLine = 0;
};

// Told now and then how many bytes of the drawing were read.
using TDxfPreviewProgress = std::function<void(std::uint64_t bytesRead)>;

// Reads the POINT, LINE and POLYLINE entities of the ENTITIES section of an ASCII DXF drawing, taken as
// pairs of lines (group code, value) straight from the file, rewound first. Entities are numbered 0, 1,
// 2 ... in file order; a LINE gives its two ends, a POLYLINE each VERTEX, a POINT itself. A polyline on a
// layer whose name holds "POLYGON" in any case is a polygon. Values that are not numbers count as 0; an
// entity with a coordinate that reads as no finite number leaves no row and is counted in `refused` (a
// VERTEX for itself). A binary drawing, a line longer than TDxfFile::MaxLineBytes (the file's LongLineNumber
// says which), a failed read (its ReadError) or a file cut within an entity's group code and value (its
// LineNumber is the code's line) ends the reading with what it read so far in the lists. A file that ends
// without the section's "0 ENDSEC" keeps its last entity. A reading that gives no row says why: an empty
// file, no ENTITIES section, or none of the entities.
TDxfPreviewEnd ReadDxfPreview(TDxfFile& file, TCadListWriter& writer, TDxfPreviewRefused& refused,
                              const TDxfPreviewProgress& progress = {});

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
