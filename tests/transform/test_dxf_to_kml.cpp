// DXF to KML: the preview lists written as KML or as a real KMZ, checked by xmllint and ogrinfo, the round
// trip KMZ -> DXF -> KML, placemark grouping, the replace question and failed writes.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "exchange/KmlDocumentFile.h"
#include "exchange/KmzArchive.h"
#include "platform/vcl/FileWrite.h"
#include "tests/support/CNumbers.h"
#include "tests/support/Unprivileged.h"
#include "tests/transform/KmzDxfTesting.h"
#include "transformcore/DxfToKml.h"

namespace transform_test {

namespace {

// Fixture for the export tests: runs the base SetUp first, then UseWgs84Utm35, so that every test
// starts from the same datum settings before it loads anything.
class DxfToKml : public ZentovaKmzDxf {
protected:
    void SetUp() override
    {
        ZentovaKmzDxf::SetUp();
        UseWgs84Utm35();
    }

    // Reads placemarks through the KMZ reader and converts them to the DXF preview.
    void PreviewOf(const std::string& placemarks)
    {
        // Wraps the placemarks in a minimal KML document, opens it through the KMZ reader and
        // converts it to the DXF preview. Messages() drains what the conversion said, and clearing
        // Launched makes later tests count only launches made by the export itself.
        const std::string path = Folder->File("site.kml");
        WriteBytes(path, "<kml><Document>" + placemarks + "</Document></kml>");
        OpenKmz(path);
        GeoForm->bKMZtoDXF->Click();
        Messages();
        Launched.clear();
    }

    void SaveAs(const std::string& path)
    {
        // Queues one answer, OK with the path, for the save dialog. No answer is queued for a
        // replace question, so the path should be a new file.
        Answerer::QueueAnswer({mrOk, path});
        GeoForm->bDXFtoKMZ->Click();
    }
};

// One point with nine decimals and height 5, a three-vertex line, and a four-corner polygon ring
// left open. Read back, these give 1 + 3 + 5 = 9 grid rows, because the polygon gains its closing
// corner.
const char* Placemarks =
    "<Placemark><name>P</name><Point><coordinates>27.123456789,41.987654321,5</coordinates></Point></Placemark>"
    "<Placemark><LineString><coordinates>26.5,40.5 26.6,40.6 26.7,40.55</coordinates></LineString></Placemark>"
    "<Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>28,41 28.1,41 28.1,41.1 28,41.1"
    "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>";

TEST_F(DxfToKml, RoundTripKeepsPositionsAndPassesXmllintAndOgrinfo)
{
    PreviewOf(Placemarks);
    const std::string kml = Folder->File("back.kml");
    SaveAs(kml);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "KML file saved: " + kml + "\n1 point, 1 line, 1 polygon exported.");
    ASSERT_EQ(Launched.size(), 1u);
    // The last argument of the single launch is the output folder.
    EXPECT_EQ(Launched[0].back(), Folder->Path());
    // The dialog offered the DXF's name with ".kml".
    const TDialogRequest& dialog = Answerer::Requests()[Answerer::Requests().size() - 2];
    EXPECT_EQ(dialog.Kind, TDialogKind::SaveFile);
    // The offered name is the opened file's name with ".kml" appended, so site.kml becomes
    // site.kml.kml.
    EXPECT_EQ(dialog.Value, Folder->File("site.kml.kml"));
    EXPECT_EQ(dialog.Caption, "Save as KML/KMZ");

    // Folding stderr into the output lets a failing xmllint show its complaint in the assertion
    // message.
    const auto [lint, lintStatus] = RunCommand("xmllint --noout '" + kml + "' 2>&1");
    EXPECT_EQ(lintStatus, 0) << lint;
    const std::vector<std::string> geometries = OgrGeometries(kml);
    ASSERT_EQ(geometries.size(), 3u);

