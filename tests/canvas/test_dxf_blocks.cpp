// DXF blocks, kept with their lines only, and INSERT as moved, scaled and rotated copies of those lines.
#include <gtest/gtest.h>

#include <array>

#include "tests/canvas/DxfTesting.h"
#include "tests/support/CNumbers.h"

namespace {

// A BLOCKS section of one block with its base point and lines (x1, y1, x2, y2 each).
std::string Block(const std::string& name, double baseX, double baseY, const std::vector<std::array<double, 4>>& lines,
                  const std::string& extra = "")
{
    std::string text = DxfLines({"0", "BLOCK", "8", "0", "2", name, "70", "0", "10", CFormat("%f", baseX), "20",
                                 CFormat("%f", baseY), "30", "0"});
    for (const auto& l : lines)
        text += DxfLines({"0", "LINE", "8", "0", "62", "1", "10", CFormat("%f", l[0]), "20", CFormat("%f", l[1]),
                          "11", CFormat("%f", l[2]), "21", CFormat("%f", l[3])});
    return text + extra + DxfLines({"0", "ENDBLK", "8", "0"});
}

std::string Blocks(const std::string& blocks)
{
    return DxfSection("BLOCKS", blocks);
}

void ExpectLine(const TQShape& shape, double x1, double y1, double x2, double y2)
{
    const auto& line = dynamic_cast<const TQLine&>(shape);
    EXPECT_NEAR(line.X1, x1, 1e-12);
    EXPECT_NEAR(line.Y1, y1, 1e-12);
    EXPECT_NEAR(line.X2, x2, 1e-12);
    EXPECT_NEAR(line.Y2, y2, 1e-12);
}

TEST_F(DxfImport, InsertPlacesTheBlocksLines)
{
    const struct {
        const char* Name;
        double BaseX, BaseY;
        std::array<double, 4> Line;
        std::vector<std::string> Insert; // pairs after code 2
        std::array<double, 4> Expected;
    } cases[] = {
        {"base point and scale x", 5, 5, {5, 5, 6, 5}, {"10", "0", "20", "0", "41", "2"}, {0, 0, 2, 0}},
        {"rotation 90", 0, 0, {0, 0, 1, 0}, {"10", "10", "20", "20", "50", "90"}, {10, 20, 10, 21}},
        {"mirror", 0, 0, {1, 1, 2, 3}, {"10", "10", "20", "0", "41", "-1"}, {9, 1, 8, 3}},
        {"scale 0", 0, 0, {1, 1, 2, 3}, {"10", "4", "20", "5", "41", "0", "42", "0"}, {4, 5, 4, 5}},
        {"41 alone scales x only", 0, 0, {1, 1, 2, 3}, {"41", "3"}, {3, 1, 6, 3}},
        {"scale, then rotate, then move", 1, 0, {2, 0, 2, 1}, {"10", "100", "20", "0", "42", "2", "50", "180"},
         {99, 0, 99, -2}},
    };
    for (const auto& c : cases) {
        // A block name of each case's own: a name stays bound to its first block for the canvas's lifetime.
        std::string insert = DxfLines({"0", "INSERT", "8", "0", "2", c.Name});
        for (const std::string& line : c.Insert)
            insert += line + "\n";
        ASSERT_TRUE(Load(Blocks(Block(c.Name, c.BaseX, c.BaseY, {c.Line})) + DxfEntities(insert))) << c.Name;
        ASSERT_EQ(Canvas.Shapes.size(), 1u) << c.Name;
        SCOPED_TRACE(c.Name);
        ExpectLine(*Canvas.Shapes[0], c.Expected[0], c.Expected[1], c.Expected[2], c.Expected[3]);
        EXPECT_EQ(Canvas.Shapes[0]->LayerId, Canvas.DxfLayerId);
        EXPECT_EQ(Canvas.FindBlock(c.Name), Canvas.Blocks.back().get());
    }
}

TEST_F(DxfImport, InsertedLinesAreBlackUnlessTheInsertGivesAColour)
{
    TQLayer& layer = OpenImportLayer();
    layer.PenColor = 0x00FF00;
    layer.PenWidth = 4;
    const std::string file = Blocks(Block("B", 0, 0, {{0, 0, 1, 0}, {0, 0, 0, 1}})) +
                             DxfEntities(DxfLines({"0", "INSERT", "2", "B", "0", "INSERT", "2", "B", "62", "256", "0",
                                                   "INSERT", "2", "B", "62", "1"}));
    ASSERT_TRUE(Load(file));
    ASSERT_EQ(Canvas.Shapes.size(), 6u);
    const TColor expected[] = {clBlack, clBlack, clBlack, clBlack, 0x0000FF, 0x0000FF};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Canvas.Shapes[i]->PenColor, expected[i]) << i;
        EXPECT_EQ(Canvas.Shapes[i]->PenWidth, 1) << i;
        EXPECT_EQ(Canvas.Shapes[i]->Id, static_cast<int>(i) + 1) << i;
    }
}

