// The DXF import frame: the import layer, the passes, the layer table, the entity dispatch, the values and
// colour indexes, and files that are missing, broken or binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "canvas/DxfFile.h"
#include "canvas/DxfValues.h"
#include "platform/vcl/CLocaleScope.h"
#include "tests/canvas/CanvasTesting.h"
#include "tests/canvas/DxfTesting.h"
#include "tests/support/Unprivileged.h"

namespace {

const std::string OneLine = DxfLines({"0", "LINE", "10", "1", "20", "2", "11", "3", "21", "4"});

TEST(DxfValues, TrimBlanksRemovesBlanksTabsAndCarriageReturnsAtTheEndsOnly)
{
    const struct {
        std::string In, Out;
    } cases[] = {{" \t 0\r", "0"}, {"LINE ", "LINE"}, {"\r\r", ""}, {"a b", "a b"}, {"\v0\f", "\v0\f"}, {"", ""}};
    for (const auto& c : cases) {
        std::string text = c.In;
        TrimBlanks(text);
        EXPECT_EQ(text, c.Out) << c.In;
    }
}

TEST(DxfValues, IntegersReadAsAtolAndRealsAsWholeNumbers)
{
    const struct {
        std::string In;
        int Integer;
        double Real;
    } cases[] = {{"10.5", 10, 10.5}, {"-7", -7, -7}, {"+3", 3, 3}, {"  1e3", 1, 1000}, {"-.5", 0, -0.5},
                 {"99999999999", 2147483647, 99999999999.0}, {"-99999999999", -2147483647 - 1, -99999999999.0},
                 {"1e-400", 1, 0}, {"0.0000e-330", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DxfInteger(c.In), c.Integer) << c.In;
        EXPECT_EQ(DxfReal(c.In), c.Real) << c.In;
    }
    // atol's reading of what is no whole number stays for integers (flags, colour indexes).
    for (const auto& [text, integer] : {std::pair{"abc", 0}, std::pair{"", 0}, std::pair{"12abc", 12}, std::pair{"+-1", 0}})
        EXPECT_EQ(DxfInteger(text), integer) << text;
    // A number that is not finite, and a value that is no whole number, is no coordinate: refused, never read
    // as 0 or as its start.
    for (const char* text : {"inf", "nan", "-INF", "1e999", "1e400", "-1e400", "1e3080", "100e307", "abc", "",
                             "12abc", "+-1", "0x10", "1,5", "500000,25", "1.5 junk"})
        EXPECT_THROW(DxfReal(text), TDxfNumberError) << text;
}

// Coordinates as drawings write them are read on a short path of their own: every one must be the double
// that the C library reads, to the last bit, also with 15 digits, leading zeros and a point at either end.
TEST(DxfValues, PlainDecimalsReadToTheLastBit)
{
    std::vector<std::string> texts = {"0", "0.0", "-0.0", "1.", ".5", "007.250", "999999999999999",
                                      "0.000000000000001", "4512345.678", "-4512345.678", "123456789.012345",
                                      "1234567890.1234567", "0.1", "0.3", "2.675", "9007199254740993"};
    std::vector<double> expected;
    {
        // The texts and the C library's reading of them in the "C" locale; the reader itself runs in the
        // locale of the test pass, which may take a comma for the decimal point.
        const TCLocaleScope c;
        std::mt19937_64 random(7);
        for (int i = 0; i < 20000; ++i) {
            const int decimals = static_cast<int>(random() % 10);
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals,
                          std::uniform_real_distribution<double>(-1e7, 1e7)(random));
            texts.push_back(text);
        }
        for (const std::string& text : texts)
            expected.push_back(std::strtod(text.c_str(), nullptr));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const double read = DxfReal(texts[i]);
        EXPECT_EQ(std::memcmp(&read, &expected[i], sizeof read), 0) << texts[i] << " read as " << read;
    }
}

