// Shape creation, properties and editing through the canvas's programming interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/vcl/Answerer.h"
#include "tests/canvas/CanvasTesting.h"

namespace {
// Fixture with an empty canvas built with a null argument; tests add their own shapes, so ids
// start at 1.
class ShapeApi : public testing::Test {
protected:
    // Looks a shape up by id and casts it to the expected kind; a missing shape or one of another
    // kind is reported with its id.
    template <class Shape>
    Shape& As(long id)
    {
        auto* shape = dynamic_cast<Shape*>(canvas.FindShape(id));
        EXPECT_NE(shape, nullptr) << "shape " << id;
        return *shape;
    }

    TQuarexCanvas canvas{nullptr};
};

// Two vertices, the fewest DrawPolyline accepts, as the refusals below show.
const TPointPairVector TwoPoints{{0, 0}, {10, 5}};

TEST_F(ShapeApi, IdsCountFromOneAndARefusalUsesNoneUp)
{
    EXPECT_EQ(canvas.DrawLine(0, 0, 100, 50, 0), 1);
    // Polylines with one or no vertex and ShapeAdd(3, 0) are refused with -1 and use up no id: the
    // next point still gets 2.
    EXPECT_EQ(canvas.DrawPolyline({{1, 1}}, 0, false), -1);
    EXPECT_EQ(canvas.DrawPolyline({}, 0, true), -1);
    EXPECT_EQ(canvas.ShapeAdd(3, 0), -1);
    EXPECT_EQ(canvas.DrawPoint(1, 2, 0), 2);
    EXPECT_EQ(canvas.DrawCircle(0, 0, 5, 0), 3);
    EXPECT_EQ(canvas.DrawRectangle(0, 0, 5, 5, 0), 4);
    EXPECT_EQ(canvas.DrawTwoPointEllipse(0, 0, 5, 5, 0), 5);
    EXPECT_EQ(canvas.DrawThreePointArc(0, 0, 5, 5, 10, 0, 0), 6);
    EXPECT_EQ(canvas.TextAdd(0, "t", 0, 0, 0), 7);
    EXPECT_EQ(canvas.DrawPolyline(TwoPoints, 0, true), 8);
    // After eight shapes NextShapeId is 9 and ShapeCount is 8.
    EXPECT_EQ(canvas.NextShapeId, 9);
    EXPECT_EQ(canvas.ShapeCount, 8);
    ASSERT_EQ(canvas.Shapes.size(), 8u);
    // Appended in order, each with its kind.
    const int kinds[] = {3, 17, 19, 1, 20, 10, 11, 6};
    // Shapes are appended in creation order with ids 1 to 8; kinds holds the numbers GetShapeType
    // gives for line, point, circle, rectangle, two-point ellipse, three-point arc, text and
    // closed polyline.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(canvas.Shapes[i]->Id, static_cast<int>(i) + 1);
        EXPECT_EQ(canvas.GetShapeType(static_cast<long>(i) + 1), kinds[i]);
    }
    // A refused polyline opens no layer either.
    EXPECT_EQ(canvas.DrawPolyline({{1, 1}}, 42, false), -1);
    // Only the starting layer exists: layer 42 was not created for the refused polyline.
    EXPECT_EQ(canvas.Layers.size(), 1u);
}

TEST_F(ShapeApi, CreationSetsDirtyButRequestsNoPaint)
{
    canvas.Dirty = false;
    // Dirty was cleared just before, so only the drawing call can have set it.
    canvas.DrawPoint(1, 1, 0);
    EXPECT_TRUE(canvas.Dirty);
}

TEST_F(ShapeApi, AnUnknownLayerSendsTheShapeToDefaultAndMakesItCurrent)
{
    const int other = canvas.LayerOpen("Other");
    // LayerOpen makes the new layer current.
    ASSERT_EQ(canvas.CurrentLayer, other);
    // Layer 99 does not exist, so the point goes to layer 0 and layer 0 becomes current.
    const long id = canvas.DrawPoint(5, 5, 99);
    EXPECT_EQ(canvas.GetShapeOnLayer(id), 0);
    EXPECT_EQ(canvas.CurrentLayer, 0);
    // A known layer is used as it is and stays out of the current layer's way.
    canvas.CurrentLayer = 0;
    // Drawing on the existing layer other leaves CurrentLayer at 0.
    EXPECT_EQ(canvas.GetShapeOnLayer(canvas.DrawPoint(5, 5, other)), other);
    EXPECT_EQ(canvas.CurrentLayer, 0);
}