TEST_F(DxfImport, BlocksKeepOnlyTheirLines)
{
    const std::string other = DxfLines({"0", "CIRCLE", "10", "0", "20", "0", "40", "5", "0", "TEXT", "1", "LINE",
                                        "0", "INSERT", "2", "B"});
    ASSERT_TRUE(Load(Blocks(Block("B", 0, 0, {{0, 0, 1, 0}}, other)) +
                     DxfEntities(DxfLines({"0", "INSERT", "2", "B", "10", "5"}))));
    const TQBlock* block = Canvas.FindBlock("B");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Shapes.size(), 1u);
    EXPECT_EQ(block->Shapes[0]->Id, 0);
    EXPECT_EQ(block->Shapes[0]->LayerId, 0);
    EXPECT_EQ(block->Shapes[0]->PenColor, clBlack);
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    ExpectLine(*Canvas.Shapes[0], 5, 0, 6, 0);
}

TEST_F(DxfImport, BlockLookUp)
{
    // Blocks after the entities are known; an unterminated block and a LINE outside any block are not;
    // a block without code 2 is found by an INSERT without code 2.
    const std::string blocks = DxfLines({"0", "LINE", "10", "9"}) + Block("", 0, 0, {{0, 0, 7, 0}}) +
                               DxfLines({"0", "BLOCK", "2", "Open", "0", "LINE", "11", "1"}) +
                               Block("Later", 0, 0, {{0, 0, 1, 1}}) +
                               DxfLines({"0", "BLOCK", "2", "Cut", "0", "LINE", "11", "1"});
    const std::string file = DxfSection("ENTITIES", DxfLines({"0", "INSERT", "2", "Later", "0", "INSERT", "2",
                                                              "Open", "0", "INSERT", "2", "later", "0", "INSERT"})) +
                             Blocks(blocks) + DxfLines({"0", "EOF"});
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(Canvas.Blocks.size(), 2u);
    EXPECT_EQ(Canvas.FindBlock("Open"), nullptr);
    EXPECT_EQ(Canvas.FindBlock("Cut"), nullptr);
    ASSERT_EQ(Canvas.Shapes.size(), 2u);
    ExpectLine(*Canvas.Shapes[0], 0, 0, 1, 1);
    ExpectLine(*Canvas.Shapes[1], 0, 0, 7, 0);
}

TEST_F(DxfImport, InsertOfAnUnknownOrEmptyBlockAddsNothing)
{
    EXPECT_FALSE(Load(Blocks(Block("Empty", 0, 0, {})) +
                      DxfEntities(DxfLines({"0", "INSERT", "2", "Empty", "0", "INSERT", "2", "None"}))));
    EXPECT_TRUE(Canvas.Shapes.empty());
}

