#pragma once
// The record reader of project files: turns keyword text into layers and shapes of a canvas.
#include <string_view>
#include <vector>

#include "canvas/QuarexCanvas.h"
#include "canvas/ProjectRecords.h"

// Reads the records of one keyword text into a canvas, in file order. Unknown keywords, comments and empty
// lines are skipped, and fields missing at the end of a record keep their defaults. A record that cannot be
// read whole stops the read: a field that is no number the drawing can hold ("1e400", "nan", a word), a shape
// without its coordinates, a vertex line that is not exactly a pair of numbers, a vertex count that is negative or more
// than the rest of the text can hold. Every bound comes from the text itself, so whatever the writer wrote
// reads back.
//
// Shape records name their layer by number: the n-th LAYER record of a file (from 0) is the writer's layer
// n, because a canvas numbers its layers 0, 1, 2, ... in table order. Each number that has a LAYER record is
// translated to the id that layer has on this canvas, so shapes land on their own layers in add mode too.
// Why a text without any record of a drawing is refused.
inline const String NotAProjectText = "It is not a project file: it holds no record of a drawing.";

class TProjectReader {
public:
    explicit TProjectReader(TQuarexCanvas& canvas) : FCanvas(canvas) {}
    // False at the first record that cannot be read, with `failure` naming its line and what is wrong
    // ("Line 12: ..."), and for a text without any record (NotAProjectText); what was read before it stays in
    // the canvas for the caller to take back. `progress`
    // (when given) is told the part of the text read every few thousand records.
    bool Read(TTextLines& lines, String& failure, const TReadProgress& progress = {});

private:
    // Stops the read at the record being read, or at `line` when given, with the reason.
    [[noreturn]] void Refuse(const String& reason, size_t line = 0) const;
    // Refuses `field`, which stood where a number of `what` (a record or a vertex) should be.
    [[noreturn]] void RefuseField(std::string_view field, const String& what, size_t line = 0) const;
    // Refuses the record when one of its fields was there but no number.
    void CheckNumbers(const TRecordFields& fields) const;
    // CheckNumbers, then refuses the record unless `read` tells that its coordinates were all there.
    void RequireCoordinates(const TRecordFields& fields, bool read) const;
    // "the LINE record" of the record being read.
    String Record() const { return "the " + FKeyword + " record"; }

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
    void ReadPolyline(TRecordFields& fields, const String& keyword, TTextLines& lines);
    void ReadRectangle(TRecordFields& fields);
    void ReadPoint(TRecordFields& fields);
    void ReadEllipse(TRecordFields& fields);
    void ReadArc(TRecordFields& fields);

    TQuarexCanvas& FCanvas;
    std::vector<int> FLayerIds; // canvas layer id of each LAYER record so far, in file order
    String FKeyword;            // of the record being read
    size_t FLine = 0;           // its line, from 1
};