TEST(DxfValues, ColourIndexes)
{
    const struct {
        int Index, Color;
    } cases[] = {{1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00}, {4, 0xFFFF00}, {5, 0xFF0000}, {6, 0xFF00FF},
                 {7, 0xFFFFFF}, {8, 0x808080}, {9, 0xC0C0C0}, {10, RGB(170, 114, 18)}, {255, RGB(239, 219, 203)},
                 {0, -1}, {256, -1}, {-1, -1}, {-3, -1}, {257, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AciToColor(c.Index), c.Color) << c.Index;
}

TEST_F(DxfImport, ImportLayerIsNamedAfterTheFileVisibleLockedAndCurrent)
{
    Canvas.LayerOpen("Other");
    ASSERT_TRUE(Load(DxfEntities(OneLine), "site.dxf"));
    const int id = Canvas.LayerFindByName("_dxf_site.dxf");
    ASSERT_GE(id, 0);
    EXPECT_EQ(Canvas.DxfLayerId, id);
    EXPECT_EQ(Canvas.CurrentLayer, id);
    EXPECT_TRUE(ImportLayer().Visible);
    EXPECT_TRUE(ImportLayer().Locked);
    EXPECT_EQ(ImportLayer().PenColor, clBlack);
    EXPECT_EQ(Canvas.GetOrCreateDXFLayer("ANY"), id);
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(Canvas.Shapes[0]->LayerId, id);
}

TEST_F(DxfImport, SecondImportOfTheSameNameReplacesTheShapesAndIdsContinue)
{
    ASSERT_TRUE(Load(DxfEntities(OneLine + OneLine)));
    const int id = Canvas.DxfLayerId;
    ImportLayer().Visible = false;
    AppendPoint(Canvas, 5, 5, 0); // another layer's shape stays
    ASSERT_TRUE(Load(DxfEntities(OneLine)));
    EXPECT_EQ(Canvas.DxfLayerId, id);
    EXPECT_TRUE(ImportLayer().Visible);
    ASSERT_EQ(Canvas.Shapes.size(), 2u);
    EXPECT_EQ(Canvas.Shapes[0]->Kind, 17);
    EXPECT_EQ(Canvas.Shapes[1]->Id, 4);
    EXPECT_EQ(Canvas.NextShapeId, 5);
}

TEST_F(DxfImport, ResultAndViewFit)
{
    // Shapes added: true, and the view is fitted to them.
    ASSERT_TRUE(Load(DxfEntities(DxfLines({"0", "LINE", "10", "0", "20", "0", "11", "100", "21", "100"}))));
    EXPECT_LE(Canvas.WorldLeft, 0);
    EXPECT_GE(Canvas.WorldRight, 100);
    EXPECT_LT(Canvas.WorldRight - Canvas.WorldLeft, 200);

    // An empty ENTITIES section: false, but the view is still fitted (to the canvas's other shapes).
    TQuarexCanvas& canvas = Canvas;
    canvas.CadClearShapes(-1);
    canvas.WorldSet(-5, 5, 5, -5);
    EXPECT_FALSE(Load(DxfEntities(""), "empty.dxf"));
    ExpectWindow(canvas, 0, 1000, 0, 1000);
    EXPECT_TRUE(Answerer::Requests().empty());
}

// A file that cannot be opened (gone after the dialog, a folder with the name of a drawing) is said with the
// file and the system's reason, and no layer is made for it.
TEST_F(DxfImport, FileThatCannotBeOpenedIsSaidAndChangesNothing)
{
    std::filesystem::create_directory(Folder.File("folder.dxf"));
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {Folder.File("none.dxf"), "No such file or directory"},
        {"", "No such file or directory"},
        {Folder.File("folder.dxf"), "Is a directory"},
    };
    for (const auto& c : cases) {
        Answerer::UseScript();
        EXPECT_FALSE(Canvas.DXFLoad(c.Path)) << c.Path;
        ASSERT_EQ(Answerer::Requests().size(), 1u) << c.Path;
        EXPECT_EQ(Answerer::Requests()[0].Text, "Failed to load DXF file: " + c.Path + "\n" + c.Reason);
    }
    EXPECT_EQ(Canvas.LayerFindByName("_dxf_none.dxf"), -1);
    EXPECT_EQ(Canvas.LayerFindByName("_dxf_folder.dxf"), -1);
    EXPECT_EQ(Canvas.Layers.size(), 1u);
}

