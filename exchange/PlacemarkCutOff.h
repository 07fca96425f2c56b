#pragma once
// A KML text that ends inside a placemark (a copy cut short): the placemarks before it are kept, and both
// programs say so in the same words.
#include <cstddef>

#include "platform/vcl/Types.h"

// "\"<path>\" ends inside a placemark: <read> placemarks read, the last one cut off".
String PlacemarkCutOffText(const String& path, std::size_t read);
