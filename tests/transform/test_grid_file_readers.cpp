// The readers that fill the main window's grids from coordinate text files, and the saver they read back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/FileSizeLimit.h"
#include "tests/transform/TransformTesting.h"
#include "transform/ConversionGrid.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"
#include "platform/vcl/Application.h"

namespace transform_test {

namespace {

using Row = std::vector<String>;
using Reader = TGridLoad (*)(const String&, TStringGrid*);

class GridFileReaders : public ZentovaWindows {
protected:
    void SetUp() override
    {
        ZentovaWindows::SetUp();
        Grid = CreateConversionGrid(Host);
        FormUnits->UDist->Text = "3";
        FormUnits->UDeg->Text = "8";
    }

    String WriteFile(const std::string& name, const std::string& text)
    {
        WriteBytes(Folder->File(name), text);
        return Folder->File(name);
    }

    // The point rows of a grid (rows 1 and up), every column.
    static std::vector<Row> Points(TStringGrid* grid)
    {
        std::vector<Row> rows;
        for (int r = 1; r < grid->RowCount; ++r) {
            Row row;
            for (int c = 0; c < grid->ColCount; ++c)
                row.push_back(grid->Cells[c][r]);
            rows.push_back(row);
        }
        return rows;
    }

    // Reads `lines` (one per element, CR LF between) into a cleared grid and returns its points.
    std::vector<Row> Read(Reader reader, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        ClearGrid(Grid);
        EXPECT_TRUE(reader(WriteFile("points.txt", text), Grid).Opened);
        return Points(Grid);
    }