TEST_F(DxfImport, UnreadableFileIsSaidWithTheReason)
{
    // Read by a user that permissions stop; the same user reads an open file.
    namespace fs = std::filesystem;
    WriteBytes(Folder.File("locked.dxf"), DxfEntities(OneLine));
    WriteBytes(Folder.File("open.dxf"), DxfEntities(OneLine));
    fs::permissions(Folder.File(""), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Folder.File("locked.dxf"), fs::perms::none);
    fs::permissions(Folder.File("open.dxf"), fs::perms::all);
    EXPECT_TRUE(CheckedWithoutPrivileges([&] { return Canvas.DXFLoad(Folder.File("open.dxf")); }));
    EXPECT_TRUE(CheckedWithoutPrivileges([&] {
        return !Canvas.DXFLoad(Folder.File("locked.dxf")) && Canvas.LayerFindByName("_dxf_locked.dxf") < 0 &&
               Answerer::Requests().size() == 1 &&
               Answerer::Requests()[0].Text ==
                   "Failed to load DXF file: " + Folder.File("locked.dxf") + "\nPermission denied";
    }));
}

// A line longer than the reader keeps would be read cut: the import is refused with the line, and nothing of
// it stays, also when the shapes before the line were read.
TEST_F(DxfImport, LineOverTheLimitIsRefusedWithTheLine)
{
    ASSERT_TRUE(Load(DxfEntities(OneLine), "long.dxf"));
    const long earlierId = Canvas.Shapes[0]->Id;
    const std::string longText = DxfLines({"0", "TEXT", "1", std::string(TDxfFile::MaxLineBytes + 1, 'x')});
    Answerer::UseScript();
    EXPECT_FALSE(Load(DxfEntities(OneLine + longText), "long.dxf"));
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "Failed to load DXF file: " + Folder.File("long.dxf") +
                                                "\nLine 18 is longer than 1048576 bytes.");
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(Canvas.Shapes[0]->Id, earlierId);
    // At the limit the line is whole, and read.
    const std::string fullText = DxfLines({"0", "TEXT", "1", std::string(TDxfFile::MaxLineBytes, 'x')});
    Answerer::UseScript();
    EXPECT_TRUE(Load(DxfEntities(OneLine + fullText), "long.dxf"));
    EXPECT_TRUE(Answerer::Requests().empty());
}

// A coordinate that is no finite number would be drawn at 0: the import is refused with the file, the line and
// the value, and nothing of it stays (the earlier import of the same name neither goes).
TEST_F(DxfImport, NumberThatIsNotFiniteIsRefusedWithTheLine)
{
    const struct {
        const char* Value;
        std::string Entity;
        int Line;  // of the value, after the section's four lines and OneLine's ten
    } cases[] = {
        {"1e400", DxfLines({"0", "LINE", "10", "1e400", "20", "2", "11", "3", "21", "4"}), 18},
        {"nan", DxfLines({"0", "LINE", "10", "1", "20", "nan", "11", "3", "21", "4"}), 20},
        {"inf", DxfLines({"0", "LWPOLYLINE", "10", "0", "20", "0", "10", "inf", "20", "1"}), 22},
        {"-1e400", DxfLines({"0", "CIRCLE", "10", "0", "20", "0", "40", "-1e400"}), 22},
        {"1e3080", DxfLines({"0", "TEXT", "1", "Depth", "10", "1e3080", "20", "0"}), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Answerer::UseScript();
        ASSERT_TRUE(Load(DxfEntities(OneLine), "hostile.dxf"));
        const long earlierId = Canvas.Shapes.back()->Id;
        const size_t shapes = Canvas.Shapes.size();
        EXPECT_FALSE(Load(DxfEntities(OneLine + c.Entity), "hostile.dxf"));
        ASSERT_EQ(Answerer::Requests().size(), 1u);
        EXPECT_EQ(Answerer::Requests()[0].Text, "Failed to load DXF file: " + Folder.File("hostile.dxf") + "\nLine " +
                                                    std::to_string(c.Line) + ": The value '" + c.Value +
                                                    "' is not a finite number.");
        ASSERT_EQ(Canvas.Shapes.size(), shapes);
        EXPECT_EQ(Canvas.Shapes.back()->Id, earlierId);
    }
}

// Files that are not DXF drawings: each fails with the message, and the import layer stays as prepared.
TEST_F(DxfImport, FilesWithoutEntitiesSectionFailWithTheMessage)
{
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"two bytes", "0\n"},
        {"carriage returns only", "0\rSECTION\r2\rENTITIES\r0\rLINE\r0\rENDSEC\r"},
        {"tables only", DxfSection("TABLES", "") + DxfLines({"0", "EOF"})},
        {"cut before the section name", DxfLines({"0", "SECTION", "2"})},
        {"lower-case section name", DxfSection("entities", OneLine)},
        {"no line feed in a long run", std::string(3 << 20, 'x')},
    };
    for (const auto& c : cases) {
        Answerer::UseScript();
        EXPECT_FALSE(Load(c.Text)) << c.Name;
        ASSERT_EQ(Answerer::Requests().size(), 1u) << c.Name;
        EXPECT_EQ(Answerer::Requests()[0].Text, "DXF load failed: ENTITIES section not found") << c.Name;
        EXPECT_TRUE(Canvas.Shapes.empty()) << c.Name;
        EXPECT_TRUE(ImportLayer().Locked) << c.Name;
    }
}

