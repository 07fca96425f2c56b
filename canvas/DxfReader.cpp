// The DXF import of the map canvas: the import layer, the passes over the file, the layer table, the entity
// dispatch and the rules that every entity handler shares.
#include "canvas/DxfReader.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <stdexcept>

#include "canvas/DxfCodePage.h"
#include "canvas/DxfUnicode.h"
#include "canvas/DxfValues.h"
#include "platform/vcl/CaughtErrors.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"

bool TDxfEntityStyle::Take(int code, std::string_view value)
{
    if (code == 8)
        LayerName = value;
    else if (code == 62)
        ColorIndex = DxfInteger(value);
    else
        return false;
    return true;
}

bool TQuarexCanvas::DXFLoad(const UnicodeString& fileName, const TReadProgress& progress)
{
    TDxfFile file;
    errno = 0;
    if (!file.Open(fileName)) {
        ShowMessage(DxfLoadFailureText(fileName, SysErrorMessage(errno != 0 ? errno : EIO)));
        return false;
    }
    const UnicodeString layerName = "_dxf_" + ExtractFileName(fileName);
    const int earlier = LayerFindByName(layerName);
    DxfLayerId = LayerOpen(layerName);
    TQLayer* layer = FindLayer(DxfLayerId);
    if (layer) {
        layer->Visible = true;
        layer->Locked = true;
    }
    // The shapes of an earlier import on the layer go when this one is read; until then they stay, so that a
    // failed import can leave the layer as it was.
    const long firstNewId = NextShapeId;
    const auto clearEarlier = [&] {
        if (earlier < 0)
            return;
        DestroyShapesWhere([&](const TQShape& shape) { return shape.LayerId == earlier && shape.Id < firstNewId; });
        ShapeCount = static_cast<int>(Shapes.size());
        Dirty = true;
        Repaint();
    };

    int shapesAdded = 0;
    file.Rewind();
    if (file.IsBinary()) {
        clearEarlier();
        ShowMessage("Binary DXF files are not supported.");
        return false;
    }
    if (!file.SeekSection("ENTITIES")) {
        clearEarlier();
        ShowMessage("DXF load failed: ENTITIES section not found");
        return false;
    }
    const size_t shapesBefore = Shapes.size();
    const size_t blocksBefore = Blocks.size();
    const int shapeCountBefore = ShapeCount;
    const TColor penColorBefore = layer ? layer->PenColor : clBlack;
    try {
        shapesAdded = TDxfReader(*this, file, progress).ReadAll();
        // A line cut short or a read that failed leaves a drawing that is not the file's.
        if (const std::string fault = file.Fault(); !fault.empty())
            throw std::runtime_error(fault);
    } catch (const std::exception& error) {
        // Out of memory, a limit of the import or a damaged file: nothing of it stays, the view is left
        // alone.
        NoteCaughtError(error);
        String reason = dynamic_cast<const std::bad_alloc*>(&error) ? SysErrorMessage(ENOMEM) : String(error.what());
        // A value that is no number to draw with was the last line read.
        if (dynamic_cast<const TDxfNumberError*>(&error))
            reason = "Line " + std::to_string(file.LineNumber()) + ": " + reason;
        ShowMessage(DxfLoadFailureText(fileName, reason));
        Shapes.resize(shapesBefore);
        Shapes.shrink_to_fit();
        Blocks.resize(blocksBefore);
        NextShapeId = firstNewId;
        ShapeCount = shapeCountBefore;
        if (layer)
            layer->PenColor = penColorBefore;
        return false;
    }
    clearEarlier();
    WorldExtents();
    Dirty = true;
    Invalidate();
    return shapesAdded > 0;
}

bool TQuarexCanvas::DXFLoadReplace(const UnicodeString& fileName, const TReadProgress& progress)
{
    return DXFLoad(fileName, progress);
}

int TQuarexCanvas::GetOrCreateDXFLayer(const std::string&) const
{
    return DxfLayerId;
}

TDxfReader::TDxfReader(TQuarexCanvas& canvas, TDxfFile& file, const TReadProgress& progress)
    : Canvas(canvas), File(file), Progress(progress)
{
}

int TDxfReader::ReadAll()
{
    FirstBlock = Canvas.Blocks.size();
    // Each pass reads from the first byte, so the sections are taken in this order wherever they stand.
    File.Rewind();
    if (File.SeekSection("HEADER"))
        ReadHeader();
    File.Rewind();
    if (File.SeekSection("TABLES"))
        ReadLayerTable();
    File.Rewind();
    if (File.SeekSection("BLOCKS"))
        ReadBlocks();
    File.Rewind();
    if (File.SeekSection("ENTITIES"))
        ReadEntities();
    return ShapesAdded;
}

void TDxfReader::ReadHeader()
{
    std::string variable;
    int codePage = 0;
    bool unicode = false;
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
        if (code == 9)
            variable = value;
        else if (variable == "$DWGCODEPAGE")
            codePage = CodePageOfName(value);
        else if (variable == "$ACADVER")
            unicode = value >= "AC1021";
    }
    TextCodePage = unicode ? 0 : codePage;
}

