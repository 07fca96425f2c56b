// The DXF import against ezdxf's own reading: drawings made with ezdxf (R12 and R2018, blocks, nested
// INSERTs, MTEXT) and real drawings give the same lines (INSERTs through virtual_entities) and the same texts
// at the same places (MTEXT through plain_text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tests/canvas/DxfTesting.h"
#include "tests/support/RunCommand.h"

namespace {

const std::string DataFolder = std::string(XQM_TEST_DATA) + "/dxf/";

// The drawings of the tests, written into the folder given as the argument.
const char* MakeDrawings = R"(
import sys, ezdxf
folder = sys.argv[1]

def blocks(doc):
    a = doc.blocks.new('A', base_point=(1, 0))
    a.add_line((1, 0), (2, 0))
    a.add_line((1, 0), (1, 3))
    b = doc.blocks.new('B')
    b.add_line((0, 0), (5, 5))
    b.add_blockref('A', (3, 3), dxfattribs={'rotation': 45})
    b.add_circle((0, 0), 1)
    b.add_line((0, 5), (5, 0))
    c = doc.blocks.new('C')
    c.add_line((-1, -1), (1, 1))

def inserts(msp):
    msp.add_blockref('A', (10, 20), dxfattribs={'xscale': 2, 'yscale': 1, 'rotation': 30})
    msp.add_blockref('B', (-5, 5), dxfattribs={'rotation': 90})
    msp.add_blockref('C', (0, 0), dxfattribs={'xscale': -1, 'yscale': 0.5})
    msp.add_text('C:\\Temp data', dxfattribs={'insert': (7, 8), 'height': 2})
    msp.add_line((0, 0), (1, 1))

r12 = ezdxf.new('R12')
blocks(r12)
inserts(r12.modelspace())
r12.saveas(folder + '/r12.dxf')

new = ezdxf.new('R2018')
blocks(new)
msp = new.modelspace()
inserts(msp)
long = ' '.join('word%d' % i for i in range(80))
msp.add_mtext(long + '\\Pnext {\\fArial|b1;bold} \\Lunder\\l', dxfattribs={'insert': (30, 40), 'char_height': 3})
msp.add_mtext('Depth\\P12.5 m', dxfattribs={'insert': (50, 60)})
new.saveas(folder + '/r2018.dxf')

# One block name in two drawings, with different lines.
for name, end in (('first', (4, 0)), ('second', (0, 4))):
    doc = ezdxf.new('R12')
    doc.blocks.new('MARK').add_line((0, 0), end)
    doc.modelspace().add_blockref('MARK', (100, 100))
    doc.saveas(folder + '/' + name + '.dxf')
)";

// One line per LINE (from INSERTs through virtual_entities, nested INSERTs not expanded) and per TEXT and
// MTEXT (plain text, line breaks as blanks) of the drawing's ENTITIES section.
const char* ReadDrawing = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def line(e):
    print('L %.9f %.9f %.9f %.9f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
layouts = [doc.modelspace()] + [l for l in doc.layouts if not l.is_modelspace and l.is_active_paperspace]
for layout in layouts:
    for e in layout:
        t = e.dxftype()
        if t == 'LINE':
            line(e)
        elif t == 'INSERT':
            for v in e.virtual_entities():
                if v.dxftype() == 'LINE':
                    line(v)
        elif t == 'TEXT':
            print('T %.9f %.9f %s' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.text))
        elif t == 'MTEXT':
            print('T %.9f %.9f %s' % (e.dxf.insert.x, e.dxf.insert.y, e.plain_text(split=False).replace('\n', ' ')))
)";

// A line or a text: its kind ('L' or 'T'), numbers and text.
struct Item {
    char Kind = 0;
    std::vector<double> Numbers;
    std::string Text;
    bool operator<(const Item& other) const
    {
        return std::tie(Kind, Text, Numbers) < std::tie(other.Kind, other.Text, other.Numbers);
    }
};

std::vector<Item> Parse(const std::string& output)
{
    std::vector<Item> items;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Item item;
        fields >> item.Kind;
        const int count = item.Kind == 'L' ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            double value = 0;
            fields >> value;
            item.Numbers.push_back(value);
        }
        if (item.Kind == 'T') {
            fields.get();
            std::getline(fields, item.Text);
        }
        items.push_back(item);
    }
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<Item> Imported(const TQuarexCanvas& canvas)
{
    std::vector<Item> items;
    for (const auto& shape : canvas.Shapes) {
        if (const auto* line = dynamic_cast<const TQLine*>(shape.get()))
            items.push_back({'L', {line->X1, line->Y1, line->X2, line->Y2}, ""});
        else if (const auto* text = dynamic_cast<const TQText*>(shape.get()))
            items.push_back({'T', {text->X, text->Y}, text->Caption});
    }
    std::sort(items.begin(), items.end());
    return items;
}

