// The project file of the map canvas: the drawing written as keyword text in a zlib frame, and read back.
#include <algorithm>
#include <cerrno>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "canvas/ProjectReader.h"
#include "canvas/ProjectRecords.h"
#include "canvas/ProjectStream.h"
#include "canvas/ProjectTextStream.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"

namespace {
// "# Created on: 2024-05-17 14:03:09.42": local time of writing to the hundredth of a second.
String CreatedOnLine()
{
    const TDateTime now = Now();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(now, year, month, day);
    DecodeTime(now, hour, minute, second, millisecond);
    return Format("# Created on: %04d-%02d-%02d %02d:%02d:%02d.%02d", year, month, day, hour, minute, second,
                  millisecond / 10);
}

// Kinds written as a polyline record with its vertex lines, when the shape is a polyline object.
bool IsPolylineKind(int kind) { return kind == 5 || kind == 6 || kind == 8 || kind == 10; }

void AppendReals(String& text, std::initializer_list<double> values)
{
    for (double v : values)
        AppendRealField(text, v);
}

void AppendLayerAndPen(String& text, const TQShape& shape)
{
    AppendIntField(text, shape.LayerId);
    AppendIntField(text, shape.PenColor);
    AppendIntField(text, shape.PenWidth);
}

// Appends to `text` what append(part, begin, end) makes of the items [0, count), in order. With at least two
// runs of perThread items the runs are made on as many threads as the machine has cores (up to 8), the first
// straight into the text while the others are made beside it, and joined in order.
template <class Append>
void AppendInRuns(String& text, size_t count, size_t perThread, const Append& append)
{
    const size_t cores = std::thread::hardware_concurrency();
    const size_t runs = std::clamp<size_t>(std::min(cores, count / perThread), 1, 8);
    const auto bound = [count, runs](size_t run) { return count * run / runs; };
    std::vector<std::future<String>> others;
    for (size_t run = 1; run < runs; ++run)
        others.push_back(std::async([&append, begin = bound(run), end = bound(run + 1)] {
            String part;
            append(part, begin, end);
            return part;
        }));
    append(text, 0, bound(1));
    std::vector<String> made;
    size_t size = text.size();
    for (auto& run : others) {
        made.push_back(run.get());
        size += made.back().size();
    }
    text.reserve(size);
    for (const String& part : made)
        text += part;
}

// Vertices per thread that formats the vertex lines of one long polyline, such as a day's track.
constexpr size_t VerticesPerThread = size_t{1} << 18;

// Appends the record of one shape, with the vertex lines of a polyline; nothing for a shape the file has no
// record for. The kind chooses the record only when the object is of the matching class: kind 10 is an
// ARC3P polyline or a three-point arc object, told apart by the class.
void AppendShapeRecord(String& text, const TQShape& shape)
{
    const int kind = shape.Kind;
    if (const auto* l = dynamic_cast<const TQLine*>(&shape); l && kind == 3) {
        text += "LINE";
        AppendReals(text, {l->X1, l->Y1, l->X2, l->Y2});
        AppendLayerAndPen(text, shape);
    } else if (const auto* c = dynamic_cast<const TQCircle*>(&shape); c && kind == 19) {
        text += "CIRCLE";
        AppendReals(text, {c->CX, c->CY, c->Radius});
        AppendLayerAndPen(text, shape);
    } else if (const auto* p = dynamic_cast<const TQPoint*>(&shape); p && kind == 17) {
        text += "POINT";
        AppendReals(text, {p->X, p->Y});
        AppendLayerAndPen(text, shape);
        AppendRealField(text, p->Value);
    } else if (const auto* t = dynamic_cast<const TQText*>(&shape); t && kind == 11) {
        text += "TEXT";
        AppendReals(text, {t->X, t->Y});
        AppendIntField(text, shape.LayerId);
        AppendIntField(text, t->FontIndex);
        AppendIntField(text, shape.PenColor);
        AppendReals(text, {t->Height, t->Angle});
        AppendIntField(text, t->Bold ? 1 : 0);
        AppendIntField(text, t->Italic ? 1 : 0);
        text += ' ' + FontNameField(SingleLine(t->FontName)) + ' ' + SingleLine(t->Caption);
    } else if (const auto* pl = dynamic_cast<const TQPolyline*>(&shape); pl && IsPolylineKind(kind)) {
        // The Closed flag, not the kind, tells a polygon from a polyline.
        text += kind == 8 ? "SPLINE" : kind == 10 ? "ARC3P" : pl->Closed ? "POLYGON" : "POLYLINE";
        const int count = static_cast<int>(pl->Points.size());
        AppendIntField(text, shape.LayerId);
        AppendIntField(text, count);
        AppendIntField(text, shape.PenColor);
        AppendIntField(text, shape.PenWidth);
        AppendInRuns(text, pl->Points.size(), VerticesPerThread, [pl](String& part, size_t begin, size_t end) {
            part.reserve(part.size() + 32 * (end - begin));
            for (size_t i = begin; i < end; ++i) {
                part += '\n';
                AppendReal(part, pl->GetPointX(static_cast<int>(i)));
                AppendRealField(part, pl->GetPointY(static_cast<int>(i)));
            }
        });
    } else if (const auto* r = dynamic_cast<const TQRectangle*>(&shape); r && kind == 1) {
        text += "RECTANGLE";
        AppendReals(text, {r->X1, r->Y1, r->X2, r->Y2});
        AppendLayerAndPen(text, shape);
        AppendIntField(text, shape.BrushColor);
        AppendIntField(text, static_cast<int>(shape.BrushStyle));
        AppendRealField(text, r->Value);
    } else if (const auto* e = dynamic_cast<const TQEllipse*>(&shape); e && (kind == 4 || kind == 20)) {
        text += "ELLIPSE";
        AppendReals(text, {e->X1, e->Y1, e->X2, e->Y2});
        AppendLayerAndPen(text, shape);
    } else if (const auto* a = dynamic_cast<const TQArc*>(&shape); a && kind == 10) {
        text += "ARC";
        AppendReals(text, {a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3});
        AppendLayerAndPen(text, shape);
    } else {
        return;
    }
    text += '\n';
}

// Shapes per thread that formats their records: a drawing of fewer is formatted on the calling thread alone.
constexpr size_t ShapesPerThread = 16384;

// Appends the records of the shapes [begin, end), making room first for a record of each shape and a line of
// each vertex, so that the text of a long track is not copied each time it outgrows its room.
void AppendShapeRecords(String& text, const TQuarexCanvas& canvas, size_t begin, size_t end)
{
    size_t room = 0;
    for (size_t i = begin; i < end; ++i) {
        const TQShape& shape = *canvas.Shapes[i];
        room += 64;
        if (IsPolylineKind(shape.Kind))
            if (const auto* polyline = dynamic_cast<const TQPolyline*>(&shape))
                room += 32 * polyline->Points.size();
    }
    text.reserve(text.size() + room);
    for (size_t i = begin; i < end; ++i)
        AppendShapeRecord(text, *canvas.Shapes[i]);
}

// The keyword text of the whole drawing: header, world window, layer names, shapes in drawing order. The
// records of a large drawing, and the vertex lines of a long polyline, are formatted in runs on threads.
String ProjectText(const TQuarexCanvas& canvas)
{
    String text = "# Tarvanel - XQM\n# Survey drawing: world window, layers and shapes\n" + CreatedOnLine() + "\n#\n";
    text += "WORLD";
    AppendReals(text, {canvas.WorldLeft, canvas.WorldRight, canvas.WorldBottom, canvas.WorldTop});
    text += '\n';
    for (const auto& layer : canvas.Layers)
        text += "LAYER " + SingleLine(layer->Name) + '\n';
    AppendInRuns(text, canvas.Shapes.size(), ShapesPerThread, [&canvas](String& part, size_t begin, size_t end) {
        AppendShapeRecords(part, canvas, begin, end);
    });
    return text;
}
} // namespace

