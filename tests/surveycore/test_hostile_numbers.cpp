// One rule for every number Velmora and its map canvas read from a file: the whole field is one decimal
// number with '.', finite; anything else is refused with its file's line and the reason, never read in part
// or as 0. The same hostile fields go through every reader: the point-list import, the DXF import, the
// project reader (record fields and vertex lines) and the engine's number fields.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "canvas/DxfValues.h"
#include "canvas/QuarexCanvas.h"
#include "geodesy/NumberText.h"
#include "surveycore/PointListFile.h"
#include "tests/canvas/ProjectFileTesting.h"

namespace {

// The failure of a project made of `records` after a layer, or "" when it loads.
String ProjectFailure(const TempFolder& folder, const String& records)
{
    const String path = folder.File("hostile.xqm");
    WriteBytes(path, "# Tarvanel - XQM\nLAYER Survey\n" + records);
    TQuarexCanvas canvas(nullptr);
    return canvas.CadLoad(path, -1, -1, 0) ? String() : canvas.LoadFailure;
}

// Whether the point list refuses its one line, saying so with line 1.
bool PointLineRefused(const String& line)
{
    std::istringstream in(line + "\n");
    const TPointList list = ReadPointList(in);
    return list.Points.empty() && list.RefusedLines == 1 && list.Refusals.size() == 1 &&
           list.Refusals[0].starts_with("Line 1: ");
}

TEST(HostileNumbers, EveryReaderRefusesAFieldThatIsNotOneWholeDecimalNumber)
{
    // Each a single field: no blank and no comma in it, which the point list takes as separators.
    const char* const fields[] = {"abc",  "0x10", "0x1p3", "10.5.5", "1.5junk", "12m", "nan",  "inf",
                                  "-inf", "1e400", "-1e400", "1e", "1e+", "+-1", "--1", "1e5x", ".", "-",
                                  "1..5", "0,5.0x"};
    TempFolder folder;
    for (const String field : fields) {
        SCOPED_TRACE(field);
        EXPECT_THROW(DxfReal(field), TDxfNumberError);
        // 1e400 is a finite 80-bit number for the engine's fields; their readers bound it to a double.
        long double values[4] = {};
        if (!field.ends_with("1e400")) {
            EXPECT_EQ(ReadNumberFields("1 " + field, values), -1);
        }
        EXPECT_TRUE(PointLineRefused("500000 4500000 " + field));
        EXPECT_EQ(ProjectFailure(folder, "POINT 500000 " + field + " 0 0 1 0\n"),
                  "Line 3: the POINT record holds \"" + field + "\", which is no number the drawing can hold.");
        EXPECT_EQ(ProjectFailure(folder, "POLYLINE 0 2 0 1\n1 2\n500000 " + field + "\n"),
                  "Line 5: vertex 2 of the POLYLINE record of line 3 holds \"" + field +
                      "\", which is no number the drawing can hold.");
    }
    // A DXF value is one line: a comma, a blank inside it or nothing at all is no number either.
    for (const char* value : {"", "   ", "1,5", "500000,25", "1.5 junk", "1 2"})
        EXPECT_THROW(DxfReal(value), TDxfNumberError) << '"' << value << '"';
    // The point list's own forms: a fifth number, extra text after the point, too few numbers, a point number
    // that is none. A line that starts with a letter is a heading, skipped as before.
    for (const char* line : {"500007 4500007 10 20 30", "500004,4500004,10,extra", "500004\t4500004\t10\tx",
                             "500004 4500004", "0x1p3 500004 4500004 10", "10.5.5 500004 4500004",
                             "500004,4500004,10,"})
        EXPECT_EQ(PointLineRefused(line), std::string(line) != "500004,4500004,10,") << line;
    // A vertex line holds its pair and nothing more.
    EXPECT_EQ(ProjectFailure(folder, "POLYLINE 0 2 0 1\n1 2\n500000 4500000 10\n"),
              "Line 5: vertex 2 of the POLYLINE record of line 3 holds more than a pair of coordinates: \"10\".");
}

// The forms that files write stay numbers: signs, a point at either end, exponents, blanks and a CR around
// them.
TEST(HostileNumbers, EveryReaderTakesWholeDecimalNumbers)
{
    const struct {
        const char* Field;
        double Value;
    } cases[] = {{"4512345.678", 4512345.678}, {"-0.5", -0.5}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
                 {"1e3", 1000}, {"-2.5E-2", -0.025}};
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        const String field = c.Field;
        EXPECT_EQ(DxfReal(" " + field + "\r"), c.Value);
        long double values[1] = {};
        EXPECT_EQ(ReadNumberFields(" " + field + "\t", values), 1);
        std::istringstream in("7 500000 " + field + "\r\n4500000 " + field + ",12\n");
        const TPointList list = ReadPointList(in);
        EXPECT_EQ(list.RefusedLines, 0u);
        EXPECT_EQ(list.Points.size(), 2u);
        EXPECT_EQ(ProjectFailure(folder, "POINT 1 " + field + " 0 0 1 0\nPOLYLINE 0 1 0 1\n" + field + " 2\r\n"), "");
    }
}

} // namespace
