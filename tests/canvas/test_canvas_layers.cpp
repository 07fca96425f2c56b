// Layers and the font table of the map canvas control.
#include <gtest/gtest.h>

#include "tests/canvas/CanvasTesting.h"

TEST(CanvasLayers, NewCanvasHasTheDefaultLayerAndOneFont)
{
    TQuarexCanvas canvas(nullptr);
    EXPECT_EQ(canvas.LayerFindByName("Default"), 0);
    EXPECT_EQ(canvas.NextLayerId, 1);
    EXPECT_EQ(canvas.CurrentLayer, 0);
    ASSERT_EQ(canvas.Fonts.size(), 1u);
    EXPECT_EQ(canvas.Fonts[0].Name, "Arial");
    EXPECT_EQ(canvas.Fonts[0].Size, 10);
}

TEST(CanvasLayers, OpenFindsByExactNameOrCreatesAndMakesCurrent)
{
    TQuarexCanvas canvas(nullptr);
    canvas.Dirty = false;
    const int a = canvas.LayerOpen("A");
    EXPECT_EQ(a, 1);
    canvas.LayerOpen("Default");
    EXPECT_EQ(canvas.CurrentLayer, 0);
    EXPECT_EQ(canvas.LayerOpen("A"), a);
    EXPECT_EQ(canvas.CurrentLayer, a);
    EXPECT_EQ(canvas.Layers.size(), 2u);
    EXPECT_EQ(canvas.LayerOpen("a"), 2);
    EXPECT_EQ(canvas.LayerFindByName("B"), -1);
    EXPECT_FALSE(canvas.Dirty);
    const TQLayer& layer = *canvas.FindLayer(a);
    EXPECT_TRUE(layer.Visible);
    EXPECT_EQ(layer.BrushStyle, bsClear);
    EXPECT_EQ(layer.BrushColor, clWhite);
}

TEST(CanvasLayers, MissingLayerGettersGiveTheirDefaultsAndSettersDoNothing)
{
    TQuarexCanvas canvas(nullptr);
    canvas.Dirty = false;
    canvas.SetLayerPenFg(7, clRed);
    canvas.SetLayerVisible(7, true);
    EXPECT_FALSE(canvas.Dirty);
    EXPECT_EQ(canvas.GetLayerAction(7), 0);
    EXPECT_EQ(canvas.GetLayerPenFg(7), clBlack);
    EXPECT_EQ(canvas.GetLayerPenWidth(7), 1);
    EXPECT_EQ(canvas.GetLayerPenStyle(7), 0);
    EXPECT_EQ(canvas.GetLayerBrushFg(7), clWhite);
    EXPECT_EQ(canvas.GetLayerBrushBg(7), clWhite);
    EXPECT_EQ(canvas.GetLayerBrushStyle(7), bsClear);
    EXPECT_EQ(canvas.GetLayerBrushMode(7), 0);
    EXPECT_FALSE(canvas.GetLayerVisible(7));
    EXPECT_TRUE(canvas.GetLayerVisible(0));
}

TEST(CanvasLayers, PenSettersRestyleTheLayersShapesBrushSettersDoNot)
{
    TQuarexCanvas canvas(nullptr);
    const int track = canvas.LayerOpen("Track");
    const long line = canvas.DrawLine(0, 0, 1, 1, track);
    const long other = canvas.DrawLine(0, 0, 1, 1, 0);
    canvas.Dirty = false;
    canvas.SetLayerPenFg(track, clRed);
    canvas.SetLayerPenWidth(track, 4);
    canvas.SetLayerBrushFg(track, clBlue);
    canvas.SetLayerBrushStyle(track, bsSolid);
    canvas.SetLayerPenStyle(track, 2);
    canvas.SetLayerAction(track, 15);
    EXPECT_TRUE(canvas.Dirty);
    const TQShape& shape = *canvas.FindShape(line);
    EXPECT_EQ(shape.PenColor, clRed);
    EXPECT_EQ(shape.PenWidth, 4);
    EXPECT_EQ(shape.BrushColor, clWhite);
    EXPECT_EQ(shape.BrushStyle, bsClear);
    EXPECT_EQ(shape.PenStyle, 0);
    EXPECT_EQ(canvas.FindShape(other)->PenColor, clBlack);
    EXPECT_EQ(canvas.GetLayerBrushFg(track), clBlue);
    EXPECT_EQ(canvas.GetLayerBrushStyle(track), bsSolid);
    EXPECT_EQ(canvas.GetLayerPenStyle(track), 2);
    EXPECT_EQ(canvas.GetLayerAction(track), 15);
}