class DxfAgainstEzdxf : public DxfImport {
protected:
    void SetUp() override
    {
        DxfImport::SetUp();
        XQM_SKIP_WITHOUT_TOOL(HaveEzdxf(), "python3-ezdxf");
        WriteBytes(Folder.File("make.py"), MakeDrawings);
        WriteBytes(Folder.File("read.py"), ReadDrawing);
        const auto [output, status] = RunCommand("/usr/bin/python3 '" + Folder.File("make.py") + "' '" +
                                                 Folder.Path + "' 2>&1");
        ASSERT_EQ(status, 0) << output;
    }
    std::vector<Item> EzdxfReading(const std::string& path)
    {
        const auto [output, status] = RunCommand("/usr/bin/python3 '" + Folder.File("read.py") + "' '" + path + "'");
        EXPECT_EQ(status, 0) << output;
        return Parse(output);
    }
    // Expects the shapes of canvas that are lines and texts to be ezdxf's reading of path.
    void ExpectSame(const TQuarexCanvas& canvas, const std::string& path)
    {
        const std::vector<Item> expected = EzdxfReading(path);
        const std::vector<Item> imported = Imported(canvas);
        ASSERT_EQ(imported.size(), expected.size()) << path;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(imported[i].Kind, expected[i].Kind) << path << " item " << i;
            EXPECT_EQ(imported[i].Text, expected[i].Text) << path << " item " << i;
            for (size_t k = 0; k < expected[i].Numbers.size(); ++k)
                EXPECT_NEAR(imported[i].Numbers[k], expected[i].Numbers[k], 1e-7) << path << " item " << i;
        }
    }
};

TEST_F(DxfAgainstEzdxf, DrawingsMadeWithEzdxfReadAsEzdxfReadsThem)
{
    for (const char* name : {"r12.dxf", "r2018.dxf"}) {
        const std::string path = Folder.File(name);
        const std::string text = ReadBytes(path);
        // In R12, blocks follow an ENDBLK whose last pair is the layer 8, 0.
        if (std::string(name) == "r12.dxf") {
            EXPECT_NE(text.find("\n  8\n0\n  0\nBLOCK\n"), std::string::npos);
        }
        // With a byte-order mark in front, the same.
        for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
            SCOPED_TRACE(name + std::string(bom.empty() ? "" : " with BOM"));
            TQuarexCanvas canvas(nullptr);
            WriteBytes(Folder.File("import.dxf"), bom + text);
            ASSERT_TRUE(canvas.DXFLoad(Folder.File("import.dxf")));
            ExpectSame(canvas, path);
        }
    }
}

// AutoCAD 2018 and later write an MTEXT's column data as an embedded object after code 101, with points of
// its own: the text stays at its own insertion point.
TEST_F(DxfAgainstEzdxf, MTextWithAnEmbeddedObjectStaysAtItsInsertionPoint)
{
    std::string text = ReadBytes(Folder.File("r2018.dxf"));
    const std::string anchor = "\n  1\nDepth\\P12.5 m\n";
    const size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + anchor.size(), DxfLines({"101", "Embedded Object", " 70", "1", " 10", "1.0", " 20", "0.0", " 30",
                                              "0.0", " 11", "50.0", " 21", "60.0", " 31", "0.0", " 40", "0.0", " 41",
                                              "0.0", " 42", "20.0", " 43", "4.0", " 71", "0", " 72", "1"}));
    WriteBytes(Folder.File("embedded.dxf"), text);
    ASSERT_TRUE(Canvas.DXFLoad(Folder.File("embedded.dxf")));
    ExpectSame(Canvas, Folder.File("embedded.dxf"));
}

TEST_F(DxfAgainstEzdxf, EachImportDrawsItsOwnBlockOfAName)
{
    ASSERT_TRUE(Canvas.DXFLoad(Folder.File("first.dxf")));
    ASSERT_TRUE(Canvas.DXFLoad(Folder.File("second.dxf")));
    TQuarexCanvas second(nullptr);
    ASSERT_TRUE(second.DXFLoad(Folder.File("second.dxf")));
    const std::vector<Item> both = Imported(Canvas);
    ASSERT_EQ(both.size(), 2u);
    const std::vector<Item> expected = EzdxfReading(Folder.File("second.dxf"));
    ASSERT_EQ(expected.size(), 1u);
    const auto& last = dynamic_cast<const TQLine&>(*Canvas.Shapes.back());
    EXPECT_EQ(std::vector<double>({last.X1, last.Y1, last.X2, last.Y2}), expected[0].Numbers);
}

TEST_F(DxfAgainstEzdxf, RealDrawingsPlaceTheirTextsWhereEzdxfDoes)
{
    for (const char* name : {"uncommon.dxf", "hatches_2.dxf"}) {
        SCOPED_TRACE(name);
        TQuarexCanvas canvas(nullptr);
        ASSERT_TRUE(canvas.DXFLoad(DataFolder + name));
        // The lines of these drawings include those of blocks that ezdxf expands further: texts only.
        std::vector<Item> expected = EzdxfReading(DataFolder + name);
        std::vector<Item> imported = Imported(canvas);
        std::erase_if(expected, [](const Item& item) { return item.Kind != 'T'; });
        std::erase_if(imported, [](const Item& item) { return item.Kind != 'T'; });
        ASSERT_EQ(imported.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(imported[i].Text, expected[i].Text);
            EXPECT_NEAR(imported[i].Numbers[0], expected[i].Numbers[0], 1e-7) << imported[i].Text;
            EXPECT_NEAR(imported[i].Numbers[1], expected[i].Numbers[1], 1e-7) << imported[i].Text;
        }
    }
}

} // namespace
