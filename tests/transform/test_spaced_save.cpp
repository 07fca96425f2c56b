// The spaced copy of the projected grid.
#include <gtest/gtest.h>

#include "tests/support/FileSizeLimit.h"
#include "tests/transform/TransformTesting.h"
#include "transform/ConversionGrid.h"
#include "transform/SpacedSave.h"
#include "transformcore/TypedNumbers.h"

namespace transform_test {

namespace {

// Tests SaveSpacedGrid, which writes the grid rows whose easting lies at least the spacing from
// the last kept row to a file named by SpacedFileName, and returns those lines and a message.
// SetUp makes the grid and the source file name in a scratch folder. Each test fills rows with
// Fill, saves, and reads the written IDs back with KeptIds. Unreadable eastings, a zero or
// negative spacing and a failed write are each checked to leave the folder's files as they were.
class SpacedSave : public ZentovaWindows {
protected:
    // The base SetUp runs first, since Host and Folder are used right after it.
    void SetUp() override
    {
        ZentovaWindows::SetUp();
        Grid = CreateConversionGrid(Host);
        FileName = Folder->File("points.txt");
    }

    // One row per easting, all at northing 100, IDs P1, P2 ...
    void Fill(const std::vector<String>& eastings)
    {
        // Row 0 stays the header, so n eastings take rows 1 to n and RowCount is n + 1; rows left
        // by an earlier, longer case then lie beyond RowCount.
        Grid->RowCount = static_cast<int>(eastings.size()) + 1;
        for (size_t i = 0; i < eastings.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            Grid->Cells[0][r] = "P" + std::to_string(r);
            Grid->Cells[1][r] = eastings[i];
            // A row with an empty easting also gets an empty northing, leaving only its ID and the
            // last column filled.
            Grid->Cells[2][r] = eastings[i].empty() ? "" : "100";
            Grid->Cells[3][r] = "1.5";
        }
    }

    // The IDs of the spaced file's lines.
    std::vector<String> KeptIds(double spacing) const
    {
        std::vector<String> ids;
        // The file's lines end in CR LF, so getline leaves a CR at each line's end; the cut at the
        // first tab drops it.
        std::istringstream file(ReadBytes(SpacedFileName(FileName, spacing)));
        for (std::string line; std::getline(file, line);)
            ids.push_back(line.substr(0, line.find('\t')));
        return ids;
    }

