#pragma once
// A DXF block: a named group of shapes about a base point, filled by the DXF import.
#include <memory>
#include <vector>

#include "canvas/QuarexShapes.h"
#include "platform/vcl/Types.h"

struct TQBlock {
    UnicodeString Name;
    double BaseX = 0;             // base point, world units
    double BaseY = 0;
    std::vector<std::unique_ptr<TQShape>> Shapes; // owned; freed with the block
};
