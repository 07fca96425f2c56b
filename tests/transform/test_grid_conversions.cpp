// The grid buttons of the four conversion tabs: each converts like its panel's point button, rows stay aligned,
// a row that does not convert stays empty and is named, and the target is replaced only when a row converted.
#include <cmath>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/UserInput.h"
#include "tests/transform/ConversionTesting.h"
#include "transform/CoordinateConversion.h"

namespace conversion_test {

namespace {

using GridField = TStringGrid* TGeoForm::*;
using ButtonField = TSpeedButton* TGeoForm::*;
using EditField = TEdit* TGeoForm::*;

// Every test starts from the same datum choices: the selectors Datum1, 3, 5 and 7 show choice B
// and Datum2, 4, 6 and 8 show choice A, so each grid and point conversion below runs between the
// same pair.
class GridConversions : public ConversionTabs {
protected:
    void SetUp() override
    {
        ConversionTabs::SetUp();
        for (TEdit* selector : {GeoForm->Datum1, GeoForm->Datum3, GeoForm->Datum5, GeoForm->Datum7})
            Choose(selector, DatumChoice::B);
        for (TEdit* selector : {GeoForm->Datum2, GeoForm->Datum4, GeoForm->Datum6, GeoForm->Datum8})
            Choose(selector, DatumChoice::A);
    }