// A file cut anywhere reads what it holds up to the cut: never more shapes than the whole file gives, and
// the shapes of every whole entity before the cut.
TEST_F(DxfImport, FileCutAtEveryByteReadsWhatItHolds)
{
    const std::string whole =
        DxfEntities(OneLine + DxfLines({"0", "LWPOLYLINE", "10", "0", "20", "0", "10", "1", "20", "1"}) +
                    DxfLines({"0", "TEXT", "1", "Depth", "10", "3"}));
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        TQuarexCanvas canvas(nullptr);
        WriteBytes(Folder.File("cut.dxf"), whole.substr(0, cut));
        const bool loaded = canvas.DXFLoad(Folder.File("cut.dxf"));
        EXPECT_EQ(loaded, !canvas.Shapes.empty()) << cut;
        EXPECT_LE(canvas.Shapes.size(), 3u) << cut;
    }
    EXPECT_TRUE(Load(whole));
    EXPECT_EQ(Canvas.Shapes.size(), 3u);
}

TEST_F(DxfImport, LineEndsBlanksAndByteOrderMark)
{
    // CR LF line ends, blanks and tabs around codes and values, a type with a blank after it.
    const std::string crlf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0 \r\nLINE \r\n\t10\r\n 7.5 \r\n  0\r\nENDSEC\r\n";
    ASSERT_TRUE(Load(crlf));
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TQLine&>(*Canvas.Shapes[0]).X1, 7.5);

    // A byte-order mark is skipped by every pass, whichever section comes first: the entities are read and
    // the layer table colours the import layer.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string tables =
        DxfSection("TABLES", DxfLines({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "L", "62", "3", "0", "ENDTAB"}));
    const std::string blocks = DxfSection("BLOCKS", DxfLines({"0", "BLOCK", "2", "B", "0", "LINE", "11", "4", "0",
                                                              "ENDBLK", "8", "0"}));
    const std::string entities = DxfSection("ENTITIES", OneLine + DxfLines({"0", "INSERT", "2", "B"}));
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"header first", DxfSection("HEADER", "") + tables + blocks + entities},
        {"tables first", tables + blocks + entities},
        {"blocks first", blocks + entities + tables},
        {"entities first", entities + tables + blocks},
    };
    for (const auto& c : cases) {
        TQuarexCanvas canvas(nullptr);
        WriteBytes(Folder.File("bom.dxf"), bom + c.Text + DxfLines({"0", "EOF"}));
        EXPECT_TRUE(canvas.DXFLoad(Folder.File("bom.dxf"))) << c.Name;
        EXPECT_EQ(canvas.Shapes.size(), 2u) << c.Name;
        EXPECT_EQ(canvas.FindLayer(canvas.DxfLayerId)->PenColor, 0x00FF00) << c.Name;
    }
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(DxfImport, LayerTableColoursTheImportLayerByItsLastNamedRecord)
{
    const auto layer = [](const std::string& name, const std::string& color) {
        return color.empty() ? DxfLines({"0", "LAYER", "2", name, "70", "0"})
                             : DxfLines({"0", "LAYER", "2", name, "62", color, "70", "0"});
    };
    const auto tables = [](const std::string& records) {
        return DxfSection("TABLES", DxfLines({"0", "TABLE", "2", "LAYER", "70", "3"}) + records +
                                        DxfLines({"0", "ENDTAB"}));
    };
    const struct {
        const char* Name;
        std::string Records;
        TColor Color;
    } cases[] = {
        {"last record green", layer("A", "1") + layer("B", "3"), 0x00FF00},
        {"without code 62 white", layer("A", "1") + layer("B", ""), 0xFFFFFF},
        {"switched off keeps the earlier", layer("A", "5") + layer("B", "-2"), 0xFF0000},
        {"by layer keeps the earlier", layer("A", "5") + layer("B", "256") + layer("C", "0"), 0xFF0000},
        {"unnamed record ignored", layer("A", "5") + DxfLines({"0", "LAYER", "62", "1"}), 0xFF0000},
        {"index 10", layer("A", "10"), RGB(170, 114, 18)},
    };
    for (const auto& c : cases) {
        // The entities come first in the file: the table is read before them whatever the order.
        ASSERT_TRUE(Load(DxfSection("ENTITIES", OneLine) + tables(c.Records) + DxfLines({"0", "EOF"}),
                         std::string(c.Name) + ".dxf"))
            << c.Name;
        EXPECT_EQ(ImportLayer().PenColor, c.Color) << c.Name;
        EXPECT_EQ(Canvas.Shapes.back()->PenColor, c.Color) << c.Name;
    }
}

