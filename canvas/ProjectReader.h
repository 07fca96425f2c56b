#pragma once
// The record reader of project files: turns keyword text into layers and shapes of a canvas.
#include <string_view>
#include <vector>

#include "canvas/QuarexCanvas.h"
#include "canvas/ProjectRecords.h"
#include "canvas/XyzReader.h"

// Reads the records of one keyword text into a canvas, in file order. Unknown keywords, comments and empty
// lines are skipped; fields that are missing or unreadable keep their defaults; nothing makes it fail.
//
// Shape records name their layer by number: the n-th LAYER record of a file (from 0) is the writer's layer
// n, because a canvas numbers its layers 0, 1, 2, ... in table order. Each number that has a LAYER record is
// translated to the id that layer has on this canvas, so shapes land on their own layers in add mode too.
class TProjectReader {
public:
    // Most shapes and polyline vertices a canvas takes from project files, on the scale of the XYZ reader's
    // points: a small compressed file can inflate to text for tens of millions of shapes and gigabytes.
    static constexpr size_t MaxShapes = MaxXyzPoints;
    static constexpr size_t MaxVertices = 2 * MaxXyzPoints;

    explicit TProjectReader(TQuarexCanvas& canvas) : FCanvas(canvas) {}
    // Whether the shapes and vertices of text, with `shapesHeld` shapes already in the canvas, stay within
    // the budget; counted as Read would read them, before anything is built.
    static bool Fits(std::string_view text, size_t shapesHeld);
    // `progress` (when given) is told the part of the text read every few thousand records.
    void Read(std::string_view text, const TReadProgress& progress = {});

private:
    int LayerOf(int fileLayer) const;
    // The shape a drawing operation just created: the last one, found without a search.
    TQShape* Created(long id) const;
    // Gives a shape the reader built itself the next id and appends it, as the drawing operations do.
    void Append(std::unique_ptr<TQShape> shape);
    // Reads the layer, colour and width that end a record, puts the shape on that layer with that width and
    // (unless it is 0) that colour, and appends it.
    void AppendWithLayerAndPen(TRecordFields& fields, std::unique_ptr<TQShape> shape);

    void ReadLayer(TRecordFields& fields);
    void ReadWorld(TRecordFields& fields);
    void ReadLineOrCircle(TRecordFields& fields, bool circle);
    void ReadText(TRecordFields& fields);
    void ReadPolyline(TRecordFields& fields, std::string_view keyword, TTextLines& lines);
    void ReadRectangle(TRecordFields& fields);
    void ReadPoint(TRecordFields& fields);
    void ReadEllipse(TRecordFields& fields);
    void ReadArc(TRecordFields& fields);

    TQuarexCanvas& FCanvas;
    std::vector<int> FLayerIds; // canvas layer id of each LAYER record so far, in file order
};