    // The row count is read from the third status panel, so a test can check it right after a
    // click and again after other events on the window.
    static String StatusText() { return GeoForm->Status->Panels->Items[2]->Text; }
};

TEST_F(GridConversions, EveryGridButtonConvertsAsThePointButtonOfItsPanel)
{
    struct Case {
        const char* name;
        ButtonField gridButton, pointButton;
        GridField source, target;
        std::vector<EditField> pointInput, pointOutput;
        Row point;
    };
    // Latitude, longitude and height as text; the geographic cases feed these same strings both to
    // the grid and to the point fields, so any difference in the outputs comes from the two code
    // paths alone.
    const Row geographic{"46  25  30.255", "-30  44  55.876", "10.123"};
    const Row ecef{"3785141.887", "2251681.373", "4597944.294"};
    // Eight cases: each of the four tabs, both ways. Member pointers let one table name the
    // controls of GeoForm, and the expected texts come from the point button, not from fixed
    // numbers.
    const std::vector<Case> cases{
        {"SpeedButton3", &TGeoForm::SpeedButton3, &TGeoForm::SpeedButton1, &TGeoForm::ecefDMSgrd,
         &TGeoForm::ecefECEFgrd, {&TGeoForm::North, &TGeoForm::East, &TGeoForm::Height},
         {&TGeoForm::ECEFX, &TGeoForm::ECEFY, &TGeoForm::ECEFZ}, geographic},
        {"SpeedButton4", &TGeoForm::SpeedButton4, &TGeoForm::SpeedButton2, &TGeoForm::ecefECEFgrd,
         &TGeoForm::ecefDMSgrd, {&TGeoForm::ECEFX, &TGeoForm::ECEFY, &TGeoForm::ECEFZ},
         {&TGeoForm::North, &TGeoForm::East, &TGeoForm::Height}, ecef},
        {"SpeedButton7", &TGeoForm::SpeedButton7, &TGeoForm::SpeedButton5, &TGeoForm::datumTrGrid1,
         &TGeoForm::datumTrGrid2, {&TGeoForm::North1, &TGeoForm::East1, &TGeoForm::Height1},
         {&TGeoForm::North2, &TGeoForm::East2, &TGeoForm::Height2}, geographic},
        {"SpeedButton8", &TGeoForm::SpeedButton8, &TGeoForm::SpeedButton6, &TGeoForm::datumTrGrid2,
         &TGeoForm::datumTrGrid1, {&TGeoForm::North2, &TGeoForm::East2, &TGeoForm::Height2},
         {&TGeoForm::North1, &TGeoForm::East1, &TGeoForm::Height1}, geographic},
        {"SpeedButton11", &TGeoForm::SpeedButton11, &TGeoForm::SpeedButton9, &TGeoForm::utmDMS, &TGeoForm::utmEN,
         {&TGeoForm::North3, &TGeoForm::East3}, {&TGeoForm::Easting, &TGeoForm::Northing},
         {"46   12.123456789", "52   55   33.233", "17.5"}},
        {"SpeedButton12", &TGeoForm::SpeedButton12, &TGeoForm::SpeedButton10, &TGeoForm::utmEN, &TGeoForm::utmDMS,
         {&TGeoForm::Easting, &TGeoForm::Northing}, {&TGeoForm::North3, &TGeoForm::East3},
         {"596450.153", "3319206.223", "-3.25"}},
        {"SpeedButton15", &TGeoForm::SpeedButton15, &TGeoForm::SpeedButton13, &TGeoForm::grdEcef2,
         &TGeoForm::grdEcef3, {&TGeoForm::ecefx2, &TGeoForm::ecefy2, &TGeoForm::ecefz2},
         {&TGeoForm::ecefx3, &TGeoForm::ecefy3, &TGeoForm::ecefz3}, ecef},
        {"SpeedButton16", &TGeoForm::SpeedButton16, &TGeoForm::SpeedButton14, &TGeoForm::grdEcef3,
         &TGeoForm::grdEcef2, {&TGeoForm::ecefx3, &TGeoForm::ecefy3, &TGeoForm::ecefz3},
         {&TGeoForm::ecefx2, &TGeoForm::ecefy2, &TGeoForm::ecefz2}, ecef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(GeoForm->*c.source, {{"P7", c.point[0], c.point[1], c.point[2]}});
        (GeoForm->*c.gridButton)->Click();
        // The TM cases have only two point inputs, so only the first two values of the row reach
        // the point fields there.
        for (std::size_t i = 0; i < c.pointInput.size(); ++i)
            (GeoForm->*c.pointInput[i])->Text = c.point[i];
        (GeoForm->*c.pointButton)->Click();
        TStringGrid* target = GeoForm->*c.target;
        // Two rows, the title and one point: the target grid was replaced, not appended to.
        EXPECT_EQ(target->RowCount, 2);
        const Row row = RowOf(target, 1);
        EXPECT_EQ(row[0], "P7");
        for (std::size_t i = 0; i < c.pointOutput.size(); ++i)
            EXPECT_EQ(row[i + 1], (GeoForm->*c.pointOutput[i])->Text.Get()) << i;
        // Only the TM cases have two point outputs; their third cell must be the source height
        // unchanged, as with "17.5" for SpeedButton11.
        if (c.pointOutput.size() == 2) {
            EXPECT_EQ(row[3], c.point[2]) << "the elevation passes through";
        }
        EXPECT_EQ(StatusText(), "1 of 1 rows converted");
        // The count stays while the mouse moves on: the hints have the first panel.
        UserPoints(GeoForm->*c.pointButton);
        EXPECT_EQ(StatusText(), "1 of 1 rows converted");
    }
    // A grid in which every row converts raises no dialog in any of the eight cases.
    EXPECT_TRUE(Messages().empty());
}

// GIGS test 5204: BD72 and WGS 84 through the Datum Trans tab's grids, both ways, within 3 cm.
TEST_F(GridConversions, GigsSevenParameterPairsWithinThreeCentimetres)
{
    std::ifstream in(std::string(XQM_TEST_DATA) + "/transform/gigs-5204-bd72.txt");
    ASSERT_TRUE(in.good());
    std::map<std::string, std::vector<Row>> input;
    std::map<std::string, std::vector<std::array<long double, 2>>> expected;
    // Held for the whole reading loop, so every number in the file is parsed while it is in force.
    const TCLocaleScope pointDecimals;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string direction, lon, lat;
        long double expectedLon = 0, expectedLat = 0;
        // Blank lines, '#' lines and lines without five readable fields are skipped; the file
        // gives longitude before latitude, while the grid row takes latitude first.
        if (line.empty() || line[0] == '#' || !(fields >> direction >> lon >> lat >> expectedLon >> expectedLat))
            continue;
        // IDs run G1, G2, … within each direction, and every height is "0".
        input[direction].push_back({"G" + std::to_string(input[direction].size() + 1), lat, lon, "0"});
        expected[direction].push_back({expectedLat, expectedLon});
    }
    // Both directions together must yield 28 points, so a short or misread file fails here instead
    // of passing with fewer checks.
    ASSERT_EQ(input["to-wgs84"].size() + input["to-bd72"].size(), 28u);
    struct Case {
        const char* direction;
        TStringGrid* source;
        TStringGrid* target;
        TSpeedButton* button;
    };
    // to-wgs84 reads datumTrGrid1 and writes datumTrGrid2 through SpeedButton7; to-bd72 goes the
    // other way through SpeedButton8.
    for (const Case& c : {Case{"to-wgs84", GeoForm->datumTrGrid1, GeoForm->datumTrGrid2, GeoForm->SpeedButton7},
                          Case{"to-bd72", GeoForm->datumTrGrid2, GeoForm->datumTrGrid1, GeoForm->SpeedButton8}}) {
        SCOPED_TRACE(c.direction);
        Fill(c.source, input[c.direction]);
        c.button->Click();
        for (std::size_t i = 0; i < expected[c.direction].size(); ++i) {
            const Row row = RowOf(c.target, static_cast<int>(i) + 1);
            const auto [lat, lon] = expected[c.direction][i];
            // Metres per degree on a sphere of radius 6378137 m: 6378137 × π / 180 ≈ 111319.49 m.
            const long double metresPerDegree = 6378137 * 3.14159265358979323846L / 180;
            const long double north = (Value(row[1]) - lat) * metresPerDegree;
            // remainder maps the longitude difference into [-180, 180], so 180.00001 against
            // -179.99999 gives 0 and not 360; cos(lat) shrinks a degree of longitude toward the
            // poles.
            const long double east = std::remainder(Value(row[2]) - lon, 360.0L) * metresPerDegree
                                     * std::cos(lat * 3.14159265358979323846L / 180);
            // The horizontal distance between result and expected point must stay within 0.03 m.
            EXPECT_LE(std::hypot(north, east), 0.03L) << row[0] << ": " << row[1] << " " << row[2];
        }
    }
}

TEST_F(GridConversions, FailedRowsStayEmptyAlignedAndAreNamed)
{
    // Row 2 has a bad latitude, row 3 is blank, row 4 mixes DM and DMS, row 5 lacks its height and
    // row 6 has only a height.
    Fill(GeoForm->datumTrGrid1, {{"P1", "40", "30", "10"},
                                 {"P2", "abc", "30", "10"},
                                 {"", "", "", ""},
                                 {"P4", "41  30", "29  15  36", "12.5"},
                                 {"P5", "40", "30", ""},
                                 {"P6", "", "", "7"}});
    GeoForm->SpeedButton7->Click();
    TStringGrid* target = GeoForm->datumTrGrid2;
    // Seven rows, the title plus all six source rows, so each result stays on the row of its
    // source.
    ASSERT_EQ(target->RowCount, 7);
    EXPECT_EQ(RowOf(target, 1)[0], "P1");
    EXPECT_EQ(RowOf(target, 4)[0], "P4");
    // Failed rows and the blank row are left with four empty cells.
    for (int r : {2, 3, 5, 6})
        EXPECT_EQ(RowOf(target, r), (Row{"", "", "", ""})) << r;
    // The blank row 3 is not counted, leaving five rows, of which 1 and 4 convert.
    EXPECT_EQ(StatusText(), "2 of 5 rows converted");
    ASSERT_EQ(Messages().size(), 1u);
    // One line per failed row, naming only its first bad cell: row 6 lacks both latitude and
    // longitude but only the latitude is named.
    EXPECT_EQ(Messages()[0], "2 of 5 rows converted.\nRow 2: Latitude \"abc\" is not a number (degrees; degrees and "
                             "minutes; or degrees, minutes and seconds).\nRow 5: Height \"\" is not a number.\nRow 6: "
                             "Latitude \"\" is not a number (degrees; degrees and minutes; or degrees, minutes and "
                             "seconds).");
}

TEST_F(GridConversions, TargetIsKeptWhenNothingConverts)
{
    // The target holds an earlier result that must survive every case below.
    Fill(GeoForm->datumTrGrid2, {{"OLD", "1", "2", "3"}});
    struct Case {
        const char* what;
        std::vector<Row> source;
        const char* status;
        std::size_t messages;
    };
    for (const Case& c : {Case{"rows that do not convert", {{"P1", "x", "30", "10"}, {"P2", "40", "30", "-"}},
                               "0 of 2 rows converted", 1},
                          // An empty grid says there is nothing to convert.
                          Case{"title row alone", {}, "Nothing to convert", 1},
                          Case{"spare rows alone", {{"", "", "", ""}, {"", " ", "", ""}}, "Nothing to convert", 1}}) {
        SCOPED_TRACE(c.what);
        // Each case expects its own message count, so the answerer is set up anew before each
        // click.
        Answerer::UseScript();
        Fill(GeoForm->datumTrGrid1, c.source);
        GeoForm->SpeedButton7->Click();
        EXPECT_EQ(GeoForm->datumTrGrid2->RowCount, 2);
        EXPECT_EQ(RowOf(GeoForm->datumTrGrid2, 1), (Row{"OLD", "1", "2", "3"}));
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(Messages().size(), c.messages);
    }
    // A refused conversion says why before anything is read or written.
    Answerer::UseScript();
    Fill(GeoForm->datumTrGrid1, {{"P1", "40", "30", "10"}});
    // An unknown datum name on the left makes the conversion refuse; the check below wants it
    // named in the message and the earlier target kept.
    GeoForm->Datum3->Text = "NOT A DATUM";
    GeoForm->SpeedButton7->Click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("left \"Datum Name\" shows \"NOT A DATUM\""), String::npos) << Messages()[0];
    EXPECT_EQ(RowOf(GeoForm->datumTrGrid2, 1), (Row{"OLD", "1", "2", "3"}));
}

TEST_F(GridConversions, ReverseTmGridConvertsTheRowsAroundAnEmptyOne)
{
    // The grid as a conversion and ClearGrid leave it: points, then spare rows with empty cells.
    Fill(GeoForm->utmEN, {{"E1", "596450.153", "3319206.223", "4.5"},
                          {"E2", "", "3319206.223", "7"},
                          {"E3", "648581.614", "5118316.448", "-2"},
                          {"", "", "", ""}});
    GeoForm->SpeedButton12->Click();
    TStringGrid* target = GeoForm->utmDMS;
    // Five rows: the title, the three points and the spare row, kept in place.
    ASSERT_EQ(target->RowCount, 5);
    EXPECT_EQ(RowOf(target, 1)[0], "E1");
    // The height is copied as its text, not reformatted.
    EXPECT_EQ(RowOf(target, 1)[3], "4.5");
    EXPECT_EQ(RowOf(target, 2), (Row{"", "", "", ""}));
    EXPECT_EQ(RowOf(target, 3)[3], "-2");
    // The spare row is not counted, so three rows are tried and E2 fails.
    EXPECT_EQ(StatusText(), "2 of 3 rows converted");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Row 2: Easting \"\" is not a number."), String::npos) << Messages()[0];
}