bool TQuarexCanvas::CadSave(const UnicodeString& fileName, int, const TReadProgress& progress)
{
    try {
        const String text = ProjectText(*this);
        // The reader takes no larger text: a drawing saved beyond it would not open again.
        if (text.size() > MaxProjectTextSize) {
            errno = EFBIG;
            return false;
        }
        return WriteFileAtomically(fileName, [&](const TWritePiece& write) {
            return PackProjectText(text, write, progress);
        });
    } catch (const std::exception&) {
        errno = ENOMEM; // out of memory for the text or its compressed pieces
        return false;
    }
}

namespace {
// What a load changes in a canvas, kept so that a file refused half-way leaves the drawing as it was: in
// replace mode the old shapes and layers themselves, in add mode how many there were.
class TDrawingBeforeLoad {
public:
    TDrawingBeforeLoad(TQuarexCanvas& canvas, bool replace)
        : FCanvas(canvas), FReplace(replace), FShapes(canvas.Shapes.size()), FLayers(canvas.Layers.size()),
          FNextLayerId(canvas.NextLayerId), FNextShapeId(canvas.NextShapeId), FShapeCount(canvas.ShapeCount),
          FCurrentLayer(canvas.CurrentLayer), FDirty(canvas.Dirty),
          FWorld{canvas.WorldLeft, canvas.WorldRight, canvas.WorldBottom, canvas.WorldTop}
    {
        if (!replace)
            return;
        FOldShapes = std::move(canvas.Shapes);
        FOldLayers = std::move(canvas.Layers);
        FOldSelection = std::move(canvas.SelectedIds);
        canvas.Shapes.clear();
        canvas.Layers.clear();
        // Shape ids restart at 1: selected ids would name the new shapes.
        canvas.SelectedIds.clear();
        canvas.NextLayerId = 0;
        canvas.NextShapeId = 1;
        canvas.LayerOpen("Default");
    }

