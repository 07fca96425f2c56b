// libFuzzer entry for the placemark search of the tab "KMZ DXF Tools": any bytes, searched as KML text, must
// neither crash nor trip a sanitizer nor run unbounded; every row is a tuple of a counted kind, with feature
// numbers rising from 1 and coordinate cells that are one word each; and the CSV written from the rows reads back as
// the same rows under the header.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "transformcore/KmlPlacemarks.h"

namespace {

// The records of a CSV text with quoted cells and CR LF after each record; aborts on a text the writer must
// not produce.
std::vector<std::vector<String>> ReadCsv(const String& csv)
{
    std::vector<std::vector<String>> records;
    std::vector<String> record;
    String cell;
    size_t i = 0;
    while (i < csv.size()) {
        if (csv[i] == '"') {
            for (++i;; ++i) {
                if (i >= csv.size())
                    std::abort();
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"')
                        cell += csv[++i];
                    else
                        break;
                } else {
                    cell += csv[i];
                }
            }
            ++i;
        } else {
            while (i < csv.size() && csv[i] != ',' && csv[i] != '\r') {
                if (csv[i] == '"' || csv[i] == '\n')
                    std::abort();
                cell += csv[i++];
            }
        }
        if (i >= csv.size())
            std::abort();
        record.push_back(cell);
        cell.clear();
        if (csv[i] == ',') {
            ++i;
        } else if (csv.compare(i, 2, "\r\n") == 0) {
            i += 2;
            records.push_back(record);
            record.clear();
        } else {
            std::abort();
        }
    }
    return records;
}

bool IsWord(const String& cell)
{
    for (const char c : cell)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const TKmlPlacemarks placemarks = ReadKmlPlacemarks(content);
    int feature = 0;
    int features[3] = {0, 0, 0};
    for (const TPlacemarkRow& row : placemarks.Rows) {
        const int number = StrToIntDef(row[2], 0);
        if (row[2] != IntToStr(number) || number < feature)
            std::abort();
        if (number > feature) {
            feature = number;
            if (row[0] == "POINT")
                ++features[0];
            else if (row[0] == "LINE")
                ++features[1];
            else if (row[0] == "POLYGON")
                ++features[2];
            else
                std::abort();
        }
        if (!IsWord(row[3]) || !IsWord(row[4]) || !IsWord(row[5]))
            std::abort();
    }
    if (features[0] > placemarks.Points || features[1] > placemarks.Lines || features[2] > placemarks.Polygons)
        std::abort();

    const std::vector<std::vector<String>> records = ReadCsv(PlacemarkCsv(placemarks.Rows));
    if (records.size() != placemarks.Rows.size() + 1)
        std::abort();
    if (records[0] != std::vector<String>{"Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude"})
        std::abort();
    for (size_t i = 0; i < placemarks.Rows.size(); ++i) {
        const TPlacemarkRow& row = placemarks.Rows[i];
        if (records[i + 1] != std::vector<String>(row.begin(), row.end()))
            std::abort();
    }
    return 0;
}