    // Read back by the KML reader: every position within 2e-8 degrees of the original, the polygon closed.
    OpenKmz(kml);
    // Grid row 0 holds titles, so RowCount - 1 is the number of positions. With 8 decimals,
    // 27.123456789 is written as 27.12345679, 1e-9 off and well inside 2e-8. The point's height 5
    // comes back as "0".
    const std::vector<std::array<double, 2>> expected = {
        {27.123456789, 41.987654321}, {26.5, 40.5}, {26.6, 40.6}, {26.7, 40.55},
        {28, 41},                     {28.1, 41},   {28.1, 41.1}, {28, 41.1}, {28, 41}};
    ASSERT_EQ(GeoForm->grdKMZ->RowCount - 1, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_NEAR(CNumber(GeoForm->grdKMZ->Cells[3][r]), expected[i][0], 2e-8) << r;
        EXPECT_NEAR(CNumber(GeoForm->grdKMZ->Cells[4][r]), expected[i][1], 2e-8) << r;
        EXPECT_EQ(GeoForm->grdKMZ->Cells[5][r], "0");
    }
    // Row 5 is the polygon's first corner: 1 point row plus 3 line rows come before it.
    EXPECT_EQ(GeoForm->grdKMZ->Cells[1][1], "Point_1");
    EXPECT_EQ(GeoForm->grdKMZ->Cells[1][2], "Line_1");
    EXPECT_EQ(GeoForm->grdKMZ->Cells[1][5], "Polygon_1");
}

TEST_F(DxfToKml, KmzChoiceWritesARealArchive)
{
    PreviewOf(Placemarks);
    // The space and ampersand test both the single-quoted shell commands and the escaping of the
    // document name in the archive's KML.
    const std::string kmz = Folder->File("back & forth.kmz");
    SaveAs(kmz);
    EXPECT_EQ(Messages(), std::vector<std::string>{"KMZ file saved: " + kmz +
                                                   "\n1 point, 1 line, 1 polygon exported."});
    const auto [listing, status] = RunCommand("unzip -Z '" + kmz + "'");
    EXPECT_EQ(status, 0) << listing;
    // The zipinfo summary must report exactly one member.
    EXPECT_NE(listing.find("1 file"), std::string::npos) << listing;
    const TKmzDocument document = ReadFirstKmlMember(kmz, MaxKmlDocumentBytes);
    ASSERT_EQ(document.Status, TKmzStatus::Ok);
    EXPECT_NE(document.Bytes.find("<name>back &amp; forth.kmz</name>"), std::string::npos);
    EXPECT_EQ(OgrGeometries(kmz).size(), 3u);
    EXPECT_FALSE(FileExists(Folder->File("back & forth.kml")));
}

TEST_F(DxfToKml, ReplacingAskesFirstAndAFailedWriteKeepsTheOldFile)
{
    PreviewOf(Placemarks);
    const std::string kml = Folder->File("old.kml");
    // The first click answers the dialog with OK and the replace question with No. The old bytes
    // stay, and the only message is the question.
    WriteBytes(kml, "old");
    Answerer::QueueAnswer({mrOk, kml});
    Answerer::QueueAnswer({mrNo});
    GeoForm->bDXFtoKMZ->Click();
    EXPECT_EQ(ReadBytes(kml), "old");
    EXPECT_EQ(Messages().size(), 1u); // the question

    Answerer::QueueAnswer({mrOk, kml});
    Answerer::QueueAnswer({mrYes});
    // The simulated full disk is switched off with -1 right after the click, so it affects only
    // this write. The old file must survive, and no launch may follow the failure.
    SimulateDiskFull(100);
    GeoForm->bDXFtoKMZ->Click();
    SimulateDiskFull(-1);
    EXPECT_EQ(ReadBytes(kml), "old");
    std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("Cannot create file"), std::string::npos) << messages[1];
    EXPECT_TRUE(Launched.empty());

