// The DXF import of the map canvas: the import layer, the passes over the file, the layer table, the entity
// dispatch and the rules that every entity handler shares.
#include "canvas/DxfReader.h"

#include <exception>

#include "canvas/DxfValues.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

bool TDxfEntityStyle::Take(int code, const std::string& value)
{
    if (code == 8)
        LayerName = value;
    else if (code == 62)
        ColorIndex = DxfInteger(value);
    else
        return false;
    return true;
}

bool TQuarexCanvas::DXFLoad(const UnicodeString& fileName)
{
    if (!FileExists(fileName))
        return false;
    const UnicodeString layerName = "_dxf_" + ExtractFileName(fileName);
    const int earlier = LayerFindByName(layerName);
    if (earlier >= 0)
        CadClearShapes(earlier);
    DxfLayerId = LayerOpen(layerName);
    if (TQLayer* layer = FindLayer(DxfLayerId)) {
        layer->Visible = true;
        layer->Locked = true;
    }

    int shapesAdded = 0;
    {
        TDxfFile file;
        if (!file.Open(fileName))
            return false;
        file.SkipByteOrderMark();
        if (!file.SeekSection("ENTITIES")) {
            ShowMessage("DXF load failed: ENTITIES section not found");
            return false;
        }
        try {
            shapesAdded = TDxfReader(*this, file).ReadAll();
        } catch (const std::exception&) {
            // Out of memory or a limit of the import: what was added stays, the view is left alone.
            return false;
        }
    }
    WorldExtents();
    Dirty = true;
    Invalidate();
    return shapesAdded > 0;
}

bool TQuarexCanvas::DXFLoadReplace(const UnicodeString& fileName)
{
    return DXFLoad(fileName);
}

int TQuarexCanvas::GetOrCreateDXFLayer(const std::string&) const
{
    return DxfLayerId;
}

TDxfReader::TDxfReader(TQuarexCanvas& canvas, TDxfFile& file) : Canvas(canvas), File(file) {}

int TDxfReader::ReadAll()
{
    // Each pass reads from the first byte, so the sections are taken in this order wherever they stand.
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

void TDxfReader::ScanRecords(const std::function<bool(const std::string& type)>& handle)
{
    std::string line;
    while (File.ReadTrimmedLine(line)) {
        // Value lines are looked at too: a value "0" is taken for the start of a record.
        if (line != "0")
            continue;
        if (!File.ReadTrimmedLine(line))
            return;
        while (line != "ENDSEC" && handle(line)) {
            if (!File.ReadTrimmedLine(line))
                return;
        }
        if (line == "ENDSEC")
            return;
    }
}

void TDxfReader::ReadLayerTable()
{
    ScanRecords([this](const std::string& type) {
        if (type != "LAYER")
            return false;
        std::string name;
        int colorIndex = 7;
        int code = 0;
        std::string value;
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
    std::string line;
    while (File.ReadTrimmedLine(line) && line != "0") {
    }
    // The pairs of an entity the reader does not know are read and dropped, so that none of its values (a
    // layer named POINT, the pattern SOLID of a hatch) is taken for an entity of its own.
    bool more = File.ReadTrimmedLine(line);
    while (more && line != "ENDSEC") {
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
    std::string value;
    while (File.ReadPair(code, value)) {
    }
}

void TDxfReader::ReadEntityPairs(TDxfEntityStyle& style,
                                 const std::function<void(int code, const std::string& value)>& take)
{
    int code = 0;
    std::string value;
    while (File.ReadPair(code, value)) {
        if (!style.Take(code, value))
            take(code, value);
    }
}

bool TDxfReader::ReadEntity(const std::string& type)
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
    else if (type == "TEXT" || type == "MTEXT")
        ReadText();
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