TEST_F(ShapeApi, UnknownLayerRecreatesDefaultWhenItIsGone)
{
    // The project reader may leave a canvas without "Default".
    canvas.Layers.clear();
    // With no layers, layer 0 is unknown; drawing creates a layer named "Default" and puts the
    // line on it.
    const long id = canvas.DrawLine(0, 0, 1, 1, 0);
    const int defaultLayer = canvas.LayerFindByName("Default");
    ASSERT_GE(defaultLayer, 0);
    EXPECT_EQ(canvas.GetShapeOnLayer(id), defaultLayer);
}

TEST_F(ShapeApi, FilledKindsTakeTheLayerBrushOthersKeepTheBase)
{
    // The layer gets pen colour blue, width 3, style 2 and a solid red brush; each case below
    // checks which of these its shape takes.
    const int layer = canvas.LayerOpen("Styled");
    canvas.SetLayerPenFg(layer, clBlue);
    canvas.SetLayerPenWidth(layer, 3);
    canvas.SetLayerPenStyle(layer, 2);
    canvas.SetLayerBrushFg(layer, clRed);
    canvas.SetLayerBrushStyle(layer, bsSolid);
    struct Case {
        const char* Name;
        long Id;
        bool Brush;
        int PenStyle;
    };
    // Circle, rectangle and polyline take the layer brush, and only the polyline also takes pen
    // style 2. Line, point, ellipse and arc keep a white, clear brush and pen style 0. Every kind
    // here takes the pen colour and width.
    const Case cases[] = {
        {"circle", canvas.DrawCircle(0, 0, 5, layer), true, 0},
        {"rectangle", canvas.DrawRectangle(0, 0, 5, 5, layer), true, 0},
        {"polyline", canvas.DrawPolyline(TwoPoints, layer, false), true, 2},
        {"line", canvas.DrawLine(0, 0, 5, 5, layer), false, 0},
        {"point", canvas.DrawPoint(0, 0, layer), false, 0},
        {"ellipse", canvas.DrawTwoPointEllipse(0, 0, 5, 5, layer), false, 0},
        {"arc", canvas.DrawThreePointArc(0, 0, 5, 5, 10, 0, layer), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(canvas.GetShapePenFg(c.Id), clBlue);
        EXPECT_EQ(canvas.GetShapePenWidth(c.Id), 3);
        EXPECT_EQ(canvas.GetShapePenStyle(c.Id), c.PenStyle);
        EXPECT_EQ(canvas.GetShapeBrushFg(c.Id), c.Brush ? clRed : clWhite);
        EXPECT_EQ(canvas.GetShapeBrushStyle(c.Id), c.Brush ? bsSolid : bsClear);
    }
    // A text takes only the pen colour.
    const long text = canvas.TextAdd(layer, "t", 0, 0, 0);
    EXPECT_EQ(canvas.GetShapePenFg(text), clBlue);
    // The text's pen width stays 1 although the layer's is 3.
    EXPECT_EQ(canvas.GetShapePenWidth(text), 1);
}

TEST_F(ShapeApi, CreationGeometryAndDefaults)
{
    // Corners are stored as given, (10, 20) and (0, 5), while the bounds are ordered: MinX 0, MaxY
    // 20. A new rectangle has CornerRadius 10 and Rounded off.
    auto& rectangle = As<TQRectangle>(canvas.DrawRectangle(10, 20, 0, 5, 0));
    EXPECT_EQ(rectangle.X1, 10);
    EXPECT_EQ(rectangle.Y2, 5);
    EXPECT_EQ(rectangle.CornerRadius, 10);
    EXPECT_FALSE(rectangle.Rounded);
    EXPECT_EQ(rectangle.MinX, 0);
    EXPECT_EQ(rectangle.MaxY, 20);
    // A new point has Size 3 and its bounds reach out by that much: MinX = 7 - 3 = 4.
    auto& point = As<TQPoint>(canvas.DrawPoint(7, 8, 0));
    EXPECT_EQ(point.Size, 3);
    EXPECT_EQ(point.MinX, 4);
    auto& arc = As<TQArc>(canvas.DrawThreePointArc(1, 2, 3, 4, 5, 6, 0));
    EXPECT_EQ(arc.X2, 3);
    EXPECT_EQ(arc.Y3, 6);
    // Circle bounds are centre plus radius: MaxX = 1 + 3 = 4.
    auto& circle = As<TQCircle>(canvas.DrawCircle(1, 2, 3, 0));
    EXPECT_EQ(circle.MaxX, 4);
}

TEST_F(ShapeApi, PolylineKeepsItsVerticesInDoublePrecision)
{
    // The vertices come back exactly as given, so large grid coordinates keep their decimals.
    const long id = canvas.DrawPolyline({{512345.678, 4512345.678}, {512400.125, 4512399.001}}, 0, true);
    EXPECT_EQ(canvas.GetShapeType(id), 6);
    EXPECT_EQ(canvas.ShapePointCount(id), 2);
    EXPECT_EQ(canvas.ShapePointGetY(id, 0), 4512345.678);
    EXPECT_EQ(canvas.ShapePointGetX(id, 1), 512400.125);
    EXPECT_TRUE(As<TQPolyline>(id).Closed);
    // An open polyline reports kind 5, a closed one kind 6.
    EXPECT_EQ(canvas.GetShapeType(canvas.DrawPolyline(TwoPoints, 0, false)), 5);
}

TEST_F(ShapeApi, TextTakesTheFontButKeepsTheBoundsOfArialTen)
{
    // The first font opened gets index 1.
    ASSERT_EQ(canvas.FontOpen("Times New Roman,20,b"), 1);
    // Default align and justify are copied into each new text.
    canvas.DefaultTextAlign = 1;
    canvas.DefaultTextJustify = 2;
    // The text at (100, 200) with font index 1 takes that font's name, height 20 and bold style.
    auto& text = As<TQText>(canvas.TextAdd(0, "Hello", 100, 200, 1));
    EXPECT_EQ(text.Caption, "Hello");
    EXPECT_EQ(text.FreeText(), "Hello");
    EXPECT_EQ(text.FontName, "Times New Roman");
    EXPECT_EQ(text.Height, 20);
    EXPECT_TRUE(text.Bold);
    EXPECT_FALSE(text.Italic);
    EXPECT_EQ(text.Align, 1);
    EXPECT_EQ(text.Justify, 2);
    EXPECT_EQ(text.FontIndex, 1);
    // Bounds of height 10: 200 - 10 .. 200 + 10.
    EXPECT_EQ(text.MinY, 190);
    EXPECT_EQ(text.MaxY, 210);
    // From the next move on they follow the font.
    canvas.ShapeTranslate(text.Id, 0, 0);
    // After ShapeTranslate by (0, 0) the bounds are recomputed with height 20: MinY = 200 - 20 =
    // 180.
    EXPECT_EQ(text.MinY, 180);

    // Indices -1, 2 and 99 name no opened font: the text falls back to Arial at height 10 but
    // keeps the index as given.
    for (int index : {-1, 2, 99}) {
        auto& plain = As<TQText>(canvas.TextAdd(0, "x", 0, 0, index));
        EXPECT_EQ(plain.FontName, "Arial");
        EXPECT_EQ(plain.Height, 10);
        EXPECT_EQ(plain.FontIndex, index);
    }
}

TEST_F(ShapeApi, GettersOfAMissingShapeGiveTheirDefaults)
{
    const long line = canvas.DrawLine(0, 0, 1, 1, 0);
    const long missing = 77;
    // For an id of no shape each getter returns a fixed value: kind 0, pen width 1, white brush
    // colour 0xFFFFFF, layer -1, and empty strings or zeros elsewhere.
    EXPECT_EQ(canvas.GetShapeType(missing), 0);
    EXPECT_EQ(canvas.GetShapePenWidth(missing), 1);
    EXPECT_EQ(canvas.GetShapePenFg(missing), 0);
    EXPECT_EQ(canvas.GetShapePenStyle(missing), 0);
    EXPECT_EQ(canvas.GetShapeBrushFg(missing), 0xFFFFFF);
    EXPECT_EQ(canvas.GetShapeBrushStyle(missing), 0);
    EXPECT_EQ(canvas.GetShapeBrushMode(missing), 0);
    EXPECT_EQ(canvas.GetShapeOnLayer(missing), -1);
    EXPECT_FALSE(canvas.GetShapeIsSelected(missing));
    EXPECT_EQ(canvas.GetShapeText(missing), "");
    EXPECT_EQ(canvas.GetShapeNotes(missing), "");
    EXPECT_EQ(canvas.GetShapeZOrder(missing), 0);
    // The kind-bound ones also for a shape of another kind.
    for (long id : {missing, line}) {
        // Text, point-size and vertex getters give 0 both for a missing id and for a line.
        EXPECT_EQ(canvas.GetShapeTextAlign(id), 0);
        EXPECT_EQ(canvas.GetShapeTextJustify(id), 0);
        EXPECT_EQ(canvas.GetShapePointSize(id), 0);
        EXPECT_EQ(canvas.ShapePointCount(id), 0);
        EXPECT_EQ(canvas.ShapePointGetX(id, 0), 0);
    }
}

TEST_F(ShapeApi, SettersStoreAndSetDirtyOnlyWhereTheyApply)
{
    const long line = canvas.DrawLine(0, 0, 1, 1, 0);
    const long text = canvas.TextAdd(0, "t", 0, 0, 0);
    const long point = canvas.DrawPoint(0, 0, 0);
    struct Case {
        const char* Name;
        // Each case pairs a setter call with a check that reads the value back, plus the Dirty
        // state expected afterwards.
        std::function<void()> Set;
        std::function<bool()> Stored;
        bool Dirty;
    };
    // Short alias so the lambdas fit on one line.
    TQuarexCanvas& c = canvas;
    // Brush style keeps only the low byte, so 0x106 reads back as 6. ShapeToLayer accepts layer
    // 12, which was never opened. Notes are stored without setting Dirty.
    const Case cases[] = {
        {"pen width", [&] { c.SetShapePenWidth(line, 4); }, [&] { return c.GetShapePenWidth(line) == 4; }, true},
        {"pen colour", [&] { c.SetShapePenFg(line, clRed); }, [&] { return c.GetShapePenFg(line) == clRed; }, true},
        {"pen style", [&] { c.SetShapePenStyle(line, 3); }, [&] { return c.GetShapePenStyle(line) == 3; }, true},
        {"brush colour", [&] { c.SetShapeBrushFg(line, clLime); }, [&] { return c.GetShapeBrushFg(line) == clLime; },
         true},
        {"brush style, low byte", [&] { c.SetShapeBrushStyle(line, 0x106); },
         [&] { return c.GetShapeBrushStyle(line) == 6; }, true},
        {"brush mode", [&] { c.SetShapeBrushMode(line, 9); }, [&] { return c.GetShapeBrushMode(line) == 9; }, true},
        {"layer", [&] { c.ShapeToLayer(line, 12); }, [&] { return c.GetShapeOnLayer(line) == 12; }, true},
        {"text", [&] { c.SetShapeText(line, "a"); }, [&] { return c.GetShapeText(line) == "a"; }, true},
        {"notes", [&] { c.SetShapeNotes(line, "n"); }, [&] { return c.GetShapeNotes(line) == "n"; }, false},
        {"z-order", [&] { c.SetShapeZOrder(line, 5); }, [&] { return c.GetShapeZOrder(line) == 5; }, true},
        {"align", [&] { c.SetShapeTextAlign(text, 2); }, [&] { return c.GetShapeTextAlign(text) == 2; }, true},
        {"justify", [&] { c.SetShapeTextJustify(text, 1); }, [&] { return c.GetShapeTextJustify(text) == 1; }, true},
        {"point size", [&] { c.SetShapePointSize(point, 7); }, [&] { return c.GetShapePointSize(point) == 7; }, true},
        // Wrong kind or missing shape: nothing, not even Dirty.
        {"align of a line", [&] { c.SetShapeTextAlign(line, 2); }, [&] { return c.GetShapeTextAlign(line) == 0; },
         false},
        {"size of a text", [&] { c.SetShapePointSize(text, 2); }, [&] { return c.GetShapePointSize(text) == 0; },
         false},
        {"missing", [&] { c.SetShapePenWidth(99, 4); }, [&] { return c.GetShapePenWidth(99) == 1; }, false},
        {"missing layer", [&] { c.ShapeToLayer(99, 4); }, [&] { return c.GetShapeOnLayer(99) == -1; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Dirty is reset before each case so the check sees only that setter.
        canvas.Dirty = false;
        k.Set();
        EXPECT_TRUE(k.Stored());
        EXPECT_EQ(canvas.Dirty, k.Dirty);
    }
    // SetShapeText writes the free text, not the caption a text shape draws.
    canvas.SetShapeText(text, "new");
    // The text shape still draws "t".
    EXPECT_EQ(As<TQText>(text).Caption, "t");
    // The z-order number does not change the drawing order.
    EXPECT_EQ(canvas.Shapes.front()->Id, line);
}

TEST_F(ShapeApi, TransformsTable)
{
    struct Case {
        const char* Name;
        std::function<void(TQuarexCanvas&, long)> Apply;
        double X, Y;
    };
    // Each case starts from a point at (12, 5). Reflection about x = 10 gives 2 * 10 - 12 = 8;
    // about y = 2 gives 2 * 2 - 5 = -1; axis 2 leaves the point as it was. ShapeScale takes the
    // centre before the factors: (24, 15) about the origin, and x = 10 + 2 * 2 = 14 about (10, 5).
    // Rotating the offset (2, 0) by 90 degrees gives (0, 2), hence (10, 7).
    const Case cases[] = {
        {"reflect axis 0 about x 10", [](TQuarexCanvas& c, long id) { c.ShapeReflect(id, 0, 10, 0); }, 8, 5},
        {"reflect axis 1 about y 2", [](TQuarexCanvas& c, long id) { c.ShapeReflect(id, 1, 10, 2); }, 12, -1},
        {"reflect other axis", [](TQuarexCanvas& c, long id) { c.ShapeReflect(id, 2, 10, 2); }, 12, 5},
        {"scale centre first", [](TQuarexCanvas& c, long id) { c.ShapeScale(id, 0, 0, 2, 3); }, 24, 15},
        {"scale about (10, 5)", [](TQuarexCanvas& c, long id) { c.ShapeScale(id, 10, 5, 2, 2); }, 14, 5},
        {"rotate 90 about (10, 5)", [](TQuarexCanvas& c, long id) { c.ShapeRotate(id, 90, 10, 5); }, 10, 7},
        {"translate", [](TQuarexCanvas& c, long id) { c.ShapeTranslate(id, -2, 1.5); }, 10, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh canvas per case, so every transform starts from the same point with id 1.
        TQuarexCanvas fresh(nullptr);
        const long id = fresh.DrawPoint(12, 5, 0);
        fresh.Dirty = false;
        c.Apply(fresh, id);
        const auto& point = dynamic_cast<const TQPoint&>(*fresh.FindShape(id));
        EXPECT_NEAR(point.X, c.X, 1e-12);
        EXPECT_NEAR(point.Y, c.Y, 1e-12);
        // Bounds follow the move: MinX stays X minus the point size 3.
        EXPECT_EQ(point.MinX, point.X - 3);
        EXPECT_TRUE(fresh.Dirty);
        // A missing shape: nothing at all.
        fresh.Dirty = false;
        // Id 99 names no shape on the fresh canvas.
        c.Apply(fresh, 99);
        EXPECT_FALSE(fresh.Dirty);
    }
}

TEST_F(ShapeApi, MoveDeltaMovesOnlyTheSelectedShapes)
{
    const long a = canvas.DrawPoint(0, 0, 0);
    const long b = canvas.DrawPoint(10, 10, 0);
    // Selecting b without add leaves a unselected.
    canvas.ShapeSelect(b, false);
    // Only b moves: (10, 10) + (5, -5) = (15, 5).
    canvas.ShapeSelectMoveDelta(5, -5);
    EXPECT_EQ(As<TQPoint>(a).X, 0);
    EXPECT_EQ(As<TQPoint>(b).X, 15);
    EXPECT_EQ(As<TQPoint>(b).Y, 5);
    canvas.CadDeselectShapes();
    canvas.Dirty = false;
    // With nothing selected nothing moves, yet Dirty is still set.
    canvas.ShapeSelectMoveDelta(1, 1);
    EXPECT_TRUE(canvas.Dirty);
}

TEST_F(ShapeApi, DrawingOrderMovesToFrontAndBack)
{
    // Four points at x = 0, 100, 200, 300 with ids 1 to 4, listed in Shapes in that order.
    for (int i = 0; i < 4; ++i)
        canvas.DrawPoint(i * 100, 0, 0);
    const auto order = [&] {
        std::vector<int> ids;
        for (const auto& shape : canvas.Shapes)
            ids.push_back(shape->Id);
        return ids;
    };
    // ShapeToFront moves shape 2 to the end of the list; ShapeToBack then moves 4 to the start.
    canvas.ShapeToFront(2);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 2}));
    canvas.ShapeToBack(4);
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 3, 2}));
    // A jump of 5 takes shape 1 from the second place to the end; a jump of -1 then takes shape 2
    // from the third place to the start, and a jump of 0 leaves the order.
    canvas.ShapeZOrderJump(1, 5);
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 2, 1}));
    canvas.ShapeZOrderJump(2, -1);
    EXPECT_EQ(order(), (std::vector<int>{2, 4, 3, 1}));
    canvas.ShapeZOrderJump(3, 0);
    EXPECT_EQ(order(), (std::vector<int>{2, 4, 3, 1}));
    // Reordering does not change the stored z-order number of shape 2.
    EXPECT_EQ(canvas.GetShapeZOrder(2), 0);
    // An unknown id changes nothing but still sets Dirty.
    canvas.Dirty = false;
    canvas.ShapeToFront(99);
    EXPECT_EQ(order(), (std::vector<int>{2, 4, 3, 1}));
    EXPECT_TRUE(canvas.Dirty);
    // Of two shapes on one spot, ShapeHitTest finds the one drawn last.
    const long twin = canvas.DrawPoint(0, 0, 0);
    // twin and shape 1 both sit at (0, 0); the hit test returns twin, the later in the list.
    EXPECT_EQ(canvas.ShapeHitTest(0, 0), twin);
    canvas.ShapeToBack(twin);
    // After twin moves to the start, shape 1 is the later and is found; a spot with no shape gives
    // -1.
    EXPECT_EQ(canvas.ShapeHitTest(0, 0), 1);
    EXPECT_EQ(canvas.ShapeHitTest(500, 500), -1);
}

