// The KMZ export of the grids' points: angle texts, the archive's one member, the KML checked by xmllint and
// read back by ogrinfo, names with XML's special characters, many points streamed into the archive, and what
// no qualifying row, a stop and a failed write do.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "exchange/KmzArchive.h"
#include "platform/vcl/FileWrite.h"
#include "tests/transform/KmzDxfTesting.h"
#include "transformcore/KmzExport.h"

namespace transform_test {

namespace {

// Rows made from their number, so no list of them takes memory: name, latitude, longitude, height.
TGridPointTexts GeneratedRow(long long row)
{
    // Builds row `row` from its number alone. Row 0 gives "P0", "41.0", "29 0 0" and "0.5". Row
    // 39999 gives "P39999", "41.39999", "29 39 0" (29 + 39/60 = 29.65) and "999.5"; those are the
    // numbers the last placemark's expected text below uses.
    const std::string n = std::to_string(row);
    return {"P" + n, "41." + n, "29 " + std::to_string(row % 60) + " 0", std::to_string(row % 1000) + ".5"};
}

// Streams 40000 rows through a source callback, then checks the archive with unzip and ogrinfo.
TEST(KmzStream, ManyPointsStreamIntoOneArchiveThatUnzipAndOgrinfoRead)
{
    ScratchFolder folder;
    const long long rows = 40000;
    // The exporter asks for rows by index until the source returns false; `rows` is captured by
    // reference, so the source ends at row 40000.
    const TGridPointSource points = [&](long long row, TGridPointTexts& texts) {
        if (row >= rows)
            return false;
        texts = GeneratedRow(row);
        return true;
    };
    std::vector<long long> reports;
    // The archive takes its name from "many.txt" with the extension changed to ".zvj.kmz", as the
    // next assertions require. The progress callback returns true, so the export is never stopped.
    const TKmzExportResult result = ExportPointsToKmz(points, folder.File("many.txt"), [&](long long done) {
        reports.push_back(done);
        return true;
    });
    ASSERT_EQ(result.Outcome, TKmzOutcome::Written) << KmzExportMessage(result);
    EXPECT_EQ(result.Points, rows);
    EXPECT_EQ(result.ArchivePath, folder.File("many.zvj.kmz"));
    ASSERT_FALSE(reports.empty());
    // Progress counts each row once per folder, so the last report is 2 × 40000 = 80000.
    EXPECT_EQ(reports.back(), 2 * rows) << "both folders";

    // `unzip -tq` tests every member's CRC and exits 0 only if all of them pass.
    const auto [test, testStatus] = RunCommand("unzip -tq '" + result.ArchivePath + "'");
    EXPECT_EQ(testStatus, 0) << test;
    const auto [listing, listStatus] = RunCommand("unzip -Z -v '" + result.ArchivePath + "'");
    ASSERT_EQ(listStatus, 0) << listing;
    // The spacing must match unzip's verbose listing exactly, or the find fails even for a
    // deflated member.
    EXPECT_NE(listing.find("compression method:                             deflated"), std::string::npos) << listing;
    // The member as unzip gives it, line for line where it can be told: the first and the last placemark.
    const auto [kml, kmlStatus] = RunCommand("unzip -p '" + result.ArchivePath + "' many.zvj.kml");
    ASSERT_EQ(kmlStatus, 0);
    // `rfind` at position 0 succeeds only when the member begins with the declaration and CRLF.
    EXPECT_EQ(kml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    // The first placemark of the first folder is row 0: name, white style, then lon,lat,height
    // with eight decimals.
    EXPECT_NE(kml.find("      <name>P0</name>\r\n      <styleUrl>#whitePoint</styleUrl>\r\n      <Point>\r\n"
                       "        <coordinates>29.00000000,41.00000000,0.5</coordinates>\r\n"),
              std::string::npos);
    // The second folder names each point by its height plus " m" and uses the yellow style. Row
    // 39999 closes it, and the document ends right after it.
    EXPECT_NE(kml.find("      <name>999.5 m</name>\r\n      <styleUrl>#yellowPoint</styleUrl>\r\n      <Point>\r\n"
                       "        <coordinates>29.65000000,41.39999000,999.5</coordinates>\r\n"
                       "      </Point>\r\n    </Placemark>\r\n  </Folder>\r\n</Document>\r\n</kml>\r\n"),
              std::string::npos);
    // `-so` prints only each layer's summary, which holds the feature count; stderr is discarded
    // so warnings do not enter the text searched.
    const auto [info, infoStatus] = RunCommand("ogrinfo -ro -so -al '" + result.ArchivePath + "' 2>/dev/null");
    ASSERT_EQ(infoStatus, 0) << info;
    EXPECT_NE(info.find("Layer name: Points"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer name: Elevations"), std::string::npos) << info;
    // Counts every "Feature Count: 40000" in the summary; both layers must report it, so the count
    // is 2.
    std::size_t counted = 0;
    for (std::size_t at = info.find("Feature Count: 40000"); at != std::string::npos;
         at = info.find("Feature Count: 40000", at + 1))
        ++counted;
    EXPECT_EQ(counted, 2u) << info;
}

// A stop or a disk-full failure must neither replace an existing archive nor leave any file
// behind.
TEST(KmzStream, AStoppedOrFailedExportLeavesTheOldArchiveAndNoOtherFile)
{
    ScratchFolder folder;
    const TGridPointSource points = [](long long row, TGridPointTexts& texts) {
        if (row >= 100000)
            return false;
        texts = GeneratedRow(row);
        return true;
    };
    const std::string archive = folder.File("pts.zvj.kmz");
    // Each case runs twice: once with no archive, and once with an "old" archive already in place.
    for (const bool oldArchive : {false, true}) {
        std::filesystem::remove(archive);
        if (oldArchive)
            WriteBytes(archive, "old");
        // The callback returns false once `done` reaches `stopAt`. With 100000 rows, 4096 is
        // reached inside the first folder, and 200000 only at the last report of the second
        // folder; even that late stop discards the archive.
        for (const long long stopAt : {4096LL, 200000LL}) { // in the first folder, and after the last row
            const TKmzExportResult result =
                ExportPointsToKmz(points, folder.File("pts.txt"), [&](long long done) { return done < stopAt; });
            EXPECT_EQ(result.Outcome, TKmzOutcome::Stopped) << stopAt;
            // A stop is not an error, so it produces no message.
            EXPECT_EQ(KmzExportMessage(result), "");
            EXPECT_EQ(std::filesystem::exists(archive), oldArchive);
            // The folder holds only the old archive or nothing, so no partial or temporary file
            // survives.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), oldArchive ? 1 : 0);
        }
        SimulateDiskFull(50000);
        // This call passes no progress callback, so only the simulated full disk can end it early.
        const TKmzExportResult result = ExportPointsToKmz(points, folder.File("pts.txt"));
        SimulateDiskFull(-1);
        EXPECT_EQ(result.Outcome, TKmzOutcome::CannotWrite);
        // The message names the final archive path and carries the system's error text.
        EXPECT_EQ(KmzExportMessage(result), "Cannot create file \"" + archive + "\": No space left on device");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), oldArchive ? 1 : 0);
        if (oldArchive) {
            EXPECT_EQ(ReadBytes(archive), "old");
        }
    }
}

// Fixture for the grid exports driven through the form's buttons.
class KmzExport : public ZentovaKmzDxf {
protected:
    // Fills datumTrGrid1 with (name, latitude, longitude, height) rows from row 1 on.
    void FillGrid(const std::vector<std::array<const char*, 4>>& rows)
    {
        // Row 0 stays for the titles, so RowCount is the row count plus one: four rows give
        // RowCount 5.
        TStringGrid* grid = GeoForm->datumTrGrid1;
        grid->RowCount = static_cast<int>(rows.size()) + 1;
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                grid->Cells[c][static_cast<int>(r) + 1] = rows[r][static_cast<size_t>(c)];
    }
};

TEST_F(KmzExport, OneDeflatedMemberThatXmllintAndOgrinfoRead)
{
    // Row 1: 41°30'15.5" = 41.50430556 and 29°0'36" = 29.01. Row 2's "W" negates the longitude,
    // giving -29.25833333. Row 3's "N" prefix does not read. Row 4 has no name and no height.
    FillGrid({{"7", "41 30 15.5", "29 0 36", "12.40"},
              {"Quay \"B\" & <2>", "-41.5", "29 15 30 W", "3"},
              {"no angle", "N 41 30", "29", "1"},
              {"", "40", "28", ""}});
    const std::string chosen = Folder->File("survey.kmz");
    // Answers the save dialog with "survey.kmz"; the archive is written as "survey.zvj.kmz".
    Answerer::QueueAnswer({mrOk, chosen});
    GeoForm->SpeedButton64->Click();

    const std::string archive = Folder->File("survey.zvj.kmz");
    // Only row 3 is left out. Row numbers count from the grid's title row, so the third data row
    // is row 3.
    EXPECT_EQ(Messages(), std::vector<std::string>{"KMZ file created: " + archive +
                                                   "\n1 row left out: the latitude and longitude do not both read "
                                                   "as a position (the first is row 3: \"N 41 30\" \"29\", its "
                                                   "latitude \"N\" is not a number)."});
    // The created archive is launched once, with its path as the last argument.
    ASSERT_EQ(Launched.size(), 1u);
    EXPECT_EQ(Launched[0].back(), archive);
    // The KML came from memory: nothing else beside the archive.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 1);

    // `unzip -Z` gives the short listing: "1 file" for the member count and "defN" for a deflated
    // member.
    const auto [listing, status] = RunCommand("unzip -Z '" + archive + "'");
    ASSERT_EQ(status, 0) << listing;
    EXPECT_NE(listing.find("1 file"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" defN "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" survey.zvj.kml"), std::string::npos) << listing;

    // Reads the member back through the project's own reader, bounded by MaxKmlDocumentBytes.
    const TKmzDocument document = ReadFirstKmlMember(archive, MaxKmlDocumentBytes);
    ASSERT_EQ(document.Status, TKmzStatus::Ok);
    const std::string& kml = document.Bytes;
    // The document is named after the archive's file name.
    EXPECT_NE(kml.find("  <name>survey.zvj.kmz</name>\r\n"), std::string::npos);
    // The height keeps its text "12.40" as typed, while the angles are written with eight
    // decimals.
    EXPECT_NE(kml.find("        <coordinates>29.01000000,41.50430556,12.40</coordinates>\r\n"), std::string::npos);
    EXPECT_NE(kml.find("      <name>12.40 m</name>\r\n"), std::string::npos);
    EXPECT_NE(kml.find("        <coordinates>28.00000000,40.00000000</coordinates>\r\n"), std::string::npos);
    // A row with an empty height gets the elevation name " m".
    EXPECT_NE(kml.find("      <name> m</name>\r\n"), std::string::npos);

    // xmllint reads a file, so the KML is written out only after the folder count above has been
    // checked.
    WriteBytes(Folder->File("doc.kml"), kml);
    const auto [lint, lintStatus] = RunCommand("xmllint --noout '" + Folder->File("doc.kml") + "' 2>&1");
    EXPECT_EQ(lintStatus, 0) << lint;

    const auto [info, infoStatus] = RunCommand("ogrinfo -ro -al -q '" + archive + "' 2>/dev/null");
    ASSERT_EQ(infoStatus, 0) << info;
    EXPECT_NE(info.find("Layer name: Points"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer name: Elevations"), std::string::npos) << info;
    // ogrinfo reads the quotes, ampersand and angle brackets back unescaped.
    EXPECT_NE(info.find("Name (String) = Quay \"B\" & <2>"), std::string::npos) << info;
    // Three qualifying rows in each folder, with the row's coordinates (the one without height without an
    // altitude); the row "N 41 30" is left out.
    const std::vector<std::string> points = {"POINT Z (29.01 41.50430556 12.4)",
                                             "POINT Z (-29.25833333 -41.5 3)", "POINT (28 40)"};
    // The same three geometries appear twice, once for each folder, in row order.
    std::vector<std::string> expected = points;
    expected.insert(expected.end(), points.begin(), points.end());
    EXPECT_EQ(OgrGeometries(archive), expected);
}

TEST_F(KmzExport, FileOpenedEarlierNamesTheArchiveWithoutADialog)
{
    // The path already in OpenDialog1 names the archive, so no save dialog is queued.
    FillGrid({{"1", "41", "29", "5"}});
    GeoForm->OpenDialog1->FileName = Folder->File("pts.txt");
    GeoForm->SpeedButton64->Click();
    EXPECT_TRUE(FileExists(Folder->File("pts.zvj.kmz")));
    // No request of any kind may be a save dialog.
    for (const TDialogRequest& request : Answerer::Requests())
        EXPECT_NE(request.Kind, TDialogKind::SaveFile);
}

TEST_F(KmzExport, NoQualifyingRowWritesNothingAndNamesTheRowsLeftOut)
{
    // Rows without any angle are no rows: nothing to say.
    FillGrid({{"1", "", "", "5"}, {"2", " ", "", ""}});
    Answerer::QueueAnswer({mrOk, Folder->File("survey.kmz")});
    GeoForm->SpeedButton64->Click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(FileExists(Folder->File("survey.zvj.kmz")));

    // A row with an angle that does not read is named, not dropped silently.
    FillGrid({{"1", "", "", "5"}, {"2", "41", " ", "5"}, {"3", "N 41", "29", "5"}, {"4", "46 75", "29", "5"}});
    Answerer::QueueAnswer({mrOk, Folder->File("survey.kmz")});
    GeoForm->SpeedButton64->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"No KMZ file created: 3 rows left out: the latitude and longitude "
                                                   "do not both read as a position (the first is row 2: \"41\" "
                                                   "\"\", its longitude holds no number)."});
    EXPECT_FALSE(FileExists(Folder->File("survey.zvj.kmz")));
    // Nothing was written, so nothing is launched.
    EXPECT_TRUE(Launched.empty());
}

// A grid once emptied down to its title row (a load that took no line) still has its titles in row 0: they are
// no row of points, neither counted among the rows left out nor named as the first. A point without height
// has no altitude in its tuple (lon,lat), not an empty one.
TEST_F(KmzExport, TitleRowIsNoRowLeftOutAndNoHeightIsNoAltitude)
{
    // RowCount 1 leaves only the title row, the state a load that took no line leaves behind.
    GeoForm->datumTrGrid1->RowCount = 1;
    FillGrid({{"1", "41.5", "29.5", ""}, {"2", "N 41", "29", "5"}});
    Answerer::QueueAnswer({mrOk, Folder->File("survey.kmz")});
    GeoForm->SpeedButton64->Click();
    const std::string archive = Folder->File("survey.zvj.kmz");
    // The unreadable row is reported as row 2; the title row is neither counted nor named.
    EXPECT_EQ(Messages(), std::vector<std::string>{"KMZ file created: " + archive +
                                                   "\n1 row left out: the latitude and longitude do not both read "
                                                   "as a position (the first is row 2: \"N 41\" \"29\", its "
                                                   "latitude \"N\" is not a number)."});
    const TKmzDocument document = ReadFirstKmlMember(archive, MaxKmlDocumentBytes);
    ASSERT_EQ(document.Status, TKmzStatus::Ok);
    // The tuple ends after the latitude, with no trailing comma.
    EXPECT_NE(document.Bytes.find("<coordinates>29.50000000,41.50000000</coordinates>"), std::string::npos)
        << document.Bytes;
}

TEST_F(KmzExport, FailedWriteKeepsTheOldArchiveAndSaysSo)
{
    // OpenDialog1's path names the archive, so the failing write hits the existing
    // "survey.zvj.kmz".
    FillGrid({{"1", "41", "29", "5"}});
    const std::string archive = Folder->File("survey.zvj.kmz");
    WriteBytes(archive, "old");
    GeoForm->OpenDialog1->FileName = Folder->File("survey.txt");
    // The simulation is switched back off right after the click, so the reads that follow run
    // normally.
    SimulateDiskFull(10);
    GeoForm->SpeedButton64->Click();
    SimulateDiskFull(-1);
    EXPECT_EQ(ReadBytes(archive), "old");
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Cannot create file"), std::string::npos) << messages[0];
    EXPECT_TRUE(Launched.empty());
}

TEST_F(KmzExport, CancelInTheProgressWindowLeavesNoArchive)
{
    // The strings live in `texts`, which is sized once and never resized, so the `c_str` pointers
    // put in `rows` stay valid while FillGrid copies them.
    std::vector<std::array<std::string, 4>> texts(20000);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = {std::to_string(i), "41." + std::to_string(i), "29", "5"};
    std::vector<std::array<const char*, 4>> rows;
    for (const auto& row : texts)
        rows.push_back({row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str()});
    FillGrid(rows);
    GeoForm->OpenDialog1->FileName = Folder->File("pts.txt");
    // Presses Cancel when the progress window offers it; `Pressed` proves the offer came.
    TCancelWhenOffered cancel;
    GeoForm->SpeedButton64->Click();
    EXPECT_TRUE(cancel.Pressed);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Launched.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), 0) << "no archive, no temporary";
    // The progress bar is hidden again after the cancel.
    EXPECT_FALSE(fProgressBar->Visible);
}

TEST_F(KmzExport, TmTabExportsUtmDms)
{
    // The TM tab exports from its own grid, utmDMS, through SpeedButton79.
    TStringGrid* grid = GeoForm->utmDMS;
    grid->RowCount = 2;
    grid->Cells[0][1] = "A";
    grid->Cells[1][1] = "41 30 15.5";
    grid->Cells[2][1] = "29 0 36";
    grid->Cells[3][1] = "12.4";
    // A dialog answer without an extension still becomes "tm.zvj.kmz".
    Answerer::QueueAnswer({mrOk, Folder->File("tm")});
    GeoForm->SpeedButton79->Click();
    const std::string archive = Folder->File("tm.zvj.kmz");
    const TKmzDocument document = ReadFirstKmlMember(archive, MaxKmlDocumentBytes);
    ASSERT_EQ(document.Status, TKmzStatus::Ok);
    // 41°30'15.5" = 41.504305556°, 29°0'36" = 29.01°; the height as the cell gives it.
    EXPECT_NE(document.Bytes.find("<coordinates>29.01000000,41.50430556,12.4</coordinates>"), std::string::npos)
        << document.Bytes;
    // The rest of the test needs ogrinfo and is skipped without it.
    XQM_SKIP_WITHOUT_TOOL(HaveOgrinfo(), "gdal-bin");
    const std::string point = "POINT Z (29.01 41.50430556 12.4)";
    EXPECT_EQ(OgrGeometries(archive), (std::vector<std::string>{point, point})) << "the row in both folders";
}

} // namespace

} // namespace transform_test
