// The project file of the map canvas: the drawing written as keyword text in a zlib frame, and read back.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <exception>
#include <optional>
#include <string>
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

// Kinds written as a polyline record with its vertex lines, when the shape is a polyline object; their
// vertices, none for every other shape.
size_t VertexLines(const TQShape& shape)
{
    if (!IsPolylineKind(shape.Kind))
        return 0;
    const auto* polyline = dynamic_cast<const TQPolyline*>(&shape);
    return polyline ? polyline->Points.size() : 0;
}

// Appends the part of one shape's record from vertex line `from` to vertex line `to` (to its end when beyond):
// from 0 with the record's first line, to the end with the line feed that closes it. Nothing for a shape the
// file has no record for. The kind chooses the record only when the object is of the matching class: kind 10
// is an ARC3P polyline or a three-point arc object, told apart by the class.
void AppendShapeRecord(String& text, const TQShape& shape, size_t from, size_t to)
{
    const int kind = shape.Kind;
    if (const auto* pl = dynamic_cast<const TQPolyline*>(&shape); pl && IsPolylineKind(kind)) {
        const size_t count = pl->Points.size();
        if (from == 0) {
            // The Closed flag, not the kind, tells a polygon from a polyline.
            text += kind == 8 ? "SPLINE" : kind == 10 ? "ARC3P" : pl->Closed ? "POLYGON" : "POLYLINE";
            AppendIntField(text, shape.LayerId);
            AppendIntField(text, static_cast<int>(count));
            AppendIntField(text, shape.PenColor);
            AppendIntField(text, shape.PenWidth);
        }
        for (size_t i = from; i < std::min(to, count); ++i) {
            text += '\n';
            AppendReal(text, pl->Points[i].X);
            AppendRealField(text, pl->Points[i].Y);
        }
        if (to >= count)
            text += '\n';
        return;
    }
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

// The head of the keyword text: header, world window, layer names.
String ProjectHead(const TQuarexCanvas& canvas)
{
    String text = "# Tarvanel - XQM\n# Survey drawing: world window, layers and shapes\n" + CreatedOnLine() + "\n#\n";
    text += "WORLD";
    AppendReals(text, {canvas.WorldLeft, canvas.WorldRight, canvas.WorldBottom, canvas.WorldTop});
    text += '\n';
    for (const auto& layer : canvas.Layers)
        text += "LAYER " + SingleLine(layer->Name) + '\n';
    return text;
}

// A place in the records: before vertex line `Vertex` of shape `Shape` (0: before the shape's record).
struct TRecordPlace {
    size_t Shape = 0;
    size_t Vertex = 0;
};

// A piece of the text: the records from one place to the next; the first piece begins with the head.
struct TTextPiece {
    TRecordPlace From, To;
};

// The records of a piece are some 256 KiB of text, reckoned at most 64 bytes a record's line and 32 a vertex
// line: the pieces of a drawing are made and compressed apart, a day's track cut among its vertices.
constexpr size_t PieceRoom = size_t{1} << 18;
constexpr size_t RecordRoom = 64;
constexpr size_t VertexRoom = 32;

std::vector<TTextPiece> TextPieces(const TQuarexCanvas& canvas)
{
    std::vector<TTextPiece> pieces;
    TRecordPlace from;
    size_t room = PieceRoom;
    const auto cut = [&](TRecordPlace to) {
        pieces.push_back({from, to});
        from = to;
        room = PieceRoom;
    };
    for (size_t shape = 0; shape < canvas.Shapes.size(); ++shape) {
        const size_t vertices = VertexLines(*canvas.Shapes[shape]);
        size_t vertex = 0;
        room -= std::min(room, RecordRoom);
        while (vertices - vertex > room / VertexRoom) {
            vertex += room / VertexRoom;
            cut({shape, vertex});
        }
        room -= (vertices - vertex) * VertexRoom;
        if (room == 0)
            cut({shape + 1, 0});
    }
    if (pieces.empty() || from.Shape < canvas.Shapes.size())
        cut({canvas.Shapes.size(), 0});
    return pieces;
}

// Appends the records of `piece`.
void AppendPiece(String& text, const TQuarexCanvas& canvas, const TTextPiece& piece)
{
    const auto& [from, to] = piece;
    for (size_t shape = from.Shape; shape < to.Shape || (shape == to.Shape && to.Vertex > 0); ++shape)
        AppendShapeRecord(text, *canvas.Shapes[shape], shape == from.Shape ? from.Vertex : 0,
                          shape == to.Shape ? to.Vertex : SIZE_MAX);
}
} // namespace

bool TQuarexCanvas::CadSave(const UnicodeString& fileName, int, const TReadProgress& progress)
{
    try {
        const String head = ProjectHead(*this);
        const std::vector<TTextPiece> pieces = TextPieces(*this);
        // The reader takes no larger text: a drawing saved beyond it would not open again. The pieces are
        // counted as they are made and the file is refused at the first write after the text outgrew it.
        std::atomic<size_t> made{0};
        const auto tooLarge = [&] { return made.load() > ProjectTextLimit; };
        const bool saved = WriteFileAtomically(fileName, [&](const TWritePiece& write) {
            return PackProjectText(pieces.size(), [&](size_t index, String& room) -> std::string_view {
                if (index == 0)
                    room += head;
                AppendPiece(room, *this, pieces[index]);
                if ((made += room.size()) > ProjectTextLimit)
                    return {};
                return room;
            }, [&](std::string_view bytes) { return !tooLarge() && write(bytes); }, progress);
        });
        if (!saved && tooLarge())
            errno = EFBIG;
        return saved;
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
        if (!ReadFileBytes(fileName, bytes, MaxProjectFileBytes)) {
            LoadFailure = errno == EFBIG ? "The file is larger than " + std::to_string(MaxProjectFileBytes) +
                                               " bytes, more than a project file holds."
                                         : SysErrorMessage(errno != 0 ? errno : EIO);
            return false;
        }
        text.emplace(std::move(bytes), ProjectTextLimit);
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
