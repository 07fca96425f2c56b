// Records of project files into canvas layers and shapes.
#include "canvas/ProjectReader.h"

#include <cstdint>

namespace {
// A record that cannot be read whole: the line it failed at and why.
struct TRecordFault {
    size_t Line;
    String Reason;
};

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

// A field as the user sees it in a message: in quotes, cut after 40 characters.
String Quoted(std::string_view field)
{
    constexpr size_t Shown = 40;
    return '"' + String(field.substr(0, Shown)) + (field.size() > Shown ? "...\"" : "\"");
}

// The shortest vertex line, "0 0" and its line feed; the last line may lack the line feed.
constexpr size_t ShortestVertexLine = 4;

// The fewest bytes that `count` vertex lines take.
size_t VertexBytes(unsigned long long count)
{
    if (count > SIZE_MAX / ShortestVertexLine)
        return SIZE_MAX;
    return count == 0 ? 0 : static_cast<size_t>(count) * ShortestVertexLine - 1;
}

// A brush style code of the file; codes the class library does not know read as 0.
TBrushStyle BrushStyleOf(int code)
{
    return code >= bsSolid && code <= bsDiagCross ? static_cast<TBrushStyle>(code) : bsSolid;
}
} // namespace

void TProjectReader::Refuse(const String& reason, size_t line) const
{
    throw TRecordFault{line != 0 ? line : FLine, reason};
}

void TProjectReader::RefuseField(std::string_view field, const String& what, size_t line) const
{
    Refuse(what + " holds " + Quoted(field) + ", which is no number the drawing can hold.", line);
}

void TProjectReader::CheckNumbers(const TRecordFields& fields) const
{
    if (!fields.BadField().empty())
        RefuseField(fields.BadField(), Record());
}

void TProjectReader::RequireCoordinates(const TRecordFields& fields, bool read) const
{
    CheckNumbers(fields);
    if (!read)
        Refuse(Record() + " lacks its coordinates.");
}

bool TProjectReader::Read(TTextLines& lines, String& failure, const TReadProgress& progress)
{
    std::string_view line;
    unsigned records = 0;
    bool drawing = false;
    try {
        while (lines.Next(line)) {
            if (progress && ++records % 4096 == 0)
                progress(lines.Part());
            if (line.empty() || line[0] == '#')
                continue;
            TRecordFields fields(line);
            FKeyword = fields.Word();
            FLine = lines.Number();
            if (FKeyword == "LAYER")
                ReadLayer(fields);
            else if (FKeyword == "WORLD")
                ReadWorld(fields);
            else if (FKeyword == "LINE" || FKeyword == "CIRCLE")
                ReadLineOrCircle(fields, FKeyword == "CIRCLE");
            else if (FKeyword == "TEXT")
                ReadText(fields);
            else if (IsPolylineKeyword(FKeyword))
                ReadPolyline(fields, FKeyword, lines);
            else if (FKeyword == "RECTANGLE")
                ReadRectangle(fields);
            else if (FKeyword == "POINT")
                ReadPoint(fields);
            else if (FKeyword == "ELLIPSE")
                ReadEllipse(fields);
            else if (FKeyword == "ARC")
                ReadArc(fields);
            else
                continue;
            CheckNumbers(fields);
            drawing = true;
        }
    } catch (const TRecordFault& fault) {
        failure = "Line " + std::to_string(fault.Line) + ": " + fault.Reason;
        return false;
    }
    // Every project written holds its world window and a layer: a text without any record of a drawing (a
    // point list, a note) is another file, not an empty drawing.
    if (!drawing)
        failure = NotAProjectText;
    return drawing;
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
    RequireCoordinates(fields, circle ? fields.Reals({&a, &b, &c}) : fields.Reals({&a, &b, &c, &d}));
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
    RequireCoordinates(fields, fields.Reals({&x, &y}));
    fields.Ints({&layer, &fontIndex, &color});
    fields.Reals({&height, &angle});
    fields.Ints({&bold, &italic});
    CheckNumbers(fields);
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

void TProjectReader::ReadPolyline(TRecordFields& fields, const String& keyword, TTextLines& lines)
{
    int layer = 0;
    long long count = 0;
    TRecordPen pen;
    fields.Int(layer);
    const bool counted = fields.Int(count);
    pen.Read(fields);
    CheckNumbers(fields);
    if (!counted)
        Refuse(Record() + " lacks its vertex count.");
    if (count < 0)
        Refuse(Record() + " has a vertex count of " + std::to_string(count) + ".");
    // Each vertex takes a line of its own: a count the rest of the text cannot hold is damage, found before
    // anything is built for it. Of a text still being inflated, as much of the rest is waited for as the count
    // needs.
    const auto vertices = static_cast<unsigned long long>(count);
    if (vertices > (static_cast<unsigned long long>(lines.Remaining(VertexBytes(vertices))) + 1) / ShortestVertexLine)
        Refuse(Record() + " counts " + std::to_string(count) + " vertices, more than the rest of the file holds.");
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Closed = keyword == "POLYGON";
    polyline->Kind = keyword == "SPLINE" ? 8 : keyword == "ARC3P" ? 10 : polyline->Closed ? 6 : 5;
    polyline->LayerId = LayerOf(layer);
    pen.Apply(*polyline);
    polyline->Points.reserve(static_cast<size_t>(count));
    // The next count lines are vertices, each a pair of numbers: a comment, an empty line or the next record
    // where a vertex should be is damage.
    std::string_view line;
    for (long long i = 1; i <= count; ++i) {
        const auto vertexOf = [&] {
            return "vertex " + std::to_string(i) + " of the " + keyword + " record of line " + std::to_string(FLine);
        };
        if (!lines.Next(line))
            Refuse(Record() + " ends after " + std::to_string(i - 1) + " of its " + std::to_string(count) +
                   " vertices.");
        TRecordFields vertex(line);
        double x = 0, y = 0;
        if (!vertex.Reals({&x, &y})) {
            if (!vertex.BadField().empty())
                RefuseField(vertex.BadField(), vertexOf(), lines.Number());
            Refuse(vertexOf() + " is no pair of coordinates.", lines.Number());
        }
        if (!vertex.Ended())
            Refuse(vertexOf() + " holds more than a pair of coordinates: " + Quoted(vertex.BadField()) + ".",
                   lines.Number());
        polyline->AddPoint(x, y);
    }
    Append(std::move(polyline));
}

void TProjectReader::ReadRectangle(TRecordFields& fields)
{
    auto rectangle = std::make_unique<TQRectangle>();
    int layer = 0, color = 0, width = 1, brushColor = 0, brushStyle = 0;
    RequireCoordinates(fields, fields.Reals({&rectangle->X1, &rectangle->Y1, &rectangle->X2, &rectangle->Y2}));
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
    RequireCoordinates(fields, fields.Reals({&point->X, &point->Y}));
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
    RequireCoordinates(fields, fields.Reals({&ellipse->X1, &ellipse->Y1, &ellipse->X2, &ellipse->Y2}));
    ellipse->Kind = 20;
    AppendWithLayerAndPen(fields, std::move(ellipse));
}

void TProjectReader::ReadArc(TRecordFields& fields)
{
    auto arc = std::make_unique<TQArc>();
    RequireCoordinates(fields, fields.Reals({&arc->X1, &arc->Y1, &arc->X2, &arc->Y2, &arc->X3, &arc->Y3}));
    AppendWithLayerAndPen(fields, std::move(arc));
}
