// The tab "Depth": the sounder's position-and-depth records, their point lines and the TM tab's grid filled
// from them.
#include <gtest/gtest.h>

#include "geodesy/AngleReading.h"
#include "tests/transform/ZentovaShown.h"
#include "transformcore/DepthRecords.h"

namespace transform_test {

namespace {

// ScanOdcRecord must fill all seven fields from a line that reads and refuse the rest. Refused
// here are a three-digit latitude, an empty depth, a line cut after the time, an empty line, a
// lowercase or unknown hemisphere letter, a latitude above 90 (even 90.00.0001), minutes of 60, a
// negative minute and a longitude of 181. Exactly N90 and W180 are still taken.
TEST(DepthRecords, RecordsWithTheirHemispheres)
{
    // Fields default to zero and false, so a refused line needs only its text and false.
    struct Case {
        const char* line;
        bool scans;
        int latitudeDegrees = 0;
        long double latitudeMinutes = 0;
        int longitudeDegrees = 0;
        long double longitudeMinutes = 0;
        long double depth = 0;
        bool south = false;
        bool west = false;
    };
    for (const Case& c :
         {Case{"$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A", true, 33, 43.94L, 118, 15.94L, 20.4L, false, true},
          Case{"$SDODC,11:18:00,S05.02.5000,E009.59.9999,A,7.25,M,A", true, 5, 2.5L, 9, 59.9999L, 7.25L, true, false},
          Case{"$SDODC,00:00:00,N33.43.7300,W118.15.7300,B,0.0,M,V", true, 33, 43.73L, 118, 15.73L, 0, false, true},
          Case{"$SDODC,11:18:00,N133.43.9400,W118.15.9400,B,20.4,M,A", false},
          Case{"$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,,M,A", false},
          Case{"$SDODC,11:18:00", false}, Case{"", false},
          // A hemisphere that does not read, and a position off the globe, give no point.
          Case{"$SDODC,11:18:00,s05.02.5000,E009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,S05.02.5000,w009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,X05.02.5000,E009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,N91.00.0000,E009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,N90.00.0001,E009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,N90.00.0000,W180.00.0000,A,7.25,M,A", true, 90, 0, 180, 0, 7.25L, false, true},
          Case{"$SDODC,11:18:00,N45.60.0000,E009.59.9999,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,N45.00.0000,E181.00.0000,A,7.25,M,A", false},
          Case{"$SDODC,11:18:00,N45.-1.0000,E009.59.9999,A,7.25,M,A", false}}) {
        // Names the failing line in every message from this pass of the loop.
        SCOPED_TRACE(c.line);
        TOdcRecord record;
        // ASSERT_EQ ends the whole test at the first line whose scan result differs, so the field
        // checks below never read a record the scan left unfilled.
        ASSERT_EQ(ScanOdcRecord(c.line, record), c.scans);
        if (!c.scans)
            continue;
        EXPECT_EQ(record.LatitudeDegrees, c.latitudeDegrees);
        // "43.9400" read as a long double is compared within 1e-12 rather than exactly.
        EXPECT_NEAR(record.LatitudeMinutes, c.latitudeMinutes, 1e-12);
        EXPECT_EQ(record.LongitudeDegrees, c.longitudeDegrees);
        EXPECT_NEAR(record.LongitudeMinutes, c.longitudeMinutes, 1e-12);
        EXPECT_NEAR(record.Depth, c.depth, 1e-12);
        EXPECT_EQ(record.South, c.south);
        EXPECT_EQ(record.West, c.west);
    }
}

// The point line holds latitude degrees and minutes, longitude degrees and minutes, then the depth
// less the tide, negated. S00.30 gives "-0 30": the sign goes into the text because degrees of
// zero could not carry it. W118 gives -118. With a tide of 1.5, depth 12.25 becomes -(12.25 - 1.5)
// = -10.75.
TEST(DepthRecords, PointLineCarriesTheSignsAndTheReducedDepth)
{
    TOdcRecord record;
    ASSERT_TRUE(ScanOdcRecord("$SDODC,11:18:00,S00.30.0000,W118.15.9400,B,12.25,M,A", record));
    EXPECT_EQ(DepthPointLine(record, 1.5L), "-0 30 -118 15.94 -10.75");
    ASSERT_TRUE(ScanOdcRecord("$SDODC,11:18:00,N33.43.9400,E018.15.9400,B,12.25,M,A", record));
    // Northern and eastern degrees are written without a sign, and trailing zeros of the minutes
    // go (15.9400 gives 15.94). With no tide, the depth is only negated.
    EXPECT_EQ(DepthPointLine(record, 0), "33 43.94 18 15.94 -12.25");
}

// The conversion of the record lines says how many of them became points and which one first did not.
TEST(DepthRecords, PointLinesCountTheRecordsSkipped)
{
    TStringList records, points;
    for (const char* line : {"$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A", "$SDODC,11:18:00",
                             "$SDODC,11:18:00,S00.30.0000,W118.15.9400,B,12.25,M,A", ""})
        records.Add(line);
    const TLoadCounts counts = AddDepthPointLines(records, 1.5L, points);
    EXPECT_EQ(LoadCountsText(counts), "4 lines read, 2 converted, 2 skipped (first: line 2)");
    ASSERT_EQ(points.Count(), 2);
    // Strings(1) is the second point, made from the third line; the skipped line between leaves no
    // gap.
    EXPECT_EQ(points.Strings(1), "-0 30 -118 15.94 -10.75");
}

// Row copies every column of row r of the TM grid, so a test can compare a whole row at once,
// header column included.
class DepthTab : public ZentovaShown {
protected:
    static std::vector<String> Row(int r)
    {
        std::vector<String> row;
        for (int c = 0; c < GeoForm->utmDMS->ColCount; ++c)
            row.push_back(GeoForm->utmDMS->Cells[c][r]);
        return row;
    }
};

// Checks the texts the tab shows before anything is loaded: the format filter "M,A", a tide of
// 0.00, and the captions and hint.
TEST_F(DepthTab, StartsWithItsDesignTexts)
{
    EXPECT_EQ(GeoForm->HydroBox->Caption, "Depth");
    EXPECT_EQ(GeoForm->ODCFormat->Text, "M,A");
    EXPECT_EQ(GeoForm->ODCTide->Text, "0.00");
    EXPECT_EQ(GeoForm->ODCTide->EditLabel->Caption, "Tide Ht.");
    EXPECT_EQ(GeoForm->ODCCount->Caption, "Valid Data Count: ");
    EXPECT_EQ(GeoForm->SpeedButtonHB->Caption, "Convert To (U)TM");
    EXPECT_EQ(GeoForm->ODCMemo->Hint, "Valid ODC strings");
}

// Every record reaches the grid from its first row on, with its hemisphere; lines that are no record are
// passed over, and nothing of the points before stays beside the new ones.
TEST_F(DepthTab, RecordsFillTheTmGridFromItsFirstRow)
{
    const std::string log = Folder->File("odc.csv");
    std::string text;
    // i = 0 gives "N33.43.9000" and i = 6 gives "N33.43.9600"; these are read back in rows 1 and 7
    // as "33 43.9" and "33 43.96".
    for (int i = 0; i < 7; ++i)
        text += "$SDODC,11:18:0" + std::to_string(i) + ",N33.43.9" + std::to_string(i) +
                "00,W118.15.9400,B,20.4,M,A\r\n";
    text += "$SDODC,11:18:08,S00.30.0000,E009.00.5000,A,12.25,M,A\r\n";
    text += "$SDODC,11:18:09,N133.43.9400,W118.15.9400,B,20.4,M,A\r\n"; // three latitude digits
    text += "$SDODC,11:18:10,N33.43.9400,W118.15.9400,B,20.4,F,A\r\n";  // feet: not loaded
    WriteBytes(log, text);
    // The queued answer, mrOk with the log's path, is the reply to the open dialog of the click
    // that follows.
    Answerer::QueueAnswer({mrOk, log});
    GeoForm->SpeedButton61->Click();
    EXPECT_EQ(GeoForm->ODCMemo->Lines->Count(), 9);
    EXPECT_EQ(GeoForm->ODCCount->Caption, "Valid Data Count: 9");
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              log + " (10 lines read, 9 converted, 1 skipped (first: line 10))");

