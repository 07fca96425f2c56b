#pragma once
// The KML and KMZ reader of the main window's import: placemarks with their point, line-string and polygon
// geometries, each coordinate pair handed to a conversion callback that fills its grid coordinates.
//
// The reader does not parse XML: it searches the text for fixed tags, written exactly so (case-sensitive, no
// attributes but on a placemark's start tag), and cuts the text between them. A text with a UTF-16 byte
// order mark is read as UTF-16. Entity references and CDATA sections are kept as they stand,
// so no entity is ever resolved.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "exchange/KmzArchive.h"
#include "platform/os/LargeBlocks.h"
#include "platform/vcl/Types.h"

enum TKMLGeometryType : std::int32_t { gtPoint = 0, gtLineString = 1, gtPolygon = 2 };

// One coordinate tuple. Lat and Lon in degrees as read (Lon is the tuple's first number, Lat its second), Alt
// the third number (0 when the tuple has two). X and Y are the grid coordinates set by the conversion
// callback; 0 when no callback is set.
struct TKMLPoint {
    double Lat = 0;
    double Lon = 0;
    double Alt = 0;
    double X = 0;
    double Y = 0;
};

// A day's track holds millions of points: they are kept in large blocks, filled a huge page at a time.
using TKMLPoints = std::vector<TKMLPoint, TLargeBlockAllocator<TKMLPoint>>;

// Points: at least one, in file order.
struct TKMLGeometry {
    TKMLGeometryType Type = gtPoint;
    TKMLPoints Points;
};

// Name and Description: the trimmed text of the first name and description elements, empty when absent.
// Geometries: at least one; all points first, then all line strings, then all polygons.
struct TKMLPlacemark {
    String Name;
    String Description;
    std::vector<TKMLGeometry> Geometries;
};

// Called with a point's latitude and longitude (degrees, as read); sets the point's grid X and Y. The points of
// a long coordinates list are read and converted by several threads at once, so it may be called from several
// threads at the same time and must change nothing but X and Y.
using TKMLConvertEvent = std::function<void(double Lat, double Lon, double& X, double& Y)>;

class TQuarexKMZLoader {
public:
    // Reads a KML file, or the KML document of a KMZ archive (extension ".kmz" in any letter case), into
    // Placemarks. True when at least one placemark with a geometry was read; otherwise LastError says what
    // failed, the file in quotes and, where there is one, the system's or libzip's reason after a colon. A KMZ
    // is read straight out of the archive: nothing is unpacked to disk and no name inside the archive is used
    // as a path. A KML file that cannot be opened raises the class library's EFOpenError, with its reason.
    // With readPart, the part of the KML text read so far (0 to 1) is stored there as the placemarks are read,
    // for a progress display on another thread; it is left alone while the file or archive is still opening.
    bool LoadFile(const String& path, std::atomic<double>* readPart = nullptr);
    // Runs OnConvert again on every stored point, in stored order; does nothing while OnConvert is unset.
    void ReprojectPoints();
    // All points of the point geometries, placemark by placemark, geometry by geometry.
    std::vector<TKMLPoint> GetPoints() const;
    // A copy of the points of every line string and polygon with at least two points, in stored order.
    // Polygons are not closed.
    std::vector<std::vector<TKMLPoint>> GetLines() const;
    // Reads the placemarks of a KML text (CR LF line ends). True when at least one has a geometry; otherwise
    // LastError says why: "Empty KML content", "No placemark found", "Placemark without end tag" or "No
    // placemark with coordinates found". A text that ends inside a placemark sets CutOff and keeps the
    // placemarks before it. A coordinates tuple that is not two or three whole decimal numbers separated by
    // commas ("x,y", "1e400,5", "10,20,5,7") refuses the whole text, LastError naming its line and the tuple,
    // and keeps no placemark. readPart as for LoadFile.
    bool ParsePlacemarks(const String& text, std::atomic<double>* readPart = nullptr);

    // Largest KML text read, from a file or out of an archive (bytes). Larger ones are refused whole.
    static constexpr std::uint64_t MaxKmlBytes = MaxKmlDocumentBytes;

    String LastError;
    // The text ended inside a placemark (a file cut short): that last one is not read.
    bool CutOff = false;
    TKMLConvertEvent OnConvert;
    std::vector<TKMLPlacemark> Placemarks;

private:
    // The KML text of the KMZ archive at path, or "" with LastError set.
    String ExtractKMZ(const String& path);
    // The geometries of a placemark's text; the first coordinates tuple that is not two or three numbers,
    // when there is one (nothing is added for it).
    std::string_view ParseGeometry(std::string_view block, TKMLPlacemark& placemark);
    // Why ParsePlacemarks refused the text ("line 12: the coordinates ..."); empty when it did not.
    String FRefusal;
};
