#pragma once
// The KML document of the DXF preview lists: a Point placemark per point, a LineString per line and a Polygon
// per polygon, each vertex taken back to latitude and longitude.
#include <functional>
#include <optional>
#include <utility>

#include "platform/vcl/StringList.h"
#include "transformcore/KmzToDxf.h"

// Latitude and longitude (degrees) of an easting and northing, or nothing when the conversion fails.
using TGridUnprojector = std::function<std::optional<std::pair<double, double>>(double x, double y)>;

// Takes the document piece by piece, in order; false when the piece could not be kept (writing then stops).
using TKmlSink = std::function<bool(const String& piece)>;
// Hears how many rows of the lists are done; false stops the writing.
using TRowProgress = std::function<bool(int rowsDone)>;

// Writes the KML document of the lists into `sink` in pieces of about KmlPieceBytes, so memory stays small
// whatever the size of the drawing. Consecutive rows with one entity number form one placemark of the kind of
// its last row, named Point_n, Line_n or Polygon_n in order of each kind; a point writes its first vertex only,
// a polygon's ring is closed when its last tuple differs from its first. Vertices whose conversion fails are
// left out, and so is a placemark left without any. The document name is XML-escaped. Lines end with CR LF.
// `progress` (when given) hears every few thousand rows. False when the sink failed or progress stopped it.
bool WriteCadListsKml(const TStrings& x, const TStrings& y, const TStrings& kind, const TStrings& id,
                      const String& documentName, const TGridUnprojector& unproject, const TKmlSink& sink,
                      const TRowProgress& progress, TDxfFeatureCounts& counts);