    // Old text in row 1 and in row 15 of a 20-row grid must both be gone after the conversion,
    // which leaves a header and 8 point rows.
    GeoForm->utmDMS->RowCount = 20;
    GeoForm->utmDMS->Cells[0][1] = "OLD-1";
    GeoForm->utmDMS->Cells[3][15] = "99.000";
    // With a tide of 1.5, depth 20.4 becomes -18.9 and 12.25 becomes -10.75.
    GeoForm->ODCTide->Text = "1.5";
    GeoForm->SpeedButtonHB->Click();

    // The conversion ends on page 2, the TM tab.
    EXPECT_EQ(GeoForm->TabDatum->ActivePageIndex, 2);
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text,
              "Depth records: 9 lines read, 8 converted, 1 skipped (first: line 9)");
    EXPECT_EQ(GeoForm->utmDMS->ColCount, 4);
    ASSERT_EQ(GeoForm->utmDMS->RowCount, 9);
    EXPECT_EQ(Row(1), (std::vector<String>{"", "33 43.9", "-118 15.94", "-18.9"}));
    EXPECT_EQ(Row(7), (std::vector<String>{"", "33 43.96", "-118 15.94", "-18.9"}));
    // S00.30.0000 becomes "-0 30" and E009.00.5000 becomes "9 0.5".
    EXPECT_EQ(Row(8), (std::vector<String>{"", "-0 30", "9 0.5", "-10.75"}));
    // The grid's text reads back with its sign for the TM conversion.
    EXPECT_DOUBLE_EQ(static_cast<double>(ReadAngleText(Row(8)[1], AngleAxis::Latitude).Degrees), -0.5);
}