// Every block of a file is found, also those after an ENDBLK whose layer is "0" (the pair 8, 0, which is no
// record start).
TEST_F(DxfImport, EveryBlockAfterEndBlkWithLayerZeroIsFound)
{
    ASSERT_TRUE(Load(Blocks(Block("A", 0, 0, {{0, 0, 1, 0}}) + Block("B", 0, 0, {{0, 0, 0, 2}}) +
                            Block("C", 0, 0, {{0, 0, 3, 3}})) +
                     DxfEntities(DxfLines({"0", "INSERT", "2", "C", "0", "INSERT", "2", "B", "0", "INSERT", "2", "A"}))));
    ASSERT_EQ(Canvas.Shapes.size(), 3u);
    ExpectLine(*Canvas.Shapes[0], 0, 0, 3, 3);
    ExpectLine(*Canvas.Shapes[1], 0, 0, 0, 2);
    ExpectLine(*Canvas.Shapes[2], 0, 0, 1, 0);
}

// A drawing's INSERTs draw its own blocks, never one of the same name from an earlier import; the blocks stay
// with the canvas.
TEST_F(DxfImport, BlocksOfAnImportAreItsOwn)
{
    ASSERT_TRUE(Load(Blocks(Block("B", 0, 0, {{0, 0, 1, 0}})) + DxfEntities(DxfLines({"0", "INSERT", "2", "B"})),
                     "first.dxf"));
    ASSERT_TRUE(Load(Blocks(Block("B", 0, 0, {{0, 0, 0, 9}})) + DxfEntities(DxfLines({"0", "INSERT", "2", "B"})),
                     "second.dxf"));
    ASSERT_EQ(Canvas.Shapes.size(), 2u);
    ExpectLine(*Canvas.Shapes[1], 0, 0, 0, 9);
    // A third drawing without blocks: its INSERT of B draws nothing.
    EXPECT_FALSE(Load(DxfEntities(DxfLines({"0", "INSERT", "2", "B"})), "third.dxf"));
    EXPECT_EQ(Canvas.Shapes.size(), 2u);
    EXPECT_EQ(Canvas.Blocks.size(), 2u);
    Canvas.CadClearShapes(-1);
    EXPECT_EQ(Canvas.Blocks.size(), 2u);
}

// Many INSERTs of a block of many lines would ask for the product of both counts of shapes: the import
// stops with false and takes everything back; the import layer keeps the shapes of the earlier import of
// the same file name, and the view, the ids and the blocks are as they were.
TEST_F(DxfImport, InsertedLinesAreBoundedAndTheImportIsTakenBack)
{
    ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "LINE", "11", "5"}))));
    const long earlierId = Canvas.Shapes[0]->Id;
    const int nextId = Canvas.NextShapeId;
    const size_t blocks = Canvas.Blocks.size();
    ImportLayer().PenColor = 0x123456;
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += DxfLines({"0", "LINE"});
    std::string inserts;
    for (int i = 0; i < 1001; ++i)
        inserts += DxfLines({"0", "INSERT", "2", "B"});
    Canvas.WorldSet(-1, 1, 1, -1);
    const std::string tables =
        DxfSection("TABLES", DxfLines({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "L", "62", "1", "0", "ENDTAB"}));
    Answerer::UseScript();
    EXPECT_FALSE(Load(tables + Blocks(DxfLines({"0", "BLOCK", "2", "B"}) + lines + DxfLines({"0", "ENDBLK"})) +
                      DxfEntities(inserts)));
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Failed to load DXF file: " + Folder.File("drawing.dxf") +
                                                "\nIts INSERTs expand to more than 2000000 lines.");
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(Canvas.Shapes[0]->Id, earlierId);
    EXPECT_EQ(Canvas.ShapeCount, 1);
    EXPECT_EQ(Canvas.NextShapeId, nextId);
    EXPECT_EQ(Canvas.Blocks.size(), blocks);
    EXPECT_EQ(ImportLayer().PenColor, 0x123456);
    EXPECT_EQ(Canvas.WorldLeft, -1);
}

} // namespace