TEST(CanvasLayers, CopyMovesShapesOnlyInModeOne)
{
    TQuarexCanvas canvas(nullptr);
    const int a = canvas.LayerOpen("A");
    const long first = canvas.DrawLine(0, 0, 1, 1, a);
    const long second = canvas.DrawLine(0, 0, 1, 1, a);
    canvas.Dirty = false;
    canvas.LayerCopy(a, 0, 0);
    EXPECT_EQ(canvas.FindShape(first)->LayerId, a);
    EXPECT_TRUE(canvas.Dirty);
    canvas.LayerCopy(a, 42, 1); // the destination need not exist
    EXPECT_EQ(canvas.FindShape(first)->LayerId, 42);
    EXPECT_EQ(canvas.FindShape(second)->LayerId, 42);
    EXPECT_EQ(canvas.Shapes.size(), 2u);
}

TEST(CanvasLayers, SelectListsEveryIdEachTimeDeselectRemovesAllCopies)
{
    TQuarexCanvas canvas(nullptr);
    const int a = canvas.LayerOpen("A");
    const long onA = canvas.DrawLine(0, 0, 1, 1, a);
    const long onDefault = canvas.DrawLine(0, 0, 1, 1, 0);
    const long hidden = canvas.DrawLine(0, 0, 1, 1, a);
    canvas.FindShape(hidden)->Visible = false;

    canvas.ShapeCount = 0;
    canvas.FindShape(onDefault)->Selected = true;
    canvas.SelectedIds = {onDefault, 999};
    canvas.LayerSelectShapes(a, true);
    canvas.LayerSelectShapes(a, true);
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{onDefault, 999, onA, hidden, onA, hidden}));
    EXPECT_TRUE(canvas.FindShape(hidden)->Selected);

    canvas.LayerDeselectShapes(a);
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{onDefault, 999}));
    EXPECT_FALSE(canvas.FindShape(onA)->Selected);
    EXPECT_TRUE(canvas.FindShape(onDefault)->Selected);

    canvas.LayerSelectShapes(a, false);
    EXPECT_EQ(canvas.SelectedIds, (std::vector<long>{onA, hidden}));
    EXPECT_FALSE(canvas.FindShape(onDefault)->Selected);
}

TEST(CanvasFonts, OpenParsesNameSizeAndStyles)
{
    struct Case {
        const char* Description;
        TQFont Expected;
    };
    const Case cases[] = {
        {"Times New Roman,12,bi", {"Times New Roman", 12, true, true}},
        {"Courier New", {"Courier New", 10, false, false}},
        {"Tahoma,14", {"Tahoma", 14, false, false}},
        {"txt,8", {"Arial", 8, false, false}},
        {"TxT", {"Arial", 10, false, false}},
        {"Arial,big,B", {"Arial", 10, true, false}},
        {"Arial, 12", {"Arial", 10, false, false}},  // no blanks are trimmed
        {"Arial,12,Italic", {"Arial", 12, false, true}},
        {"Arial,0x1F", {"Arial", 10, false, false}}, // decimal only
        {",,", {"", 10, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        TQuarexCanvas canvas(nullptr);
        EXPECT_EQ(canvas.FontOpen(c.Description, 0), 1);
        EXPECT_EQ(canvas.CurrentFont, 1);
        const TQFont& font = canvas.Fonts.at(1);
        EXPECT_EQ(font.Name, c.Expected.Name);
        EXPECT_EQ(font.Size, c.Expected.Size);
        EXPECT_EQ(font.Bold, c.Expected.Bold);
        EXPECT_EQ(font.Italic, c.Expected.Italic);
    }
}

TEST(CanvasFonts, EqualFontsAreNotReusedAndTheTextDefaultsReset)
{
    TQuarexCanvas canvas(nullptr);
    EXPECT_EQ(canvas.FontOpen("Arial,10"), 1);
    EXPECT_EQ(canvas.FontOpen("Arial,10"), 2);
    canvas.DefaultTextAlign = 2;
    canvas.DefaultTextJustify = 1;
    canvas.TextScale = 3;
    canvas.CadFontBehaviorReset();
    EXPECT_EQ(canvas.DefaultTextAlign, 0);
    EXPECT_EQ(canvas.DefaultTextJustify, 0);
    EXPECT_EQ(canvas.TextScale, 1.0);
}
