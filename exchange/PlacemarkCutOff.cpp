/*
 * Formats the cut-off message: the quoted path, then how many placemarks were read.
 */
#include "exchange/PlacemarkCutOff.h"

#include <string>

String PlacemarkCutOffText(const String& path, std::size_t read)
{
    return "\"" + path + "\" ends inside a placemark: " + std::to_string(read) +
           " placemarks read, the last one cut off";
}