    // The folder becomes mode 0755, writable only by its owner. The lambda runs under
    // CheckedWithoutPrivileges and must find the old file kept and a "Cannot create file" message.
    std::filesystem::permissions(Folder->Path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    EXPECT_TRUE(CheckedWithoutPrivileges([&] {
        Answerer::QueueAnswer({mrOk, kml});
        Answerer::QueueAnswer({mrYes});
        GeoForm->bDXFtoKMZ->Click();
        return ReadBytes(kml) == "old" && Messages().back().find("Cannot create file") != std::string::npos;
    }));

    // The same replace, outside the check, now succeeds. This shows the earlier failures came from
    // the disk and the folder, not from the file.
    Answerer::QueueAnswer({mrOk, kml});
    Answerer::QueueAnswer({mrYes});
    GeoForm->bDXFtoKMZ->Click();
    EXPECT_NE(ReadBytes(kml).find("<kml"), std::string::npos);
}

TEST_F(DxfToKml, NothingLoadedAndTheDefaultName)
{
    // With empty CAD lists, the export stops with a message before any dialog opens.
    GeoForm->bDXFtoKMZ->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"No DXF data loaded. Please open a DXF file first."});
    // The four parallel lists hold one row each, a single point. The status panel text is set to
    // show that the default name "output.kml" is not taken from it.
    GeoForm->CadXList->Add("500000.000");
    GeoForm->CadYList->Add("4500000.000");
    GeoForm->CadKindList->Add("POINT");
    GeoForm->CadIdList->Add("0");
    GeoForm->Status->Panels->Items[2]->Text = "File: another tab's text";
    GeoForm->bDXFtoKMZ->Click(); // cancelled
    const TDialogRequest& dialog = Answerer::Requests().back();
    EXPECT_EQ(dialog.Value, "output.kml");
    EXPECT_EQ(dialog.Filter, "KML Files (*.kml)|*.kml|KMZ Files (*.kmz)|*.kmz");
}

// On a first start neither datum has a name: the export says so as the conversion tabs do, before any dialog.
class DxfToKmlFirstStart : public ZentovaKmzDxf {};

TEST_F(DxfToKmlFirstStart, UnnamedDatumIsSaidAsOnTheConversionTabs)
{
    // This fixture skips UseWgs84Utm35, so the datum name stays empty. The only request is the
    // message, and no save dialog is asked.
    ASSERT_EQ(fd->TargetDatumName->Text, "");
    GeoForm->CadXList->Add("500000.000");
    GeoForm->CadYList->Add("4500000.000");
    GeoForm->CadKindList->Add("POINT");
    GeoForm->CadIdList->Add("0");
    GeoForm->bDXFtoKMZ->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Datum A has no name, so the datum selectors cannot name it.\n"
                                                   "Name both datums in the datum window (Settings > Datum...)."});
    EXPECT_EQ(Answerer::Requests().size(), 1u) << "no save dialog";
}

// Parameters that are not numbers stop the export before the save dialog: nothing is asked, nothing written.
TEST_F(DxfToKml, TmParametersThatDoNotConvertWriteNothing)
{
    PreviewOf(Placemarks);
    // An empty False Easting must stop the export before the save dialog. The queued answer is
    // then never used, and rfind(..., 0) == 0 checks the message prefix.
    fTMParameters->FE->Text = "";
    Answerer::UseScript();
    const std::string path = Folder->File("site.kml");
    SaveAs(path + ".out.kml");
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Kind, TDialogKind::Message);
    EXPECT_EQ(Answerer::Requests()[0].Text.rfind("TM parameters: the False Easting \"\" is not a number.", 0), 0u)
        << Answerer::Requests()[0].Text;
    EXPECT_FALSE(FileExists(path + ".out.kml"));
}