TEST_F(GridConversions, ZeroLatitudeAndLongitudeOfTheTmGridAreTakenForAnEmptyRow)
{
    // Row Z has latitude and longitude both zero; row P's latitude of one second is not zero, so
    // it converts.
    Fill(GeoForm->utmDMS, {{"Z", "0", "0", "1"}, {"P", "0  0  1", "51", "2"}});
    GeoForm->SpeedButton11->Click();
    EXPECT_EQ(RowOf(GeoForm->utmEN, 1), (Row{"", "", "", ""}));
    EXPECT_EQ(RowOf(GeoForm->utmEN, 2)[0], "P");
    // Unlike the blank rows of other grids, the zero row still counts among the rows tried, giving
    // "1 of 2".
    EXPECT_EQ(StatusText(), "1 of 2 rows converted");
}

// Points more than 6 degrees of longitude from the central meridian (51) convert, and the conversion says how
// many lie out there, both ways; the same points from the point buttons say it too.
TEST_F(GridConversions, PointsBeyondTheTmSeriesWidthAreCounted)
{
    // With the central meridian at 51: 56.9 lies 5.9° east and stays in; 57.1 (6.1° east), 44 50
    // (44.8333, about 6.17° west) and 177 are counted; 45, exactly 6° west, is not.
    Fill(GeoForm->utmDMS, {{"IN", "30", "56.9", "1"},
                           {"EAST", "30", "57.1", "2"},
                           {"WEST", "30", "44  50", "3"},
                           {"FAR", "30", "177", "4"},
                           {"EDGE", "30", "45", "5"}});
    GeoForm->SpeedButton11->Click();
    EXPECT_EQ(StatusText(), "5 of 5 rows converted, 3 beyond the TM series' width");
    ASSERT_EQ(Messages().size(), 1u);
    // The dialog joins the count line with the warning for the three points.
    EXPECT_EQ(Messages()[0], "5 of 5 rows converted.\n" + TmSeriesWidthWarning(3));
    EXPECT_EQ(TmSeriesWidthWarning(3), "3 points lie more than 6 degrees of longitude from the central meridian, "
                                       "where the Transverse Mercator series lose their accuracy (metres instead of "
                                       "millimetres): check the points and the TM parameters.");

    // Back from the grid: the results' longitudes are counted.
    Fill(GeoForm->utmEN, {RowOf(GeoForm->utmEN, 1), RowOf(GeoForm->utmEN, 2), RowOf(GeoForm->utmEN, 3)});
    Answerer::UseScript();
    // The results of IN, EAST and WEST are converted back; EAST and WEST still lie beyond the
    // width, so two are counted.
    GeoForm->SpeedButton12->Click();
    EXPECT_EQ(StatusText(), "3 of 3 rows converted, 2 beyond the TM series' width");

    struct Case {
        const char* longitude;
        bool warns;
    };
    // 180, -179.9 and -180 are far from 51 whichever way round the circle is measured, so all
    // three warn.
    for (const Case& c : {Case{"56.9", false}, Case{"57.1", true}, Case{"44  50", true}, Case{"180", true},
                          Case{"-179.9", true}, Case{"-180", true}}) {
        SCOPED_TRACE(c.longitude);
        Answerer::UseScript();
        GeoForm->North3->Text = "30";
        GeoForm->East3->Text = c.longitude;
        GeoForm->SpeedButton9->Click();
        EXPECT_NE(GeoForm->Easting->Text.Get(), "") << "the point converts";
        EXPECT_EQ(Messages(), c.warns ? std::vector<String>{TmSeriesWidthWarning(1)} : std::vector<String>{});
        Answerer::UseScript();
        // SpeedButton10 converts back the easting and northing just produced, and must give the
        // same warning as the forward button.
        GeoForm->SpeedButton10->Click();
        EXPECT_EQ(Messages(), c.warns ? std::vector<String>{TmSeriesWidthWarning(1)} : std::vector<String>{});
    }
}