    void Restore()
    {
        if (FReplace) {
            FCanvas.Shapes = std::move(FOldShapes);
            FCanvas.Layers = std::move(FOldLayers);
            FCanvas.SelectedIds = std::move(FOldSelection);
        } else {
            FCanvas.Shapes.erase(FCanvas.Shapes.begin() + static_cast<std::ptrdiff_t>(FShapes), FCanvas.Shapes.end());
            FCanvas.Layers.erase(FCanvas.Layers.begin() + static_cast<std::ptrdiff_t>(FLayers), FCanvas.Layers.end());
        }
        FCanvas.NextLayerId = FNextLayerId;
        FCanvas.NextShapeId = FNextShapeId;
        FCanvas.ShapeCount = FShapeCount;
        FCanvas.CurrentLayer = FCurrentLayer;
        FCanvas.Dirty = FDirty;
        FCanvas.WorldLeft = FWorld[0];
        FCanvas.WorldRight = FWorld[1];
        FCanvas.WorldBottom = FWorld[2];
        FCanvas.WorldTop = FWorld[3];
    }

private:
    TQuarexCanvas& FCanvas;
    bool FReplace;
    size_t FShapes, FLayers;
    int FNextLayerId, FNextShapeId, FShapeCount, FCurrentLayer;
    bool FDirty;
    double FWorld[4];
    decltype(TQuarexCanvas::Shapes) FOldShapes;
    decltype(TQuarexCanvas::Layers) FOldLayers;
    decltype(TQuarexCanvas::SelectedIds) FOldSelection;
};
} // namespace

bool TQuarexCanvas::CadLoad(const UnicodeString& fileName, int, int, int mode, const TReadProgress& progress)
{
    // The records are read while the text is inflated. A fault of the file itself (a damaged stream, a text
    // too large) outweighs whatever its records held, and a record that cannot be read takes back all that was
    // read: a project loads whole or not at all.
    std::optional<TProjectTextStream> text;
    LoadFailure.clear();
    try {
        String bytes;
        errno = 0;
        if (!ReadFileBytes(fileName, bytes)) {
            LoadFailure = SysErrorMessage(errno != 0 ? errno : EIO);
            return false;
        }
        text.emplace(std::move(bytes));
    } catch (const std::exception&) {
        LoadFailure = SysErrorMessage(ENOMEM);
        return false;
    }
    TDrawingBeforeLoad before(*this, mode == 0);
    bool read = false;
    String failure;
    try {
        TTextLines lines(*text);
        read = TProjectReader(*this).Read(lines, failure, progress);
    } catch (const std::exception&) {
        failure = SysErrorMessage(ENOMEM); // out of memory for the shapes
    }
    if (!text->Finish(LoadFailure)) {
        before.Restore();
        return false;
    }
    if (!read) {
        LoadFailure = failure;
        before.Restore();
    }
    Dirty = true;
    Invalidate();
    return read;
}