TEST(WriteCadListsKml, GroupingKindsAndClosing)
{
    TStringList x, y, kind, id;
    // Each add call appends one row to the four parallel lists; x is written with 3 fixed
    // decimals, for example "1.000".
    const auto add = [&](const char* k, const char* n, double vx) {
        x.Add(FloatToStrF(vx, ffFixed, 15, 3));
        y.Add("0.000");
        kind.Add(k);
        id.Add(n);
    };
    add("POINT", "0", 1);   // a point group of two rows writes its first tuple only
    add("POINT", "0", 2);
    add("LINE", "1", 3);    // same number, kinds differ: one placemark of the later kind
    add("POLYGON", "1", 4);
    add("POLYGON", "2", 5); // last tuple equals the first: no closing tuple
    add("POLYGON", "2", 6);
    add("POLYGON", "2", 5);
    add("CIRCLE", "3", 7);  // other kinds write nothing
    add("LINE", "4", 99);   // every vertex dropped: not written, not counted
    // The first element of the pair lands second in each KML tuple, so vx becomes the first value.
    // -0.123456784 prints as -0.12345678 at 8 decimals, and vx == 99 marks a vertex that cannot be
    // unprojected.
    const TGridUnprojector unproject = [](double vx, double) -> std::optional<std::pair<double, double>> {
        if (vx == 99)
            return std::nullopt;
        return std::make_pair(-0.123456784, vx);
    };
    TDxfFeatureCounts counts;
    String kml;
    // Rows with the same id form one group. Group 1 mixes LINE and POLYGON and becomes a polygon
    // 3, 4, closed with 3. Group 2 already ends on its first tuple, 5, so it stays 5, 6, 5. With
    // an empty progress callback, counts give 1 point, 0 lines and 2 polygons.
    ASSERT_TRUE(WriteCadListsKml(
        x, y, kind, id, "a<b>", unproject,
        [&](const String& piece) {
            kml += piece;
            return true;
        },
        {}, counts));
    EXPECT_EQ(counts.Points, 1);
    EXPECT_EQ(counts.Lines, 0);
    EXPECT_EQ(counts.Polygons, 2);
    EXPECT_EQ(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                   "<Document>\r\n<name>a&lt;b&gt;</name>\r\n"
                   "<Placemark>\r\n<name>Point_1</name>\r\n<Point>\r\n"
                   "<coordinates>1.00000000,-0.12345678,0</coordinates>\r\n</Point>\r\n</Placemark>\r\n"
                   "<Placemark>\r\n<name>Polygon_1</name>\r\n<Polygon>\r\n<outerBoundaryIs>\r\n<LinearRing>\r\n"
                   "<coordinates>\r\n3.00000000,-0.12345678,0\r\n4.00000000,-0.12345678,0\r\n"
                   "3.00000000,-0.12345678,0\r\n</coordinates>\r\n</LinearRing>\r\n</outerBoundaryIs>\r\n"
                   "</Polygon>\r\n</Placemark>\r\n"
                   "<Placemark>\r\n<name>Polygon_2</name>\r\n<Polygon>\r\n<outerBoundaryIs>\r\n<LinearRing>\r\n"
                   "<coordinates>\r\n5.00000000,-0.12345678,0\r\n6.00000000,-0.12345678,0\r\n"
                   "5.00000000,-0.12345678,0\r\n</coordinates>\r\n</LinearRing>\r\n</outerBoundaryIs>\r\n"
                   "</Polygon>\r\n</Placemark>\r\n</Document>\r\n</kml>\r\n");
}