TEST_F(GridConversions, ManyRowsConvertWithTheProgressWindowDrivenAndHiddenAfterwards)
{
    std::vector<Row> rows;
    // 250 points: latitudes from -60 in steps of 0.5 up to 64.5, longitudes from -170 in steps of
    // 1.3 up to 153.7, heights 0 to 249.
    for (int i = 0; i < 250; ++i)
        rows.push_back({IntToStr(i + 1), Text(-60 + i * 0.5L), Text(-170 + i * 1.3L), Text(i)});
    Fill(GeoForm->ecefDMSgrd, rows);
    GeoForm->SpeedButton3->Click();
    // 251 rows: the title plus one row per source point.
    EXPECT_EQ(GeoForm->ecefECEFgrd->RowCount, 251);
    EXPECT_EQ(RowOf(GeoForm->ecefECEFgrd, 250)[0], "250");
    EXPECT_EQ(StatusText(), "250 of 250 rows converted");
    // The bar ran over the 251 rows of the grid, title included (step 251 div 100 + 1 = 3), and is back at 0.
    EXPECT_EQ(fProgressBar->progbar->Max, 251);
    EXPECT_EQ(fProgressBar->progbar->Position, 0);
    EXPECT_FALSE(fProgressBar->Visible);
}

// The four tabs after their conversions, as the user sees them; with XQM_RENDER_DIR set the pictures are kept.
TEST_F(GridConversions, ConvertedTabsDraw)
{
    // A normal window of 1280 by 760 pixels, so that every captured page is at least 1280 pixels
    // wide.
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    SetPoint({GeoForm->North, GeoForm->East, GeoForm->Height}, {"46  25  30.255", "-30  44  55.876", "10.123"});
    GeoForm->SpeedButton1->Click();
    SetPoint({GeoForm->North1, GeoForm->East1, GeoForm->Height1}, {"-40.123456789", "30.123456789", "10.123"});
    GeoForm->SpeedButton5->Click();
    SetPoint({GeoForm->North3, GeoForm->East3}, {"46   12.123456789", "52   55   33.233"});
    GeoForm->SpeedButton9->Click();
    GeoForm->SpeedButton13->Click();
    // The TM tab is active while its grid converts, so the row count is shown on that tab.
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    // P3's latitude "x" fails, giving the "2 of 3" checked at the end.
    Fill(GeoForm->utmDMS, {{"P1", "30", "52", "1.5"}, {"P2", "46  12", "52  55  33.2", "2"}, {"P3", "x", "52", "3"}});
    GeoForm->SpeedButton11->Click();
    // Without the variable the pages are drawn and checked but not saved.
    const char* keep = std::getenv("XQM_RENDER_DIR");
    for (TTabSheet* page : {GeoForm->ECEF, GeoForm->TabDatumTr, GeoForm->TabUTM, GeoForm->TabXYZ}) {
        GeoForm->TabDatum->ActivePage = page;
        // Pending messages are handled first, so the newly chosen page is painted before the image
        // is taken.
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
        EXPECT_GE(image->Width, 1280);
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-converted-" + IntToStr(GeoForm->TabDatum->ActivePageIndex)
                              + ".png");
    }
    EXPECT_FALSE(GeoForm->Easting->Text.Get().empty());
    // The TM tab's count stays with the TM tab.
    EXPECT_NE(StatusText(), "2 of 3 rows converted");
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    // Back on the TM tab its own count shows again.
    EXPECT_EQ(StatusText(), "2 of 3 rows converted");
}

} // namespace

} // namespace conversion_test
