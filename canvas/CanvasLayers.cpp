// Layers and the font table of the map canvas.
#include <charconv>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

int TQuarexCanvas::LayerFindByName(const UnicodeString& name) const
{
    for (const auto& layer : Layers)
        if (layer->Name == name)
            return layer->Id;
    return -1;
}

int TQuarexCanvas::LayerOpen(const UnicodeString& name)
{
    int id = LayerFindByName(name);
    if (id < 0) {
        id = NextLayerId++;
        auto layer = std::make_unique<TQLayer>();
        layer->Id = id;
        layer->Name = name;
        Layers.push_back(std::move(layer));
    }
    CurrentLayer = id;
    return id;
}

void TQuarexCanvas::LayerCopy(int source, int dest, int mode)
{
    if (mode == 1)
        for (const auto& shape : Shapes)
            if (shape->LayerId == source)
                shape->LayerId = dest;
    Dirty = true;
}

void TQuarexCanvas::LayerSelectShapes(int layer, bool add)
{
    if (!add) {
        for (const auto& shape : Shapes)
            shape->Selected = false;
        SelectedIds.clear();
    }
    for (const auto& shape : Shapes)
        if (shape->LayerId == layer) {
            shape->Selected = true;
            SelectedIds.push_back(shape->Id);
        }
    Dirty = true;
}

void TQuarexCanvas::LayerDeselectShapes(int layer)
{
    for (const auto& shape : Shapes)
        if (shape->LayerId == layer)
            shape->Selected = false;
    // Ids of shapes that no longer exist stay listed.
    std::erase_if(SelectedIds, [&](long id) {
        const TQShape* shape = FindShape(id);
        return shape && shape->LayerId == layer;
    });
    Dirty = true;
}

namespace {
// A decimal integer that fills the whole text (optional '-', no blanks, no hex), else `fallback`.
int DecimalOr(const String& text, int fallback)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : fallback;
}
} // namespace

int TQuarexCanvas::FontOpen(const UnicodeString& description, int)
{
    TQFont font;
    const size_t comma = description.find(',');
    if (comma == String::npos) {
        font.Name = description;
    } else {
        font.Name = description.substr(0, comma);
        const String rest = description.substr(comma + 1);
        const size_t styleComma = rest.find(',');
        font.Size = DecimalOr(rest.substr(0, styleComma), 10);
        if (styleComma != String::npos) {
            const String styles = UpperCase(rest.substr(styleComma + 1));
            font.Bold = styles.find('B') != String::npos;
            font.Italic = styles.find('I') != String::npos;
        }
    }
    // "TXT" is the DXF default text style, which has no face of its own.
    if (UpperCase(font.Name) == "TXT")
        font.Name = "Arial";
    Fonts.push_back(font);
    CurrentFont = static_cast<short>(Fonts.size() - 1);
    return static_cast<int>(Fonts.size() - 1);
}

void TQuarexCanvas::CadFontBehaviorReset()
{
    DefaultTextAlign = 0;
    DefaultTextJustify = 0;
    TextScale = 1.0;
}

// Texts keep their own font settings; there is nothing to reset per layer or per shape.
void TQuarexCanvas::LayerFontBehaviorReset(int) {}
void TQuarexCanvas::ShapeFontBehaviorReset(long) {}

// ---- Layer properties ------------------------------------------------------------------------------
namespace {
template <class T>
T LayerField(const TQuarexCanvas& canvas, int layer, T TQLayer::*field, T missing)
{
    const TQLayer* record = canvas.FindLayer(layer);
    return record ? record->*field : missing;
}

template <class T>
bool SetLayerField(TQuarexCanvas& canvas, int layer, T TQLayer::*field, T value)
{
    TQLayer* record = canvas.FindLayer(layer);
    if (!record)
        return false;
    record->*field = value;
    canvas.Dirty = true;
    return true;
}

// The pen colour and width restyle the shapes already on the layer as well.
template <class T, class ShapeT>
void SetLayerPenField(TQuarexCanvas& canvas, int layer, T TQLayer::*field, ShapeT TQShape::*shapeField, T value)
{
    if (!SetLayerField(canvas, layer, field, value))
        return;
    for (const auto& shape : canvas.Shapes)
        if (shape->LayerId == layer)
            shape.get()->*shapeField = value;
}
} // namespace

int TQuarexCanvas::GetLayerAction(int layer) const { return LayerField(*this, layer, &TQLayer::Action, 0); }
void TQuarexCanvas::SetLayerAction(int layer, int value) { SetLayerField(*this, layer, &TQLayer::Action, value); }

TColor TQuarexCanvas::GetLayerPenFg(int layer) const
{
    return LayerField(*this, layer, &TQLayer::PenColor, clBlack);
}
void TQuarexCanvas::SetLayerPenFg(int layer, TColor value)
{
    SetLayerPenField(*this, layer, &TQLayer::PenColor, &TQShape::PenColor, value);
}

int TQuarexCanvas::GetLayerPenWidth(int layer) const { return LayerField(*this, layer, &TQLayer::PenWidth, 1); }
void TQuarexCanvas::SetLayerPenWidth(int layer, int value)
{
    SetLayerPenField(*this, layer, &TQLayer::PenWidth, &TQShape::PenWidth, value);
}

int TQuarexCanvas::GetLayerPenStyle(int layer) const { return LayerField(*this, layer, &TQLayer::PenStyle, 0); }
void TQuarexCanvas::SetLayerPenStyle(int layer, int value)
{
    SetLayerField(*this, layer, &TQLayer::PenStyle, value);
}

TColor TQuarexCanvas::GetLayerBrushFg(int layer) const
{
    return LayerField(*this, layer, &TQLayer::BrushColor, clWhite);
}
void TQuarexCanvas::SetLayerBrushFg(int layer, TColor value)
{
    SetLayerField(*this, layer, &TQLayer::BrushColor, value);
}

TColor TQuarexCanvas::GetLayerBrushBg(int layer) const
{
    return LayerField(*this, layer, &TQLayer::BrushBackColor, clWhite);
}
void TQuarexCanvas::SetLayerBrushBg(int layer, TColor value)
{
    SetLayerField(*this, layer, &TQLayer::BrushBackColor, value);
}

TBrushStyle TQuarexCanvas::GetLayerBrushStyle(int layer) const
{
    return LayerField(*this, layer, &TQLayer::BrushStyle, bsClear);
}
void TQuarexCanvas::SetLayerBrushStyle(int layer, TBrushStyle value)
{
    SetLayerField(*this, layer, &TQLayer::BrushStyle, value);
}

int TQuarexCanvas::GetLayerBrushMode(int layer) const { return LayerField(*this, layer, &TQLayer::BrushMode, 0); }
void TQuarexCanvas::SetLayerBrushMode(int layer, int value)
{
    SetLayerField(*this, layer, &TQLayer::BrushMode, value);
}

bool TQuarexCanvas::GetLayerVisible(int layer) const { return LayerField(*this, layer, &TQLayer::Visible, false); }
void TQuarexCanvas::SetLayerVisible(int layer, bool value)
{
    SetLayerField(*this, layer, &TQLayer::Visible, value);
}