    TStringGrid* Grid = nullptr;
};

TEST_F(GridFileReaders, SeparatorsBecomeBlanks)
{
    char line[] = "P1,4500.25\t3000.5 ,12.0";
    NormalizeSeparators(line);
    EXPECT_STREQ(line, "P1 4500.25 3000.5  12.0");
    String text = "a,,b\t\tc";
    NormalizeSeparators(text);
    EXPECT_EQ(text, "a  b  c");
}

// Every line form of each reader, one line each, with lines that match none between them: the accepted lines
// give rows in order without gaps, cells a form does not write stay empty.
TEST_F(GridFileReaders, EveryLineFormOfEachReader)
{
    struct Case {
        const char* reader;
        Reader read;
        std::vector<std::string> lines;
        std::vector<Row> points;
    };
    const Case cases[] = {
        {"ECEF", LoadEcefFile,
         {"No X Y Z", "P7 4163827.0 2355780.0 4204238.0", "P7 4163827.0 2355780.0 4204238.0 99",
          "4163827.5,2355780.5\t4204238.5", "P8 1 2", "1 2", "", "P9 4.163827e6 2.35578E+6 +4204238", "P10 1e5000 2 3",
          "P11 nan 2 3", "P12 0x10 2 3", "P13 . 2 3", "P14 1e 2 3", "1 2 3E", "P15 1 2E 3", "P16 1 2 3"},
         {{"P7", "4163827.0", "2355780.0", "4204238.0"}, // a further number is refused, never dropped
          {"", "4163827.5", "2355780.5", "4204238.5"},
          {"P9", "4.163827e6", "2.35578E+6", "+4204238"}}},
        {"projected", LoadProjectedFile,
         {"No Easting Northing Elevation", "P1,4500.25,3000.5,12.0", "P1\t4500.25 3000.5,12.0", "4500,25 3000,50",
          "12 4500.5 3000.25", "P2 4500.5 3000.25", "4500.5 3000.25", "P3 4500.5", "P4 12m 5 6", "4500.5"},
         {{"P1", "4500.25", "3000.5", "12.0"},
          {"P1", "4500.25", "3000.5", "12.0"},
          {"4500", "25", "3000", "50"},
          {"12", "4500.5", "3000.25", ""}, // an ID, E and N as the lines of that form read
          {"P2", "4500.5", "3000.25", ""},
          {"", "4500.5", "3000.25", ""}}},
        {"geographic", LoadGeographicFile,
         {"No Latitude Longitude Height", "7 40 30 15.5 -3 10 5.25 120.5", "P1 40 30.5 -3 10.25 120.5",
          "P2 40.5 -3.25 120.5", "40 30 15.5 -3 10 5.25 120.5", "40 30.5 -3 10.25 120.5", "40.5 -3.25 120.5",
          "40.5 -3.25", "P3 40.5 -3.25", "P4 40 30 15.5 -3 10 5.25", "P5 40 30 -3 10", "P6 40 30 15.5N 3 10 5.25E 1",
          "40.5 N 3.25W", "P7 40 30 15.5 S 3 10 5.25 W 1"},
         {{"7", "40 30 15.5", "-3 10 5.25", "120.5"},
          {"P1", "40 30.5", "-3 10.25", "120.5"},
          {"P2", "40.5", "-3.25", "120.5"},
          {"", "40 30 15.5", "-3 10 5.25", "120.5"},
          {"", "40 30.5", "-3 10.25", "120.5"},
          {"", "40.5", "-3.25", "120.5"},
          {"", "40.5", "-3.25", ""},
          {"P3", "40.5", "-3.25", ""}, // with an ID as without: no height
          {"P4", "40 30 15.5", "-3 10 5.25", ""},
          {"P5", "40 30", "-3 10", ""},
          {"P6", "40 30 15.5N", "3 10 5.25E", "1"},
          {"", "40.5N", "3.25W", ""},
          {"P7", "40 30 15.5S", "3 10 5.25W", "1"}}},
        {"control points", LoadControlPointFile,
         {"No X(E)old Y(N)old X(E)new Y(N)new", "C1 100 200 1100 1200", "C2 100 200 1100",
          "C3,100,200,1100,1200,9", "101 201 1101 1201 0", "C4 1e999 200 1100 1200"},
         {{"C1", "100", "200", "1100", "1200"},
          {"C3", "100", "200", "1100", "1200"},
          {"101", "201", "1101", "1201", "0"}}},
        {"Helmert control points", LoadHelmertControlFile,
         {"No Xwgs Ywgs Zwgs Xloc Yloc Zloc", "H1 1 2 3 4 5 6", "H2 1 2 3 4 5", "H3 1 2 3 4 5 6 7", "H4 1 2 3 4 5 6.25"},
         {{"H1", "1", "2", "3", "4", "5", "6"},
          {"H3", "1", "2", "3", "4", "5", "6"},
          {"H4", "1", "2", "3", "4", "5", "6.25"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        EXPECT_EQ(Read(c.read, c.lines), c.points);
    }
}

// A loaded cell keeps every digit of its file: the precision window formats only what the program computes,
// so a precision of 0 or 2 decimals moves no loaded point.
TEST_F(GridFileReaders, CellsKeepEveryDigitWhateverThePrecision)
{
    FormUnits->UDist->Text = "0";
    FormUnits->UDeg->Text = "2";
    EXPECT_EQ(Read(LoadGeographicFile, {"P1 40 30 15.123456789 -3 10 5.5 120.2549", "40.123456789012 -3.5"}),
              (std::vector<Row>{{"P1", "40 30 15.123456789", "-3 10 5.5", "120.2549"},
                                {"", "40.123456789012", "-3.5", ""}}));
    EXPECT_EQ(Read(LoadProjectedFile, {"P1 512345.6789 4512345.4321 12.25"}),
              (std::vector<Row>{{"P1", "512345.6789", "4512345.4321", "12.25"}}));
    EXPECT_EQ(Read(LoadEcefFile, {"4163827.123456 2355780.654321 4204238.5"}),
              (std::vector<Row>{{"", "4163827.123456", "2355780.654321", "4204238.5"}}));
    EXPECT_EQ(Read(LoadControlPointFile, {"C1 100.4567 200.4 1100.45 1200.5"}),
              (std::vector<Row>{{"C1", "100.4567", "200.4", "1100.45", "1200.5"}}));
    // Not even an unreadable precision stops a load.
    FormUnits->UDist->Text = "x";
    EXPECT_EQ(Read(LoadEcefFile, {"4163827 2355780 4204238"}),
              (std::vector<Row>{{"", "4163827", "2355780", "4204238"}}));
}

// Degrees written "-0" are west of Greenwich or south of the equator, and keep their sign in the cell.
TEST_F(GridFileReaders, NegativeZeroDegreesKeepTheirSign)
{
    EXPECT_EQ(Read(LoadGeographicFile, {"P1 51 28 38.1 -0 0 5.3 12", "-0 30.5 -0 10.25 4"}),
              (std::vector<Row>{{"P1", "51 28 38.1", "-0 0 5.3", "12"}, {"", "-0 30.5", "-0 10.25", "4"}}));
}

// A line is read whole: a long line is one line, whatever its length, and an ID is kept whole.
TEST_F(GridFileReaders, LongLinesAreOneLineAndLongIdsStayWhole)
{
    const std::string padded = "P1 4500.5 3000.25" + std::string(225, ' ') + "12.00000";
    ASSERT_EQ(padded.size(), 250u);
    EXPECT_EQ(Read(LoadProjectedFile, {padded, "P2 1 2 3"}),
              (std::vector<Row>{{"P1", "4500.5", "3000.25", "12.00000"}, {"P2", "1", "2", "3"}}));

    const std::string id(240, 'Q');
    EXPECT_EQ(Read(LoadEcefFile, {id + " 4163827 2355780 4204238"}),
              (std::vector<Row>{{id, "4163827", "2355780", "4204238"}}));
}

TEST_F(GridFileReaders, FileWithoutAcceptedLinesLeavesOnlyTheTitleRow)
{
    SetGridHeader(Grid, "No X Y Z");
    EXPECT_TRUE(LoadEcefFile(WriteFile("none.txt", "No X Y Z\n\nnothing here\n"), Grid).Opened);
    EXPECT_EQ(Grid->RowCount, 1);
    EXPECT_EQ(Grid->Cells[1][0], "X");
    EXPECT_TRUE(LoadEcefFile(WriteFile("empty.txt", ""), Grid).Opened);
    EXPECT_EQ(Grid->RowCount, 1);
}

TEST_F(GridFileReaders, UnreadableFileLeavesTheGridUntouched)
{
    Grid->Cells[1][3] = "kept";
    const String missing = Folder->File("missing.txt");
    for (Reader read : {LoadEcefFile, LoadProjectedFile, LoadGeographicFile, LoadControlPointFile,
                        LoadHelmertControlFile}) {
        const TGridLoad load = read(missing, Grid);
        EXPECT_FALSE(load.Opened);
        EXPECT_EQ(load.Error, "Cannot open file \"" + missing + "\": No such file or directory");
        EXPECT_EQ(Grid->RowCount, 10);
        EXPECT_EQ(Grid->ColCount, 4);
        EXPECT_EQ(Grid->Cells[1][3], "kept");
    }
    EXPECT_FALSE(CanReadFile(missing));
    EXPECT_FALSE(CanReadFile(Folder->Path()));
    EXPECT_EQ(LoadProjectedFile(Folder->Path(), Grid).Error,
              "Cannot open file \"" + Folder->Path() + "\": Is a directory");
    EXPECT_EQ(Grid->RowCount, 10);
    EXPECT_TRUE(CanReadFile(WriteFile("there.txt", "")));
    EXPECT_TRUE(Answerer::Requests().empty());
}

TEST_F(GridFileReaders, ControlPointReadersWantThreePoints)
{
    EXPECT_EQ(LoadControlPointFile(WriteFile("two.txt", "C1 1 2 3 4\nC2 5 6 7 8\nC3 1 2 3\n"), Grid).Points, 2);
    EXPECT_EQ(Grid->RowCount, 3);
    EXPECT_EQ(Grid->ColCount, 5);
    EXPECT_EQ(LoadControlPointFile(WriteFile("three.txt", "C1 1 2 3 4\nC2 5 6 7 8\nC3 1 2 3 5\n"), Grid).Points, 3);
    EXPECT_EQ(Grid->RowCount, 4);
    EXPECT_EQ(LoadHelmertControlFile(WriteFile("h2.txt", "H1 1 2 3 4 5 6\nH2 1 2 3 4 5 6\n"), Grid).Points, 2);
    EXPECT_EQ(Grid->RowCount, 3);
    EXPECT_EQ(Grid->ColCount, 7);
}

// A value that cannot be an angle (a latitude beyond 90, a longitude beyond 180 degrees) is warned about, naming
// its lines; the rows are shown but counted as skipped, as no conversion takes them. Points of Asia or
// Australia (longitudes above 60) are geographical.
TEST_F(GridFileReaders, NotGeographicalWarning)
{
    const String warning = "The coordinates seems are not geographical. \nCheck the fields before processing it.";
    struct Case {
        const char* text;
        const char* lines; // named by the warning, "": none
    };
    const Case cases[] = {
        {"P1 40.5 29.0 10\nP2 40.6 61.0 10\n", ""},
        {"P1 -33.87 151.21 10\nP2 35.68 139.69 10\n", ""},
        {"P1 -90 -180 0\nP2 90 180 0\n", ""},
        {"P1 40.5 180.5 10\n", "1 line holds|\nLine 1: longitude 180.5 lies beyond 180 degrees."},
        {"P1 40.5 29.0 10\nP2 -90.5 29\n", "1 line holds|\nLine 2: latitude -90.5 lies beyond 90 degrees."},
        {"P1 40 30 0 179 59 59.9 10\n", ""},
        {"P1 89 59 59.9 29 0 0 10\nP2 90 0 0.5 29 0 0 10\n",
         "1 line holds|\nLine 2: latitude 90.0001388888889 lies beyond 90 degrees."},
        {"nothing\nP1 4500000.25 512000.5 12\nP2 4500001.25 512001.5 12\n",
         "2 lines hold|\nLine 2: latitude 4500000.25 lies beyond 90 degrees."
         "\nLine 3: latitude 4500001.25 lies beyond 90 degrees."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearGrid(Grid);
        const TGridLoad load = LoadGeographicFile(WriteFile("geo.txt", c.text), Grid);
        const std::string named = c.lines;
        ASSERT_EQ(load.Warnings.size(), named.empty() ? 0u : 1u);
        if (!named.empty()) {
            const std::size_t bar = named.find('|');
            const bool one = named[0] == '1';
            EXPECT_EQ(load.Warnings[0], warning + "\n" + named.substr(0, bar) +
                                            " a latitude beyond 90 or a longitude beyond 180 degrees, which is no "
                                            "position: no conversion or export takes " + (one ? "it:" : "them:") +
                                            named.substr(bar + 1));
        }
        EXPECT_GE(Grid->RowCount, 2); // the points stay shown
    }
    // 12 such lines: the first ten are named.
    std::string many;
    String listed;
    for (int i = 0; i < 12; ++i) {
        many += "P" + std::to_string(i) + " 91 29 5\n";
        if (i < 10)
            listed += "\nLine " + std::to_string(i + 1) + ": latitude 91 lies beyond 90 degrees.";
    }
    const TGridLoad load = LoadGeographicFile(WriteFile("geo.txt", many), Grid);
    EXPECT_EQ(load.Warnings, (std::vector<String>{warning + "\n12 lines hold a latitude beyond 90 or a longitude "
                                                            "beyond 180 degrees, which is no position: no conversion "
                                                            "or export takes them:" + listed}));
    EXPECT_EQ(Grid->RowCount, 13);
    EXPECT_EQ(LoadCountsText(load), "12 lines read, 0 converted, 12 skipped (first: line 1)");
    EXPECT_TRUE(Answerer::Requests().empty()) << "the window shows the warnings, not the reader";
}

// Minutes or seconds of 60 or more, or negative after the degrees, are no angle: such a line is refused by its
// number, not loaded as 28 degrees 75 minutes.
TEST_F(GridFileReaders, AnglePartsOutOfRangeAreRefusedByLine)
{
    const TGridLoad load = LoadGeographicFile(WriteFile("geo.txt", "P1 28 75 29 30 10\n"
                                                                   "P2 41 30 0 29 15 0 5\n"
                                                                   "P3 41 30 60 29 15 0 5\n"
                                                                   "P4 41 -30 0 29 15 0 5\n"
                                                                   "P5 41 30 0 29 15 -0.5 5\n"
                                                                   "41 59.999 29 0 1\n"),
                                              Grid);
    EXPECT_EQ(Points(Grid), (std::vector<Row>{{"P2", "41 30 0", "29 15 0", "5"}, {"", "41 59.999", "29 0", "1"}}));
    EXPECT_EQ(load.Warnings, (std::vector<String>{"4 lines refused:"
                                                  "\nLine 1: latitude minutes 75 are not below 60."
                                                  "\nLine 3: latitude seconds 60 are not below 60."
                                                  "\nLine 4: latitude minutes -30 are negative."
                                                  "\nLine 5: longitude seconds -0.5 are negative."}));
    EXPECT_EQ(LoadCountsText(load), "6 lines read, 2 converted, 4 skipped (first: line 1)");
}

// Lines that look like decimal commas are read as the file format says (a comma separates two numbers) but
// warned about once, naming the first such line; comma-separated files are not.
TEST_F(GridFileReaders, DecimalCommasAreWarnedAboutOnce)
{
    const String hint = " looks like numbers written with decimal commas. A comma separates two numbers in these "
                        "files: write the decimals with '.'.";
    struct Case {
        Reader read;
        const char* text;
        int line; // of the warning, 0: none
    };
    const Case cases[] = {
        {LoadProjectedFile, "P1 4500.25 3000.5 12\n4500,25 3000,50\n4501,25 3001,50\n", 2},
        {LoadProjectedFile, "P1,4500.25,3000.5,12.0\n4500,3000\n1,2,3\n", 0},
        {LoadProjectedFile, "P1\t4500\t3000,5\n", 1},
        {LoadGeographicFile, "P1 41,5 29,5 10\n", 1},
        {LoadEcefFile, "P1 -4200000,5 300000 4700000\n", 1},
        {LoadEcefFile, "P1 1,2.5 3 4\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearGrid(Grid);
        const TGridLoad load = c.read(WriteFile("commas.txt", c.text), Grid);
        // Lines of too many numbers are refused besides: the hint is the last warning.
        const String last = load.Warnings.empty() ? String() : load.Warnings.back();
        EXPECT_EQ(last.find(hint) != String::npos, c.line != 0) << last;
        if (c.line != 0) {
            EXPECT_EQ(last, "Line " + std::to_string(c.line) + hint);
        }
    }
    // Read as today: four numbers, the ID form.
    EXPECT_EQ(Read(LoadProjectedFile, {"4500,25 3000,50"}), (std::vector<Row>{{"4500", "25", "3000", "50"}}));
}

// A line ends at LF, CR LF or a CR alone: a file written with CR line ends loads every point.
TEST_F(GridFileReaders, EveryLineEndEndsALine)
{
    const std::vector<Row> expected = {{"P1", "1", "2", "3"}, {"P2", "4", "5", "6"}, {"", "7.5", "8", "9"}};
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case& c : {Case{"P1 1 2 3\nP2 4 5 6\n7.5 8 9\n", 3}, Case{"P1 1 2 3\r\nP2 4 5 6\r\n7.5 8 9", 3},
                          Case{"P1 1 2 3\rP2 4 5 6\r7.5 8 9\r", 3}, Case{"P1 1 2 3\r\rP2 4 5 6\n\r7.5 8 9\r\n", 5}}) {
        SCOPED_TRACE(c.text);
        ClearGrid(Grid);
        const TGridLoad load = LoadProjectedFile(WriteFile("ends.txt", c.text), Grid);
        EXPECT_EQ(Points(Grid), expected);
        EXPECT_EQ(load.Lines, c.lines);
        EXPECT_EQ(load.Points, 3);
    }
}

// Every load says how many lines it read, converted and skipped, with the number of the first skipped one.
TEST_F(GridFileReaders, LoadCountsNameTheFirstSkippedLine)
{
    struct Case {
        const char* text;
        const char* counts;
    };
    // Points of the earth's surface: an ECEF point far from it is no survey point.
    const Case cases[] = {
        {"No X Y Z\r\nP1 4163827 2355780 4204238\r\nP2 1 2\r\nP3 4163827 2355780 4204238\r\n", "4 lines read, 2 converted, 2 skipped (first: line 1)"},
        {"P1 4163827 2355780 4204238\nP2 4163827 2355780 4204238\n", "2 lines read, 2 converted, 0 skipped"},
        {"P1 4163827 2355780 4204238\nbroken\nP3 4163827 2355780 4204238\n\n", "4 lines read, 2 converted, 1 skipped (first: line 2), 1 blank"},
        {"\n \t\nP1 4163827 2355780 4204238\n", "3 lines read, 1 converted, 0 skipped, 2 blank"},
        {"", "0 lines read, 0 converted, 0 skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearGrid(Grid);
        EXPECT_EQ(LoadCountsText(LoadEcefFile(WriteFile("counts.txt", c.text), Grid)), c.counts);
    }
}

TEST_F(GridFileReaders, SeparatorCodeOfTheFilterIndex)
{
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 0}, {4, 0}, {-1, 0}};
    for (const auto& [index, code] : cases)
        EXPECT_EQ(SeparatorFromFilterIndex(index), code) << index;
}

TEST_F(GridFileReaders, SavedGridHasOneLinePerRowWithTheSeparator)
{
    Grid->RowCount = 4;
    SetGridHeader(Grid, "No X Y Z");
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Grid->Cells[c][r] = c == 0 ? "P" + std::to_string(r) : std::to_string(r * 10 + c);
    Grid->Cells[2][3] = "";
    Grid->Cells[3][2] = "50%";
    const String file = Folder->File("out.csv");
    SaveGridAsText(Grid, file, CommaSeparatorCode);
    EXPECT_EQ(ReadBytes(file), "No,X,Y,Z\r\nP1,11,12,13\r\nP2,21,22,50%\r\nP3,31,,33\r\n");
    SaveGridAsText(Grid, file, BlankSeparatorCode);
    EXPECT_EQ(ReadBytes(file).substr(0, 10), "No X Y Z\r\n");
    SaveGridAsText(Grid, file, TabSeparatorCode);
    EXPECT_EQ(ReadBytes(file).substr(0, 10), "No\tX\tY\tZ\r\n");
}

// A grid saved with any separator reads back into a grid of the same kind, title line skipped.
TEST_F(GridFileReaders, SavedGridReadsBack)
{
    struct Case {
        const char* kind;
        Reader read;
        String titles;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"geographic", LoadGeographicFile, "No Latitude  Longitude Height",
         {"P1 40 30 15.5 -3 10 5.25 120.5", "40 30.5 -0 10.25 4", "P3 40.5 -3.25 1", "40.5 -3.25"}},
        {"ECEF", LoadEcefFile, "No X Y Z", {"P1 4200000.5 300000.25 4700000", "4200001 300001 4700001"}},
        {"projected", LoadProjectedFile, "No Easting Northing Elevation",
         {"P1 4500.25 3000.5 12", "4500 3000 1", "P3 4501 3001", "4502 3002"}},
    };
    for (const Case& c : cases) {
        for (int code : {TabSeparatorCode, CommaSeparatorCode, BlankSeparatorCode}) {
            SCOPED_TRACE(std::string(c.kind) + " separator " + std::to_string(code));
            SetGridHeader(Grid, c.titles);
            const std::vector<Row> loaded = Read(c.read, c.lines);
            const String saved = Folder->File("saved.txt");
            SaveGridAsText(Grid, saved, code);
            TStringGrid* again = CreateConversionGrid(Host);
            ClearGrid(again);
            ASSERT_TRUE(c.read(saved, again).Opened);
            EXPECT_EQ(Points(again), loaded);
            delete again;
        }
    }
}

// A save that cannot be written says so and leaves the file that was there byte for byte.
TEST_F(GridFileReaders, FailedSaveKeepsTheOldFile)
{
    const std::string old = "No\tX\tY\tZ\r\nP1\t1\t2\t3\r\n";
    const String file = WriteFile("kept.txt", old);
    Grid->RowCount = 3000;
    for (int r = 1; r < 3000; ++r)
        Grid->Cells[1][r] = "4500000.125";
    // A folder without write permission stops others; the superuser is stopped by a file size limit.
    ASSERT_EQ(chmod(Folder->Path().c_str(), 0555), 0);
    WithFileSizeLimit(1000, [&] {
        try {
            SaveGridAsText(Grid, file, TabSeparatorCode);
            ADD_FAILURE() << "the save did not fail";
        } catch (const EFCreateError& e) {
            // The reason is the folder's permission, or for the superuser the size limit.
            const String named = "Cannot create file \"" + file + "\": ";
            EXPECT_EQ(e.Message.substr(0, named.size()), named);
            EXPECT_GT(e.Message.size(), named.size() + 4) << e.Message;
        }
    });
    chmod(Folder->Path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(file), old);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 1);

    // A path through a file that is no folder cannot be created at all.
    EXPECT_THROW(SaveGridAsText(Grid, file + "/points.txt", TabSeparatorCode), EFCreateError);
}

// A file without points shrinks a grid on screen to its title row.
TEST_F(GridFileReaders, ShownGridTakesAFileWithoutPoints)
{
    Grid->Parent = Host;
    Host->Show();
    Application->ProcessMessages();
    EXPECT_TRUE(LoadEcefFile(WriteFile("none.txt", "nothing\n"), Grid).Opened);
    Application->ProcessMessages();
    EXPECT_EQ(Grid->RowCount, 1);
}

// A file read again in the way its other lines settle keeps no cell of the first reading: a row without an ID
// or a height has none, and the saved grid reads back the same (a case the fuzzer found).
TEST_F(GridFileReaders, FileReadAgainKeepsNoCellOfTheFirstReading)
{
    const std::vector<Row> loaded = Read(LoadGeographicFile, {"4500,25 3000,50", "12 4500.5 3000.25",
                                                              "P2 4500.5 3000.25",
                                                              "4500.5 3032236 143.92857222 -37.65257083"});
    for (const Row& row : loaded) {
        SCOPED_TRACE(row[1]);
        if (row[0] == "P2" || row[0] == "12") {
            EXPECT_EQ(row[3], "");
        }
    }
    const String saved = Folder->File("saved.txt");
    SaveGridAsText(Grid, saved, BlankSeparatorCode);
    TStringGrid* again = CreateConversionGrid(Host);
    ClearGrid(again);
    ASSERT_TRUE(LoadGeographicFile(saved, again).Opened);
    EXPECT_EQ(Points(again), loaded);
    delete again;
}

} // namespace
} // namespace transform_test