TEST_F(ShapeApi, VertexEditingOfPolylines)
{
    // A closed polyline with the two vertices (0, 0) and (10, 5).
    const long id = canvas.DrawPolyline(TwoPoints, 0, true);
    // Index 2 equals the vertex count, so the vertex is appended and MaxY grows to 30.
    canvas.ShapePointInsert(id, 2, 20, 30);
    ASSERT_EQ(canvas.ShapePointCount(id), 3);
    EXPECT_EQ(canvas.ShapePointGetY(id, 2), 30);
    EXPECT_EQ(As<TQPolyline>(id).MaxY, 30);
    // Index 4 is past the end and -1 before the start: both are ignored and the count stays 3.
    canvas.ShapePointInsert(id, 4, 1, 1);
    canvas.ShapePointInsert(id, -1, 1, 1);
    EXPECT_EQ(canvas.ShapePointCount(id), 3);
    // Inserting at 0 shifts the old first vertex to index 1 and lowers MinY to -6.
    canvas.ShapePointInsert(id, 0, -5, -6);
    EXPECT_EQ(canvas.ShapePointGetX(id, 0), -5);
    EXPECT_EQ(canvas.ShapePointGetX(id, 1), 0);
    EXPECT_EQ(As<TQPolyline>(id).MinY, -6);

    // Deleting the vertex at 0 brings the count from 4 back to 3 and MinY back to 0.
    canvas.ShapePointDelete(id, 0);
    EXPECT_EQ(canvas.ShapePointCount(id), 3);
    EXPECT_EQ(As<TQPolyline>(id).MinY, 0);
    canvas.Dirty = false;
    // With three vertices, index 3 is out of range: nothing is deleted and Dirty stays false.
    canvas.ShapePointDelete(id, 3);
    EXPECT_EQ(canvas.ShapePointCount(id), 3);
    EXPECT_FALSE(canvas.Dirty);

    canvas.ShapePointSet(id, 1, 11, 12);
    EXPECT_EQ(canvas.ShapePointGetX(id, 1), 11);
    // Out of range: nothing moves, but a polyline still marks the drawing dirty.
    canvas.Dirty = false;
    canvas.ShapePointSet(id, 7, 1, 1);
    EXPECT_TRUE(canvas.Dirty);
    // Reading an out-of-range vertex gives 0.
    EXPECT_EQ(canvas.ShapePointGetX(id, 7), 0);

    // A three-point arc is no polyline.
    const long arc = canvas.DrawThreePointArc(0, 0, 1, 1, 2, 0, 0);
    canvas.Dirty = false;
    // Vertex calls on an arc neither change it nor set Dirty, and it reports no vertices.
    canvas.ShapePointInsert(arc, 0, 1, 1);
    canvas.ShapePointSet(arc, 0, 1, 1);
    EXPECT_EQ(canvas.ShapePointCount(arc), 0);
    EXPECT_FALSE(canvas.Dirty);
}