// A large drawing reaches the sink in bounded pieces, never as one document; the progress hears the rows, and
// a failing sink or a stop ends the writing at once.
TEST(WriteCadListsKml, StreamsInBoundedPiecesAndStops)
{
    TStringList x, y, kind, id;
    const int rows = 60000;
    // Every three rows share an id, and groups alternate between POINT and LINE. That gives 20000
    // groups, 10000 of each kind, which is rows / 6 each; a three-row point group still yields one
    // placemark.
    for (int i = 0; i < rows; ++i) {
        x.Add(IntToStr(i));
        y.Add("0");
        kind.Add(i / 3 % 2 == 0 ? "POINT" : "LINE");
        id.Add(IntToStr(i / 3));
    }
    const TGridUnprojector unproject = [](double vx, double) -> std::optional<std::pair<double, double>> {
        return std::make_pair(41.0, vx / 1e5);
    };
    TDxfFeatureCounts counts;
    std::vector<std::size_t> pieces;
    std::size_t total = 0;
    std::vector<int> reports;
    const auto sink = [&](const String& piece) {
        pieces.push_back(piece.size());
        total += piece.size();
        return true;
    };
    ASSERT_TRUE(WriteCadListsKml(x, y, kind, id, "big", unproject, sink,
                                 [&](int done) {
                                     reports.push_back(done);
                                     return true;
                                 },
                                 counts));
    EXPECT_EQ(counts.Points, rows / 6);
    EXPECT_EQ(counts.Lines, rows / 6);
    // More than eight pieces' worth of bytes must arrive, and no piece may exceed the bound by
    // 4096 bytes or more. The last progress report counts every row.
    EXPECT_GT(total, 8 * KmlPieceBytes);
    EXPECT_GT(pieces.size(), 8u);
    EXPECT_LT(*std::max_element(pieces.begin(), pieces.end()), KmlPieceBytes + 4096);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), rows);

    // A sink that fails on its second piece hears no third; a stop at the second report ends it too.
    int calls = 0;
    // The sink accepts its first piece and refuses the second. Writing must then return false and
    // never call the sink a third time.
    EXPECT_FALSE(WriteCadListsKml(x, y, kind, id, "big", unproject, [&](const String&) { return ++calls < 2; }, {},
                                  counts));
    EXPECT_EQ(calls, 2);
    int heard = 0;
    pieces.clear();
    // The progress callback refuses at its second report, and fewer than three pieces may have
    // reached the sink by then.
    EXPECT_FALSE(WriteCadListsKml(x, y, kind, id, "big", unproject, sink, [&](int) { return ++heard < 2; }, counts));
    EXPECT_EQ(heard, 2);
    EXPECT_LT(pieces.size(), 3u);
}

// Cancel in the progress window leaves no file, neither KML nor KMZ, and keeps a file that was there.
TEST_F(DxfToKml, CancelInTheProgressWindowLeavesNoFile)
{
    // 30000 one-point rows give the job enough work for the progress window to offer Cancel.
    for (int i = 0; i < 30000; ++i) {
        GeoForm->CadXList->Add(IntToStr(500000 + i));
        GeoForm->CadYList->Add("4500000");
        GeoForm->CadKindList->Add("POINT");
        GeoForm->CadIdList->Add(IntToStr(i));
    }
    TCancelWhenOffered cancel;
    for (const char* name : {"points.kml", "points.kmz", "old.kmz"}) {
        SCOPED_TRACE(name);
        const std::string path = Folder->File(name);
        // Only "old.kmz" exists beforehand; it needs a Yes to the replace question and must keep
        // its bytes after the cancel.
        const bool old = name[0] == 'o';
        if (old)
            WriteBytes(path, "old");
        // Reset for each file, so every pass must press Cancel again.
        cancel.Pressed = false;
        Answerer::QueueAnswer({mrOk, path});
        if (old)
            Answerer::QueueAnswer({mrYes});
        GeoForm->bDXFtoKMZ->Click();
        EXPECT_TRUE(cancel.Pressed);
        EXPECT_EQ(Messages().size(), old ? 1u : 0u) << "the replace question only";
        EXPECT_TRUE(Launched.empty());
        EXPECT_FALSE(fProgressBar->Visible);
        // Counting the folder's entries shows that no output and no temporary file were left
        // behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder->Path()), {}), old ? 1 : 0)
            << "no file, no temporary";
        if (old) {
            EXPECT_EQ(ReadBytes(path), "old");
        }
    }
}

} // namespace

} // namespace transform_test