    TStringGrid* Grid = nullptr;
    String FileName;
};

TEST_F(SpacedSave, KeepsPointsTheSpacingApartFromTheLastKept)
{
    struct Case {
        const char* name;
        std::vector<String> eastings;
        double spacing;
        std::vector<String> kept;
        int rows;
    };
    // Distance counts from the last kept row, not from the row before. In the first case P1 at 0
    // is kept; 10 is skipped; 30 lies 30 away, so P3 is kept; 45 lies 15 from 30 and is skipped;
    // 50 lies only 20 from 30 but is kept as the last row. The last number counts every data row,
    // empty ones included.
    const Case cases[] = {
        {"last row added although close", {"0", "10", "30", "45", "50"}, 25, {"P1", "P3", "P5"}, 5},
        {"last row not added twice", {"0", "10", "30", "45", "60"}, 25, {"P1", "P3", "P5"}, 5},
        {"exactly the spacing is kept", {"0", "25", "30", "50"}, 25, {"P1", "P2", "P4"}, 4},
        {"slow drift", {"0", "10", "20", "30", "40", "50", "60", "61"}, 25, {"P1", "P4", "P7", "P8"}, 8},
        {"empty rows never kept but counted", {"0", "", "30", "", "31", ""}, 25, {"P1", "P3"}, 6},
        {"last row added when close", {"0", "30", "31"}, 25, {"P1", "P2", "P3"}, 3},
        {"one point", {"7"}, 25, {"P1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.eastings);
        const TSpacedSave saved = SaveSpacedGrid(c.spacing, Grid, FileName);
        EXPECT_EQ(KeptIds(c.spacing), c.kept);
        EXPECT_EQ(saved.Lines.size(), c.kept.size());
        // The message sets the kept count against all data rows and ends with the spaced file's
        // full name.
        EXPECT_EQ(saved.Message, "Saved " + std::to_string(c.kept.size()) + " points (reduced from "
                                     + std::to_string(c.rows) + ") to:\n" + SpacedFileName(FileName, c.spacing));
    }
}

TEST_F(SpacedSave, LinesAreTheCellsJoinedByTabs)
{
    Fill({"4500.250", "4600.5"});
    Grid->Cells[3][2] = "";
    // Cells go out exactly as typed, so 4500.250 keeps its trailing zero, and an empty last cell
    // still leaves its tab.
    EXPECT_EQ(SaveSpacedGrid(25, Grid, FileName).Lines, (std::vector<String>{"P1\t4500.250\t100\t1.5", "P2\t4600.5\t100\t"}));
    EXPECT_EQ(ReadBytes(Folder->File("points.spaced.25.0m.txt")), "P1\t4500.250\t100\t1.5\r\nP2\t4600.5\t100\t\r\n");
}

TEST_F(SpacedSave, FileNames)
{
    // 25 is written as 25.0 and 2.5 as 2.5. Only the extension of the file's own name is replaced,
    // and a dot in a folder name is left alone.
    const std::tuple<String, double, String> cases[] = {
        {"/work/points.txt", 25, "/work/points.spaced.25.0m.txt"},
        {"/work/points.txt", 100, "/work/points.spaced.100.0m.txt"},
        {"/work/points.txt", 2.5, "/work/points.spaced.2.5m.txt"},
        {"/work/pts", 25, "/work/pts.spaced.25.0m.txt"},
        {"/work.d/pts", 25, "/work.d/pts.spaced.25.0m.txt"},
        {"/work/a.b.csv", 25, "/work/a.b.spaced.25.0m.txt"},
    };
    for (const auto& [name, spacing, spaced] : cases)
        EXPECT_EQ(SpacedFileName(name, spacing), spaced);
}

TEST_F(SpacedSave, NothingToSaveOrNoSpacing)
{
    // RowCount 1 leaves only the header row, so nothing is saved and the message is empty.
    Grid->RowCount = 1;
    const TSpacedSave empty = SaveSpacedGrid(25, Grid, FileName);
    EXPECT_TRUE(empty.Lines.empty());
    EXPECT_EQ(empty.Message, "");

    Fill({"0", "30"});
    for (double spacing : {0.0, -5.0}) {
        const TSpacedSave refused = SaveSpacedGrid(spacing, Grid, FileName);
        EXPECT_TRUE(refused.Lines.empty());
        EXPECT_EQ(refused.Message, "Spacing must be greater than 0");
    }
    // An empty scratch folder shows that no file was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 0);
    EXPECT_TRUE(Answerer::Requests().empty()) << "the window shows the message, not the save";
}

// An easting that is no number stops the copy with its row and why, and nothing is written.
TEST_F(SpacedSave, EastingThatIsNoNumberWritesNothing)
{
    const std::pair<std::vector<String>, String> cases[] = {
        {{"", "10"}, "Row 1, column 1 \"\" is not a number."},
        {{"0", "x1", "50"}, "Row 2, column 1 \"x1\" is not a number."},
        {{"0", "12,5", "50"},
         "Row 2, column 1 \"12,5\" looks like a number written with a decimal comma: write the decimals with '.'."},
    };
    for (const auto& [eastings, message] : cases) {
        Fill(eastings);
        try {
            SaveSpacedGrid(25, Grid, FileName);
            ADD_FAILURE() << message << " was taken";
        } catch (const ETypedNumber& e) {
            EXPECT_EQ(e.Message, message);
        }
        // The folder is still empty, so a failing easting leaves nothing written.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 0);
    }
}

TEST_F(SpacedSave, FailedWriteKeepsTheOldSpacedFile)
{
    const String spaced = Folder->File("points.spaced.25.0m.txt");
    WriteBytes(spaced, "old\r\n");
    std::vector<String> eastings;
    // Eastings 30 apart keep all 400 rows, far more bytes than the 100-byte limit below allows.
    for (int i = 0; i < 400; ++i)
        eastings.push_back(std::to_string(i * 30));
    Fill(eastings);
    WithFileSizeLimit(100, [&] { EXPECT_THROW(SaveSpacedGrid(25, Grid, FileName), EFCreateError); });
    // The old spaced file keeps its bytes, so the failed save did not write over it.
    EXPECT_EQ(ReadBytes(spaced), "old\r\n");
}

} // namespace

} // namespace transform_test