std::string TDxfReader::TextValue(const std::string& value) const
{
    return DecodeUnicodeEscapes(TextFromCodePage(value, TextCodePage));
}

void TDxfReader::ScanRecords(const std::function<bool(std::string_view type)>& handle)
{
    std::string_view line;
    for (;;) {
        if (!File.ReadTrimmedLine(line))
            return;
        const bool recordStart = line == "0";
        if (!File.ReadTrimmedLine(line))
            return;
        if (!recordStart)
            continue;
        // Handlers that read their pairs consumed the "0" that ends the record: the next line is a type.
        for (;;) {
            if (line == "ENDSEC")
                return;
            if (!handle(line))
                break;
            if (!File.ReadTrimmedLine(line))
                return;
        }
    }
}

void TDxfReader::ReadLayerTable()
{
    ScanRecords([this](std::string_view type) {
        if (type != "LAYER")
            return false;
        std::string name;
        int colorIndex = 7;
        int code = 0;
        std::string_view value;
        while (File.ReadPair(code, value)) {
            if (code == 2)
                name = value;
            else if (code == 62)
                colorIndex = DxfInteger(value);
        }
        if (name.empty())
            return true;
        const int id = Canvas.GetOrCreateDXFLayer(name);
        const int color = AciToColor(colorIndex);
        TQLayer* layer = Canvas.FindLayer(id);
        if (color != -1 && id >= 0 && layer)
            layer->PenColor = color;
        return true;
    });
}

void TDxfReader::ReadEntities()
{
    // The pairs after the section name up to the first record.
    SkipPairs();
    // The pairs of an entity the reader does not know are read and dropped, so that none of its values (a
    // layer named POINT, the pattern SOLID of a hatch) is taken for an entity of its own.
    std::string_view line;
    bool more = File.ReadTrimmedLine(line);
    unsigned entities = 0;
    while (more && line != "ENDSEC") {
        if (Progress && ++entities % 4096 == 0)
            Progress(static_cast<double>(File.Position()) / static_cast<double>(std::max<std::uint64_t>(File.Size(), 1)));
        if (line == "POLYLINE") {
            more = ReadPolyline(line);
            continue;
        }
        if (!ReadEntity(line))
            SkipPairs();
        more = File.ReadTrimmedLine(line);
    }
}

void TDxfReader::SkipPairs()
{
    int code = 0;
    std::string_view value;
    while (File.ReadPair(code, value)) {
    }
}

bool TDxfReader::ReadEntity(std::string_view type)
{
    if (type == "LINE")
        ReadLine();
    else if (type == "CIRCLE")
        ReadCircle();
    else if (type == "ARC")
        ReadArc();
    else if (type == "ELLIPSE")
        ReadEllipse();
    else if (type == "SOLID" || type == "TRACE")
        ReadSolid();
    else if (type == "POINT")
        ReadPoint();
    else if (type == "SPLINE")
        ReadSpline();
    else if (type == "TEXT")
        ReadText();
    else if (type == "MTEXT")
        ReadMText();
    else if (type == "LWPOLYLINE")
        ReadLwPolyline();
    else if (type == "INSERT")
        ReadInsert();
    else
        return false;
    return true;
}

TColor TDxfReader::PenColor(const TDxfEntityStyle& style) const
{
    if (style.ColorIndex >= 0) {
        const int color = AciToColor(style.ColorIndex);
        if (color != -1)
            return color;
    }
    const TQLayer* layer = Canvas.FindLayer(TargetLayer(style));
    return layer ? layer->PenColor : clBlack;
}

int TDxfReader::LayerPenWidth() const
{
    const TQLayer* layer = Canvas.FindLayer(Canvas.DxfLayerId);
    return layer ? layer->PenWidth : 1;
}

int TDxfReader::TargetLayer(const TDxfEntityStyle& style) const
{
    return Canvas.GetOrCreateDXFLayer(style.LayerName);
}

void TDxfReader::AddShape(std::unique_ptr<TQShape> shape)
{
    Canvas.AppendNewShape(std::move(shape));
    ++ShapesAdded;
}

void TDxfReader::AddEntityShape(std::unique_ptr<TQShape> shape, const TDxfEntityStyle& style)
{
    shape->LayerId = TargetLayer(style);
    shape->UpdateBounds();
    shape->PenColor = PenColor(style);
    shape->PenWidth = LayerPenWidth();
    AddShape(std::move(shape));
}

std::unique_ptr<TQPolyline> TDxfReader::NewPolyline(const TDxfEntityStyle& style, bool closed) const
{
    auto polyline = std::make_unique<TQPolyline>();
    polyline->Closed = closed;
    polyline->Kind = closed ? 6 : 5;
    polyline->LayerId = TargetLayer(style);
    polyline->PenColor = PenColor(style);
    return polyline;
}
