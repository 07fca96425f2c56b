#pragma once
// KML documents of many placemarks and KMZ archives holding one as doc.kml, deflated, written with libzip into
// a test's folder.
#include <charconv>
#include <filesystem>
#include <string>

#include <zip.h>

inline void WriteKmz(const std::filesystem::path& file, const std::string& document)
{
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_file_add(archive, "doc.kml", zip_source_buffer(archive, document.data(), document.size(), 0),
                 ZIP_FL_ENC_UTF_8);
    zip_close(archive);
}

// `count` named placemarks over a few kilometres around 49 N 2.5 E: points, every tenth a line string of three
// points instead and every fiftieth a polygon of four. With `coordinatesEnd` "" every coordinates element lacks its
// end tag, so no placemark has a geometry.
inline std::string ManyPlacemarks(int count, const std::string& coordinatesEnd = "</coordinates>")
{
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                      "<Document>\r\n";
    // KML writes '.' whatever the locale of the test pass (a decimal comma would split the numbers).
    const auto fixed = [](double value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 7).ptr);
    };
    const auto at = [&](int i, int k) {
        return fixed(2.5 + (i % 500) * 1e-4 + k * 1e-5) + "," + fixed(49 + (i / 500) * 1e-4) + ",0 ";
    };
    for (int i = 0; i < count; ++i) {
        const char* const kind = i % 50 == 0 ? "Polygon><outerBoundaryIs><LinearRing"
                                 : i % 10 == 0 ? "LineString"
                                               : "Point";
        const int tuples = i % 50 == 0 ? 4 : i % 10 == 0 ? 3 : 1;
        std::string coordinates;
        for (int k = 0; k < tuples; ++k)
            coordinates += at(i, k);
        const std::string element = i % 50 == 0 ? "LinearRing></outerBoundaryIs></Polygon" : kind;
        kml += "<Placemark id=\"p" + std::to_string(i) + "\"><name>P" + std::to_string(i) + "</name><" + kind +
               "><coordinates>" + coordinates + coordinatesEnd + "</" + element + "></Placemark>\r\n";
    }
    return kml + "</Document></kml>\r\n";
}