TEST_F(DxfImport, UnknownAndLowerCaseEntitiesAreSkippedAndTheNextIsRead)
{
    const std::string body = DxfLines({"0", "HATCH", "5", "1A", "8", "0", "0", "line", "10", "9", "0", "VERTEX",
                                       "10", "4", "0", "SEQEND"}) +
                             OneLine;
    ASSERT_TRUE(Load(DxfEntities(body)));
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(dynamic_cast<const TQLine&>(*Canvas.Shapes[0]).X2, 3);
}

// Values of entities the reader does not know that equal entity names (the pattern SOLID of a solid-filled
// hatch, a layer named POINT or LINE) give no shapes: a phantom point at the origin would pull the view of a
// projected drawing out to the origin.
TEST_F(DxfImport, ValuesOfSkippedEntitiesAreNotTakenForEntities)
{
    const std::string body =
        DxfLines({"0", "HATCH", "8", "POINT", "2", "SOLID", "70", "1", "10", "500000", "20", "4500000", "0",
                  "DIMENSION", "8", "LINE", "1", "TEXT", "0", "ATTRIB", "2", "INSERT", "1", "CIRCLE", "0", "SEQEND", "8",
                  "ARC"}) +
        OneLine;
    ASSERT_TRUE(Load(DxfEntities(body)));
    ASSERT_EQ(Canvas.Shapes.size(), 1u);
    EXPECT_EQ(Canvas.Shapes[0]->Kind, 3);
}

TEST_F(DxfImport, OnlyTheFirstEntitiesSectionIsRead)
{
    ASSERT_TRUE(Load(DxfSection("ENTITIES", OneLine) + DxfSection("ENTITIES", OneLine + OneLine)));
    EXPECT_EQ(Canvas.Shapes.size(), 1u);
}

} // namespace

namespace {

// A large drawing tells how far its entities are read, rising from above 0 to at most 1.
TEST_F(DxfImport, ImportTellsItsProgress)
{
    std::string body;
    for (int i = 0; i < 20000; ++i)
        body += DxfLines({"0", "POINT", "10", std::to_string(i), "20", "1"});
    WriteBytes(Folder.File("large.dxf"), DxfEntities(body));
    std::vector<double> told;
    ASSERT_TRUE(Canvas.DXFLoad(Folder.File("large.dxf"), [&](double part) { told.push_back(part); }));
    ASSERT_EQ(told.size(), 20000u / 4096);
    EXPECT_GT(told.front(), 0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 1);
}

} // namespace