// With nothing in the memo, the grid is cut back to its header and one row, and that row is
// blanked ("40 0.0" is cleared). The tab still switches.
TEST_F(DepthTab, EmptyMemoStillSwitchesToTheTmTab)
{
    GeoForm->utmDMS->Cells[1][1] = "40 0.0";
    GeoForm->SpeedButtonHB->Click();
    EXPECT_EQ(GeoForm->TabDatum->ActivePageIndex, 2);
    EXPECT_EQ(GeoForm->utmDMS->RowCount, 2);
    EXPECT_EQ(Row(1), (std::vector<String>{"", "", "", ""}));
}

// A tide that is no number raises EConvertError before the grid is touched, so "kept" survives.
TEST_F(DepthTab, UnreadableTideStopsTheConversion)
{
    GeoForm->ODCMemo->Lines->Add("$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A");
    GeoForm->utmDMS->Cells[1][1] = "kept";
    GeoForm->ODCTide->Text = "high";
    // The handler is called directly, with no sender, so the exception it raises reaches
    // EXPECT_THROW.
    EXPECT_THROW(GeoForm->SpeedButtonHBClick(nullptr), EConvertError);
    EXPECT_EQ(GeoForm->utmDMS->Cells[1][1], "kept");
}

// The cells keep every digit a record gave, whatever the precision window says (even what it cannot read).
TEST_F(DepthTab, CellsKeepEveryDigitOfTheRecordsWhateverThePrecision)
{
    // The cells hold the record's minutes as written, 43.943217 and 15.940083. The depth becomes
    // -(20.4567 - 0.25) = -20.2067. The same row must come back whether the degree and distance
    // precision fields read 0, 2 or text that is no number.
    GeoForm->ODCMemo->Lines->Add("$SDODC,11:18:00,N33.43.943217,W118.15.940083,B,20.4567,M,A");
    GeoForm->ODCTide->Text = "0.25";
    for (const char* decimals : {"0", "2", "three"}) {
        FormUnits->UDeg->Text = decimals;
        FormUnits->UDist->Text = decimals;
        GeoForm->SpeedButtonHB->Click();
        EXPECT_EQ(Row(1), (std::vector<String>{"", "33 43.943217", "-118 15.940083", "-20.2067"})) << decimals;
    }
}

} // namespace

} // namespace transform_test