TEST_F(ShapeApi, RefreshAndUpdateMarkTheDrawingDirty)
{
    canvas.Dirty = false;
    // Refresh and Update set Dirty both when called on the canvas and when called through a
    // TControl reference.
    canvas.Refresh();
    EXPECT_TRUE(canvas.Dirty);
    canvas.Dirty = false;
    canvas.Update();
    EXPECT_TRUE(canvas.Dirty);
    // A host that holds the canvas as a plain control reaches the same methods.
    TControl& control = canvas;
    canvas.Dirty = false;
    control.Refresh();
    EXPECT_TRUE(canvas.Dirty);
    canvas.Dirty = false;
    control.Update();
    EXPECT_TRUE(canvas.Dirty);
    // MetafileSave and MetafileToClipboard report failure, and ViewDialogShow returns 0.
    EXPECT_FALSE(canvas.MetafileSave("x.emf"));
    EXPECT_FALSE(canvas.MetafileToClipboard());
    EXPECT_EQ(canvas.ViewDialogShow(1, 2), 0);
}

TEST_F(ShapeApi, AboutBoxShowsTwoLinesNamingThisControlFirst)
{
    // After UseScript the about box's message is recorded in Answerer::Requests, so its text can
    // be checked.
    Answerer::UseScript();
    canvas.AboutBox();
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    const String& text = Answerer::Requests().front().Text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "Quarex Canvas - Native VCL CAD Component");
    // Exactly one line break, so the text has two lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// A point's bounds follow its size: the view fit takes in the whole marker.
TEST_F(ShapeApi, PointSizeMovesTheBoundsWithIt)
{
    const long point = canvas.DrawPoint(100, 200, 0);
    // Size 40 widens the bounds; the expected values come from a TQPoint with the same position
    // and size, so the check follows whatever UpdateBounds computes.
    canvas.SetShapePointSize(point, 40);
    const TQShape& shape = As<TQPoint>(point);
    TQPoint expected;
    expected.X = 100;
    expected.Y = 200;
    expected.Size = 40;
    expected.UpdateBounds();
    EXPECT_EQ(shape.MinX, expected.MinX);
    EXPECT_EQ(shape.MaxX, expected.MaxX);
    EXPECT_EQ(shape.MinY, expected.MinY);
    EXPECT_EQ(shape.MaxY, expected.MaxY);
    // At the default size MinX would be 100 - 3; size 40 must reach more than 10 units left of the
    // centre.
    EXPECT_LT(shape.MinX, 100 - 10);
    // WorldExtents must set a world window that takes in the whole marker, not just its centre.
    canvas.WorldExtents();
    EXPECT_LE(canvas.WorldLeft, shape.MinX);
    EXPECT_GE(canvas.WorldRight, shape.MaxX);
}

} // namespace
