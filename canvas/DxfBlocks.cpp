// DXF blocks, reduced to their straight lines, and their insertion as lines of the import layer.
#include <cmath>
#include <stdexcept>
#include <string>

#include "canvas/DxfReader.h"
#include "canvas/DxfValues.h"

TQBlock* TQuarexCanvas::FindBlock(const UnicodeString& name) const
{
    for (const auto& block : Blocks) {
        if (block->Name == name)
            return block.get();
    }
    return nullptr;
}

const TQBlock* TDxfReader::FindImportBlock(const UnicodeString& name) const
{
    for (size_t i = FirstBlock; i < Canvas.Blocks.size(); ++i) {
        if (Canvas.Blocks[i]->Name == name)
            return Canvas.Blocks[i].get();
    }
    return nullptr;
}

// A block is stored at its ENDBLK; one still open at the next BLOCK, at ENDSEC or at the end of the file is
// dropped. Only its LINEs are kept.
void TDxfReader::ReadBlocks()
{
    std::unique_ptr<TQBlock> open;
    ScanRecords([&](std::string_view type) {
        if (type == "BLOCK") {
            open = ReadBlockHeader();
            return true;
        }
        if (type == "LINE" && open) {
            open->Shapes.push_back(ReadBlockLine());
            return true;
        }
        if (type == "ENDBLK" && open)
            Canvas.Blocks.push_back(std::move(open));
        return false;
    });
}

std::unique_ptr<TQBlock> TDxfReader::ReadBlockHeader()
{
    auto block = std::make_unique<TQBlock>();
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
        if (code == 2)
            block->Name = value;
        else if (code == 10)
            block->BaseX = DxfReal(value);
        else if (code == 20)
            block->BaseY = DxfReal(value);
    }
    return block;
}

// A line of the block's own: id and layer 0, black, width 1; it is never drawn.
std::unique_ptr<TQLine> TDxfReader::ReadBlockLine()
{
    auto line = std::make_unique<TQLine>();
    TDxfEntityStyle unused; // layer and colour codes of a block's line are not kept
    ReadLinePairs(*line, unused);
    line->UpdateBounds();
    return line;
}

// Each line of the block, moved by the negative base point, scaled (41, 42), rotated counter-clockwise by
// code 50 degrees and moved to the insertion point (10, 20), becomes a line of the import layer: black unless
// the INSERT gives a colour index (the layer's colour is not used), width 1. No array, no attributes.
void TDxfReader::ReadInsert()
{
    TDxfEntityStyle style;
    UnicodeString name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    ReadEntityPairs(style, [&](int code, std::string_view value) {
        switch (code) {
        case 2: name = value; break;
        case 10: x = DxfReal(value); break;
        case 20: y = DxfReal(value); break;
        case 41: scaleX = DxfReal(value); break;
        case 42: scaleY = DxfReal(value); break;
        case 50: rotation = DxfReal(value); break;
        default: break;
        }
    });
    const TQBlock* block = FindImportBlock(name);
    if (!block)
        return;
    const int layerId = TargetLayer(style);
    const double r = rotation * 3.141592653589793 / 180;
    const double c = std::cos(r), s = std::sin(r);
    const auto place = [&](double px, double py, double& outX, double& outY) {
        const double lx = (px - block->BaseX) * scaleX;
        const double ly = (py - block->BaseY) * scaleY;
        outX = lx * c - ly * s + x;
        outY = lx * s + ly * c + y;
    };
    const int color = style.ColorIndex >= 0 ? AciToColor(style.ColorIndex) : -1;
    for (const auto& shape : block->Shapes) {
        const auto* source = dynamic_cast<const TQLine*>(shape.get());
        if (!source)
            continue;
        if (++InsertedLines > MaxInsertedLines)
            throw std::length_error("Its INSERTs expand to more than " + std::to_string(MaxInsertedLines) +
                                    " lines.");
        auto line = std::make_unique<TQLine>();
        place(source->X1, source->Y1, line->X1, line->Y1);
        place(source->X2, source->Y2, line->X2, line->Y2);
        line->LayerId = layerId;
        line->UpdateBounds();
        line->PenColor = color != -1 ? color : source->PenColor;
        AddShape(std::move(line));
    }
}
