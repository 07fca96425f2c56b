// Records of project files into canvas layers and shapes.
#include "canvas/ProjectReader.h"

namespace {
// Pen colour and width of a shape record; a colour of 0 means "keep the colour the shape was created with".
// The width applies in every case: a black shape of width 3 is written with colour 0 and width 3.
struct TRecordPen {
    int Color = 0;
    int Width = 1;

    void Read(TRecordFields& fields)
    {
        fields.Ints({&Color, &Width});
    }
    void Apply(TQShape& shape) const
    {
        if (Color != 0)
            shape.PenColor = Color;
        shape.PenWidth = Width;
    }
};

bool IsPolylineKeyword(std::string_view keyword)
{
    return keyword == "POLYLINE" || keyword == "POLYGON" || keyword == "SPLINE" || keyword == "ARC3P";
}

bool IsShapeKeyword(std::string_view keyword)
{
    return keyword == "LINE" || keyword == "CIRCLE" || keyword == "TEXT" || keyword == "RECTANGLE" ||
           keyword == "POINT" || keyword == "ELLIPSE" || keyword == "ARC" || IsPolylineKeyword(keyword);
}

// A brush style code of the file; codes the class library does not know read as 0.
TBrushStyle BrushStyleOf(int code)
{
    return code >= bsSolid && code <= bsDiagCross ? static_cast<TBrushStyle>(code) : bsSolid;
}
} // namespace

bool TProjectReader::Fits(std::string_view text, size_t shapesHeld)
{
    size_t shapes = shapesHeld;
    size_t vertices = 0;
    TTextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty() || line[0] == '#')
            continue;
        TRecordFields fields(line);
        const String keyword = fields.Word();
        if (!IsShapeKeyword(keyword))
            continue;
        if (++shapes > MaxShapes)
            return false;
        if (!IsPolylineKeyword(keyword))
            continue;
        int layer = 0, count = 0;
        fields.Ints({&layer, &count});
        // The vertex lines are no records, as Read takes them.
        for (int i = 0; i < count && lines.Next(line); ++i) {
            if (++vertices > MaxVertices)
                return false;
        }
    }
    return true;
}

void TProjectReader::Read(std::string_view text, const TReadProgress& progress)
{
    TTextLines lines(text);
    std::string_view line;
    unsigned records = 0;
    while (lines.Next(line)) {
        if (progress && ++records % 4096 == 0)
            progress(static_cast<double>(line.data() - text.data()) / static_cast<double>(text.size()));
        if (line.empty() || line[0] == '#')
            continue;
        TRecordFields fields(line);
        const String keyword = fields.Word();
        if (keyword == "LAYER")
            ReadLayer(fields);
        else if (keyword == "WORLD")
            ReadWorld(fields);
        else if (keyword == "LINE" || keyword == "CIRCLE")
            ReadLineOrCircle(fields, keyword == "CIRCLE");
        else if (keyword == "TEXT")
            ReadText(fields);
        else if (IsPolylineKeyword(keyword))
            ReadPolyline(fields, keyword, lines);
        else if (keyword == "RECTANGLE")
            ReadRectangle(fields);
        else if (keyword == "POINT")
            ReadPoint(fields);
        else if (keyword == "ELLIPSE")
            ReadEllipse(fields);
        else if (keyword == "ARC")
            ReadArc(fields);
    }
}

int TProjectReader::LayerOf(int fileLayer) const
{
    if (fileLayer >= 0 && static_cast<size_t>(fileLayer) < FLayerIds.size())
        return FLayerIds[static_cast<size_t>(fileLayer)];
    return fileLayer;
}

TQShape* TProjectReader::Created(long id) const
{
    if (!FCanvas.Shapes.empty() && FCanvas.Shapes.back()->Id == id)
        return FCanvas.Shapes.back().get();
    return FCanvas.FindShape(id);
}

void TProjectReader::Append(std::unique_ptr<TQShape> shape)
{
    shape->UpdateBounds();
    FCanvas.AppendNewShape(std::move(shape));
}

void TProjectReader::AppendWithLayerAndPen(TRecordFields& fields, std::unique_ptr<TQShape> shape)
{
    int layer = 0;
    TRecordPen pen;
    fields.Int(layer);
    pen.Read(fields);
    shape->LayerId = LayerOf(layer);
    pen.Apply(*shape);
    Append(std::move(shape));
}

void TProjectReader::ReadLayer(TRecordFields& fields)
{
    FLayerIds.push_back(FCanvas.LayerOpen(fields.RestAsName()));
}

