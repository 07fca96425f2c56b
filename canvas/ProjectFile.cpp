// The project file of the map canvas: the drawing written as keyword text in a zlib frame, and read back.
#include <cerrno>
#include <exception>
#include <string>

#include "canvas/ProjectReader.h"
#include "canvas/ProjectRecords.h"
#include "canvas/ProjectStream.h"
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
    } else if (const auto* pl = dynamic_cast<const TQPolyline*>(&shape);
               pl && (kind == 5 || kind == 6 || kind == 8 || kind == 10)) {
        // The Closed flag, not the kind, tells a polygon from a polyline.
        text += kind == 8 ? "SPLINE" : kind == 10 ? "ARC3P" : pl->Closed ? "POLYGON" : "POLYLINE";
        const int count = static_cast<int>(pl->Points.size());
        AppendIntField(text, shape.LayerId);
        AppendIntField(text, count);
        AppendIntField(text, shape.PenColor);
        AppendIntField(text, shape.PenWidth);
        for (int i = 0; i < count; ++i) {
            text += '\n';
            AppendReal(text, pl->GetPointX(i));
            AppendRealField(text, pl->GetPointY(i));
        }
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

// The keyword text of the whole drawing: header, world window, layer names, shapes in drawing order.
String ProjectText(const TQuarexCanvas& canvas)
{
    String text = "# Tarvanel - XQM\n# Survey drawing: world window, layers and shapes\n" + CreatedOnLine() + "\n#\n";
    text.reserve(text.size() + 64 * canvas.Shapes.size());
    text += "WORLD";
    AppendReals(text, {canvas.WorldLeft, canvas.WorldRight, canvas.WorldBottom, canvas.WorldTop});
    text += '\n';
    for (const auto& layer : canvas.Layers)
        text += "LAYER " + SingleLine(layer->Name) + '\n';
    for (const auto& shape : canvas.Shapes)
        AppendShapeRecord(text, *shape);
    return text;
}
} // namespace

bool TQuarexCanvas::CadSave(const UnicodeString& fileName, int)
{
    try {
        String bytes;
        return PackProjectText(ProjectText(*this), bytes) && WriteFileAtomically(fileName, bytes);
    } catch (const std::exception&) {
        return false; // out of memory for the text or its compressed form
    }
}

bool TQuarexCanvas::CadLoad(const UnicodeString& fileName, int, int, int mode, const TReadProgress& progress)
{
    // The whole text is read and checked before the drawing is touched, so a failure changes nothing.
    String text;
    LoadFailure.clear();
    try {
        String bytes;
        errno = 0;
        if (!ReadFileBytes(fileName, bytes)) {
            LoadFailure = SysErrorMessage(errno != 0 ? errno : EIO);
            return false;
        }
        if (!UnpackProjectText(bytes, text, MaxProjectTextSize, &LoadFailure))
            return false;
        if (!TProjectReader::Fits(text, mode == 0 ? 0 : Shapes.size())) {
            LoadFailure = "The drawing would hold more than " + std::to_string(TProjectReader::MaxShapes) +
                          " shapes or " + std::to_string(TProjectReader::MaxVertices) + " polyline vertices.";
            return false;
        }
    } catch (const std::exception&) {
        LoadFailure = SysErrorMessage(ENOMEM);
        return false;
    }
    if (mode == 0) {
        Shapes.clear();
        Layers.clear();
        // Shape ids restart at 1: selected ids would name the new shapes.
        SelectedIds.clear();
        NextLayerId = 0;
        NextShapeId = 1;
        LayerOpen("Default");
    }
    TProjectReader(*this).Read(text, progress);
    Dirty = true;
    Invalidate();
    return true;
}