void TProjectReader::ReadWorld(TRecordFields& fields)
{
    // Values missing from a short record keep the current window.
    fields.Reals({&FCanvas.WorldLeft, &FCanvas.WorldRight, &FCanvas.WorldBottom, &FCanvas.WorldTop});
}

void TProjectReader::ReadLineOrCircle(TRecordFields& fields, bool circle)
{
    double a = 0, b = 0, c = 0, d = 0;
    int layer = 0;
    TRecordPen pen;
    fields.Reals({&a, &b, &c});
    if (!circle)
        fields.Real(d);
    fields.Int(layer);
    pen.Read(fields);
    const long id = circle ? FCanvas.DrawCircle(a, b, c, LayerOf(layer)) : FCanvas.DrawLine(a, b, c, d, LayerOf(layer));
    if (TQShape* shape = Created(id))
        pen.Apply(*shape);
}

void TProjectReader::ReadText(TRecordFields& fields)
{
    double x = 0, y = 0, height = 10.0, angle = 0.0;
    int layer = 0, fontIndex = 0, color = 0, bold = 0, italic = 0;
    fields.Reals({&x, &y});
    fields.Ints({&layer, &fontIndex, &color});
    fields.Reals({&height, &angle});
    fields.Ints({&bold, &italic});
    const String fontName = fields.FontName();
    const String caption = fields.RestAfterBlank();
    const long id = FCanvas.TextAdd(LayerOf(layer), caption, x, y, fontIndex);
    TQShape* shape = Created(id);
    if (!shape)
        return;
    if (color != 0)
        shape->PenColor = color;
    if (auto* text = dynamic_cast<TQText*>(shape)) {
        text->Height = height;
        text->Angle = angle;
        text->Bold = bold != 0;
        text->Italic = italic != 0;
        if (!fontName.empty() && fontName != "0")
            text->FontName = fontName;
    }
}

void TProjectReader::ReadPolyline(TRecordFields& fields, std::string_view keyword, TTextLines& lines)
{
    int layer = 0, count = 0;
    TRecordPen pen;
    fields.Ints({&layer, &count});
    pen.Read(fields);
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Closed = keyword == "POLYGON";
    polyline->Kind = keyword == "SPLINE" ? 8 : keyword == "ARC3P" ? 10 : polyline->Closed ? 6 : 5;
    polyline->LayerId = LayerOf(layer);
    pen.Apply(*polyline);
    // The next count lines are vertices whatever they hold; a count beyond the text ends with the text.
    std::string_view line;
    for (int i = 0; i < count && lines.Next(line); ++i) {
        TRecordFields vertex(line);
        double x = 0, y = 0;
        vertex.Reals({&x, &y});
        polyline->AddPoint(x, y);
    }
    Append(std::move(polyline));
}

void TProjectReader::ReadRectangle(TRecordFields& fields)
{
    auto rectangle = std::make_unique<TQRectangle>();
    int layer = 0, color = 0, width = 1, brushColor = 0, brushStyle = 0;
    fields.Reals({&rectangle->X1, &rectangle->Y1, &rectangle->X2, &rectangle->Y2});
    fields.Ints({&layer, &color, &width, &brushColor, &brushStyle});
    fields.Real(rectangle->Value);
    rectangle->Rounded = false;
    rectangle->CornerRadius = 10.0;
    rectangle->LayerId = LayerOf(layer);
    // Colour 0 is black here: the record's pen and brush always apply.
    rectangle->PenColor = color;
    rectangle->PenWidth = width;
    rectangle->BrushColor = brushColor;
    rectangle->BrushStyle = BrushStyleOf(brushStyle);
    Append(std::move(rectangle));
}

void TProjectReader::ReadPoint(TRecordFields& fields)
{
    auto point = std::make_unique<TQPoint>();
    int layer = 0, color = 0, width = 1;
    fields.Reals({&point->X, &point->Y});
    fields.Ints({&layer, &color, &width});
    fields.Real(point->Value);
    point->Size = 3;
    point->LayerId = LayerOf(layer);
    point->PenColor = color;
    point->PenWidth = width;
    Append(std::move(point));
}

void TProjectReader::ReadEllipse(TRecordFields& fields)
{
    auto ellipse = std::make_unique<TQEllipse>();
    fields.Reals({&ellipse->X1, &ellipse->Y1, &ellipse->X2, &ellipse->Y2});
    ellipse->Kind = 20;
    AppendWithLayerAndPen(fields, std::move(ellipse));
}

void TProjectReader::ReadArc(TRecordFields& fields)
{
    auto arc = std::make_unique<TQArc>();
    fields.Reals({&arc->X1, &arc->Y1, &arc->X2, &arc->Y2, &arc->X3, &arc->Y3});
    AppendWithLayerAndPen(fields, std::move(arc));
}
