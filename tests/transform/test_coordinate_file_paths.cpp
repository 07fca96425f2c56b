// A mixed coordinate file read on both paths of the open buttons: loaded into each geographic grid and converted
// there, and converted straight to a file. Both paths take and refuse the same lines for the same reasons, and
// every point lands within a millimetre of PROJ (cs2cs, and cct where heights change between two geographic
// systems), whatever the precision window held when the file was opened.
#include <charconv>
#include <cmath>
#include <sstream>

#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"
#include "geodesy/Dms.h"
#include "geodesy/EngineSettings.h"
#include "tests/transform/ConversionTesting.h"
#include "transform/ConversionGrid.h"
#include "transform/CoordinateConversion.h"
#include "transformcore/FileConverter.h"
#include "transform/GridFileReaders.h"
#include "transform/GridAngleFormat.h"
#include "transform/GridTextFiles.h"
#include "transformcore/KmzExport.h"
#include "transform/UnitOutput.h"

namespace conversion_test {

namespace {

using transform_test::ReadBytes;
using transform_test::WriteBytes;

// Datum B "LOCAL" as PROJ writes it: the rotations of the coordinate frame convention change sign in PROJ's
// position vector convention of +towgs84.
const std::string LocalProj = "+proj=longlat +ellps=intl "
                              "+towgs84=-106.8686,52.2978,-103.7239,0.3366,-0.457,1.8422,-1.2747";
// Between two geographic systems cs2cs keeps the height; cct's pipeline through X, Y, Z does not.
const std::string LocalHelmert = "+proj=helmert +x=-106.8686 +y=52.2978 +z=-103.7239 +rx=-0.3366 +ry=0.457 "
                                 "+rz=-1.8422 +s=-1.2747 +convention=coordinate_frame";
const std::string LocalToWgs = "cct -d 10 +proj=pipeline +step +proj=cart +ellps=intl +step " + LocalHelmert +
                               " +step +inv +proj=cart +ellps=WGS84";
const std::string WgsToLocal = "cct -d 10 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +inv " +
                               LocalHelmert + " +step +inv +proj=cart +ellps=intl";

// One line of the mixed file and, for a point, its latitude, longitude (degrees) and height as a person reads
// them; a point without a height takes height 0 where the height does not take part.
struct TMixedLine {
    std::string text;
    bool point = false;
    double lat = 0, lon = 0, height = 0;
    bool withoutHeight = false;
};

std::vector<TMixedLine> MixedLines()
{
    const auto dms = [](double d, double m, double s) { return d + m / 60 + s / 3600; };
    return {
        {"ID Latitude Longitude Height"},
        {"P1 41.123456789 50.987654321 123.4567", true, 41.123456789, 50.987654321, 123.4567},
        {"P2 41 7 24.4444 50 59 15.5555 10.25", true, dms(41, 7, 24.4444), dms(50, 59, 15.5555), 10.25},
        {"P3 41 7 24.4444N 50 59 15.5555E 10.25", true, dms(41, 7, 24.4444), dms(50, 59, 15.5555), 10.25},
        {"P4 38 0 0.5 S 52 0 0.25 E 7.5", true, -dms(38, 0, 0.5), dms(52, 0, 0.25), 7.5},
        {"P5 41 60 0 51 0 0 5"},
        {"P6 41 -5 0 51 0 0 5"},
        {"37,37 50,08 12"},
        {"X 1e999 29 5"},
        {"P7 nan 51 5"},
        {""},
        {"P8 39.9999999999 52.0000000001 0.0004", true, 39.9999999999, 52.0000000001, 0.0004},
        {"P9 -0 30 0 50 30 0 2", true, -0.5, 50.5, 2},
        {"P10 40 30.123456 49 59.987654 1500.75", true, 40 + 30.123456 / 60, 49 + 59.987654 / 60, 1500.75},
        {"40.5 50.25", true, 40.5, 50.25, 0, true},
    };
}

// The lines joined by LF, but P8 and P9 by a CR alone.
std::string MixedFile()
{
    std::string file;
    for (const TMixedLine& line : MixedLines())
        file += line.text + (line.text.rfind("P8 ", 0) == 0 ? "\r" : "\n");
    return file;
}

const char* const MixedRefusals = "\nLine 6: latitude minutes 60 are not below 60."
                                  "\nLine 7: latitude minutes -5 are negative."
                                  "\nLine 8: its numbers read two ways: latitude 37 37, longitude 50 08, height 12; "
                                  "or ID \"37\", latitude 37 50, longitude 08 12, no height. Start the line with a "
                                  "point ID that is not a number (such as P1) to read it one way."
                                  "\nLine 9: \"1e999\" is not a number."
                                  "\nLine 10: \"nan\" is not a number.";
const char* const DecimalCommas = "Line 8 looks like numbers written with decimal commas. A comma separates two "
                                  "numbers in these files: write the decimals with '.'.";
const std::vector<String> MixedFindings{String("5 lines refused:") + MixedRefusals, DecimalCommas};
// A conversion the height takes part in refuses the point without one, as the grid refuses its empty height cell.
const std::vector<String> MixedFindingsWithHeight{
    String("6 lines refused:") + MixedRefusals + "\nLine 15: Height \"\" is not a number.", DecimalCommas};

// The points of the file run through PROJ's `command` (cs2cs or cct with its systems): three numbers of each
// output line, as PROJ writes them (longitude, latitude, height; or X, Y, Z; or easting, northing, height).
// `atHeightZero`: the TM tab takes the datum step at height 0, so PROJ is given that height.
std::vector<std::array<double, 3>> Proj(const std::string& command, const std::vector<TMixedLine>& points,
                                       bool atHeightZero, const std::string& scratch)
{
    {
        std::ofstream out(scratch);
        out.precision(15);
        for (const TMixedLine& p : points)
            out << p.lon << ' ' << p.lat << ' ' << (atHeightZero ? 0 : p.height) << '\n';
    }
    const auto [output, status] = RunCommand(command + " < '" + scratch + "'");
    EXPECT_EQ(status, 0);
    std::vector<std::array<double, 3>> results;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::array<double, 3> r{};
        if (fields >> r[0] >> r[1] >> r[2])
            results.push_back(r);
    }
    EXPECT_EQ(results.size(), points.size()) << output;
    return results;
}

enum class TOutput { Ecef, Geographic, Grid };

// The distance in metres between a result (three values as the tab writes them: X Y Z, lat lon h, E N h) and
// cs2cs's (X Y Z, lon lat h, E N h).
double Miss(TOutput output, const std::array<double, 3>& ours, const std::array<double, 3>& theirs)
{
    switch (output) {
    case TOutput::Ecef:
        return std::hypot(ours[0] - theirs[0], ours[1] - theirs[1], ours[2] - theirs[2]);
    case TOutput::Geographic: {
        const double metresPerDegree = 111320;
        return std::hypot((ours[0] - theirs[1]) * metresPerDegree,
                          (ours[1] - theirs[0]) * metresPerDegree * std::cos(theirs[1] * M_PI / 180),
                          ours[2] - theirs[2]);
    }
    case TOutput::Grid:
        return std::hypot(ours[0] - theirs[0], ours[1] - theirs[1]);
    }
    return 0;
}

std::array<double, 3> Numbers(const std::vector<String>& texts)
{
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < 3 && i < texts.size(); ++i)
        values[i] = static_cast<double>(Value(texts[i]));
    return values;
}

// A file of `count` points with IDs, 9 decimals of degree and 3 of a metre, and its points as PROJ is given them.
std::pair<std::string, std::vector<TMixedLine>> PointFile(int count)
{
    std::vector<TMixedLine> points;
    std::string file;
    // The file is written with '.' whatever the process's locale says.
    const auto fixed = [](double value, int decimals) {
        char digits[48];
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                                 decimals).ptr);
    };
    for (int i = 0; i < count; ++i) {
        const double lat = 39.5 + i * 0.001237410169;
        const double lon = 50.25 + i * 0.002987654321;
        const double height = 10 + i * 0.5;
        const std::string text =
            "P" + std::to_string(i + 1) + " " + fixed(lat, 9) + " " + fixed(lon, 9) + " " + fixed(height, 3);
        // PROJ is given the file's digits.
        TMixedLine point{text, true};
        std::istringstream fields(text);
        std::string id;
        fields >> id >> point.lat >> point.lon >> point.height;
        points.push_back(point);
        file += std::string(text) + "\n";
    }
    return {file, points};
}

// What a grid load said of the lines it refused, one warning a line.
String LoadWarnings(const TGridLoad& load)
{
    String said;
    for (const String& warning : load.Warnings)
        said += warning + "\n";
    return said;
}

// The rows of a loaded geographic grid as the "KMZ" button reads them.
TGridPointSource KmzRowsOf(TStringGrid* grid)
{
    return [grid](long long row, TGridPointTexts& texts) {
        const int r = static_cast<int>(row) + 1;
        if (r >= grid->RowCount)
            return false;
        texts = {grid->Cells[0][r], Trim(grid->Cells[1][r]), Trim(grid->Cells[2][r]), grid->Cells[3][r]};
        return true;
    };
}

// A reader of a tab's files: its grid and how it loads, converts and shows them.
struct TTabReader {
    int member;
    TStringGrid* TGeoForm::*grid;
    TGridLoad (*load)(const String&, TStringGrid*);
    ConversionChain chain;
    TEdit* TGeoForm::*input;
    TEdit* TGeoForm::*output;
    TSpeedButton* TGeoForm::*button; // the grid's conversion
    TStringGrid* TGeoForm::*target;
};

class CoordinateFilePaths : public ConversionTabs {
protected:
    void SetPrecision(const char* degrees, const char* distance)
    {
        FormUnits->UDeg->Text = degrees;
        FormUnits->UDist->Text = distance;
    }
};

TEST_F(CoordinateFilePaths, MixedFileGivesTheSamePointsAndReasonsOnBothPathsWithinAMillimetreOfProj)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null && command -v cct >/dev/null").second == 0,
                          "PROJ's cs2cs and cct (proj-bin)");
    const String input = Folder->File("mixed.txt");
    WriteBytes(input, MixedFile());
    std::vector<TMixedLine> loaded;
    for (const TMixedLine& line : MixedLines())
        if (line.point)
            loaded.push_back(line);

    struct Case {
        const char* name;
        int member;
        TStringGrid* TGeoForm::*source;
        TStringGrid* TGeoForm::*target;
        TSpeedButton* TGeoForm::*button;
        TEdit* TGeoForm::*input;
        TEdit* TGeoForm::*output;
        ConversionChain chain;
        bool fromLocal; // the points of the file lie on datum B
        std::string proj;
        TOutput kind;
        bool heightTakesPart;
    };
    const Case cases[] = {
        {"ECEF Trans", 1, &TGeoForm::ecefDMSgrd, &TGeoForm::ecefECEFgrd, &TGeoForm::SpeedButton3, &TGeoForm::Datum1,
         &TGeoForm::Datum2, ConversionChain::GeographicToEcef, true,
         "cs2cs -f %.10f " + LocalProj + " +to +proj=geocent +datum=WGS84", TOutput::Ecef, true},
        {"Datum Trans forward", 3, &TGeoForm::datumTrGrid1, &TGeoForm::datumTrGrid2, &TGeoForm::SpeedButton7,
         &TGeoForm::Datum3, &TGeoForm::Datum4, ConversionChain::GeographicToGeographic, true, LocalToWgs,
         TOutput::Geographic, true},
        {"Datum Trans reverse", 4, &TGeoForm::datumTrGrid2, &TGeoForm::datumTrGrid1, &TGeoForm::SpeedButton8,
         &TGeoForm::Datum4, &TGeoForm::Datum3, ConversionChain::GeographicToGeographic, false, WgsToLocal,
         TOutput::Geographic, true},
        {"TM/UTM/GK Trans", 5, &TGeoForm::utmDMS, &TGeoForm::utmEN, &TGeoForm::SpeedButton11, &TGeoForm::Datum5,
         &TGeoForm::Datum6, ConversionChain::GeographicToGrid, true,
         "cs2cs -f %.10f " + LocalProj + " +to +proj=utm +zone=39 +datum=WGS84", TOutput::Grid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TMixedLine> points;
        for (const TMixedLine& line : loaded)
            if (!(c.heightTakesPart && line.withoutHeight))
                points.push_back(line);
        // The input panel names the datum of the file's points: LOCAL, or WGS84 for the reverse datum member.
        Choose(GeoForm->*c.input, c.fromLocal ? DatumChoice::B : DatumChoice::A);
        Choose(GeoForm->*c.output, c.fromLocal ? DatumChoice::A : DatumChoice::B);
        const auto expected = Proj(c.proj, points, c.kind == TOutput::Grid, Folder->File("proj.txt"));

        // The grid path: opened with the coarse precision a user sets for the output, converted with the
        // precision of the comparison.
        SetPrecision("4", "0");
        TStringGrid* source = GeoForm->*c.source;
        ClearGrid(source);
        const TGridLoad load = LoadGeographicFile(input, source);
        EXPECT_EQ(load.Warnings, MixedFindings);
        ASSERT_EQ(load.Points, static_cast<int>(loaded.size()));
        SetPrecision("10", "4");
        Answerer::UseScript();
        (GeoForm->*c.button)->Click();
        if (c.heightTakesPart)
            EXPECT_EQ(Messages(),
                      std::vector<String>{"7 of 8 rows converted.\nRow 8: Height \"\" is not a number."});
        else
            EXPECT_TRUE(Messages().empty()) << Messages().front();
        TStringGrid* target = GeoForm->*c.target;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Row row = RowOf(target, static_cast<int>(i) + 1);
            EXPECT_LT(Miss(c.kind, Numbers({row[1], row[2], row[3]}), expected[i]), 1e-3)
                << "grid row " << i + 1 << ": " << points[i].text;
        }

        // The direct path, with the same parameters and the same decimals.
        const TCoordinateConversion tab(c.chain, GeoForm->*c.input,
                                        c.member == 4 ? PanelSide::Right : PanelSide::Left, GeoForm->*c.output);
        TFileConversion conversion;
        conversion.Member = c.member;
        conversion.InputFile = input;
        conversion.OutputFile = Folder->File("direct.txt");
        conversion.DatumPair = tab.DatumPair();
        conversion.TmParameters = tab.TmParameters();
        conversion.EllipsoidPair = tab.EllipsoidPair();
        conversion.DegreeDecimals = 10;
        conversion.DistanceDecimals = 4;
        conversion.SeparatorCode = BlankSeparatorCode;
        const TConversionReport report = ConvertCoordinateFile(conversion);
        ASSERT_EQ(report.Outcome, TConversionOutcome::Converted);
        EXPECT_EQ(report.Findings.Warnings(), c.heightTakesPart ? MixedFindingsWithHeight : MixedFindings);
        EXPECT_EQ(report.Records, static_cast<long long>(points.size()));
        std::istringstream records(ReadBytes(conversion.OutputFile));
        std::string record;
        for (std::size_t i = 0; i < points.size() && std::getline(records, record); ++i) {
            std::istringstream fields(record);
            std::vector<String> texts;
            for (std::string field; fields >> field;)
                texts.push_back(field);
            // Records of lines with an ID start with it.
            if (texts.size() == 4)
                texts.erase(texts.begin());
            EXPECT_LT(Miss(c.kind, Numbers(texts), expected[i]), 1e-3) << "record " << i + 1 << ": " << record;
            // The same result as the grid's, digit for digit.
            const Row row = RowOf(GeoForm->*c.target, static_cast<int>(i) + 1);
            EXPECT_EQ(texts[0], row[1]) << record;
            EXPECT_EQ(texts[1], row[2]) << record;
        }
    }
}

// One number as a user types it into the edits of the ECEF tab and writes it into a file, on every path: the
// point edits, the grid load and its conversion, the direct conversion and the KMZ export. A number is taken as
// meant, the same on each, within a millimetre of PROJ; or refused on each, saying why.
TEST_F(CoordinateFilePaths, ATypedNumberGivesOnePointOrOneRefusalOnEveryPath)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null").second == 0, "PROJ's cs2cs (proj-bin)");
    const auto dms = [](double d, double m, double s) { return d + m / 60 + s / 3600; };
    struct Case {
        const char* what;
        Row edits;        // latitude, longitude, height; empty: a line form no edit has
        std::string line; // the same point as a line of a file
        bool taken;
        double lat = 0, lon = 0, height = 0;
        const char* why = ""; // a refusal: what every path says of it
    };
    const char* const comma = "decimal comma";
    const Case cases[] = {
        {"decimal comma", {"41,5", "29.5", "10"}, "41,5 29,5 10", false, 0, 0, 0, comma},
        {"latitude 91", {"91", "29.5", "10"}, "91 29.5 10", false, 0, 0, 0, "91 lies beyond 90 degrees"},
        {"latitude -95", {"-95", "29.5", "10"}, "-95 29.5 10", false, 0, 0, 0, "-95 lies beyond 90 degrees"},
        {"longitude 390", {"41.5", "390", "10"}, "41.5 390 10", false, 0, 0, 0, "390 lies beyond 180 degrees"},
        {"DMS without its blanks", {"41.5", "4130.25", "10"}, "41.5 4130.25 10", false, 0, 0, 0,
         "4130.25 lies beyond 180 degrees"},
        {"numbers that read two ways", {}, "41 30 15 29 10 5", false, 0, 0, 0, "read two ways"},
        {"ID, latitude, longitude: no height for ECEF", {"41.5", "29.5", ""}, "WP1 41.5 29.5", false, 0, 0, 0,
         "Height \"\" is not a number"},
        {"DMS latitude beside a decimal longitude", {"36 59 56.06471S", "26.068256839E", "473.190"},
         "U10 36 59 56.06471S 26.068256839E 473.190", true, -dms(36, 59, 56.06471), 26.068256839, 473.19},
        {"decimal degrees", {"41.123456789", "29.987654321", "55.5"}, "P1 41.123456789 29.987654321 55.5", true,
         41.123456789, 29.987654321, 55.5},
    };
    Choose(GeoForm->Datum1, DatumChoice::B);
    Choose(GeoForm->Datum2, DatumChoice::A);
    FormUnits->UDist->Text = "4";
    const std::string toEcef = "cs2cs -f %.10f " + LocalProj + " +to +proj=geocent +datum=WGS84";
    const std::vector<TEdit*> point{GeoForm->North, GeoForm->East, GeoForm->Height};
    const std::vector<TEdit*> ecef{GeoForm->ECEFX, GeoForm->ECEFY, GeoForm->ECEFZ};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<double, 3> expected{};
        if (c.taken)
            expected = Proj(toEcef, {TMixedLine{c.line, true, c.lat, c.lon, c.height}}, false,
                            Folder->File("proj.txt"))[0];
        const auto said = [&](const String& text) {
            EXPECT_NE(text.find(c.why), String::npos) << text;
        };

        // The point edits.
        if (!c.edits.empty()) {
            SetPoint(point, c.edits);
            Answerer::UseScript();
            GeoForm->SpeedButton1->Click();
            if (c.taken) {
                EXPECT_TRUE(Messages().empty()) << Messages().front();
                EXPECT_LT(Miss(TOutput::Ecef, Numbers(PointOf(ecef)), expected), 1e-3);
            } else {
                ASSERT_EQ(Messages().size(), 1u);
                said(Messages()[0]);
                EXPECT_EQ(PointOf(ecef), (Row{"", "", ""}));
            }
        }

        // The grid: loaded, then converted.
        const String file = Folder->File("point.txt");
        WriteBytes(file, c.line + "\n");
        ClearGrid(GeoForm->ecefDMSgrd);
        ClearGrid(GeoForm->ecefECEFgrd);
        const TGridLoad load = LoadGeographicFile(file, GeoForm->ecefDMSgrd);
        const String loadSays = LoadWarnings(load);
        Answerer::UseScript();
        GeoForm->SpeedButton3->Click();
        const String gridSays = loadSays + (Messages().empty() ? String() : Messages()[0]);
        if (c.taken) {
            EXPECT_EQ(load.Points, 1);
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            const Row row = RowOf(GeoForm->ecefECEFgrd, 1);
            EXPECT_LT(Miss(TOutput::Ecef, Numbers({row[1], row[2], row[3]}), expected), 1e-3);
        } else {
            said(gridSays);
            EXPECT_EQ(RowOf(GeoForm->ecefECEFgrd, 1), (Row{"", "", "", ""})) << "nothing converted";
        }

        // The direct conversion.
        const TCoordinateConversion tab(ConversionChain::GeographicToEcef, GeoForm->Datum1, PanelSide::Left,
                                        GeoForm->Datum2);
        TFileConversion conversion;
        conversion.Member = 1;
        conversion.InputFile = file;
        conversion.OutputFile = Folder->File("direct.txt");
        conversion.DatumPair = tab.DatumPair();
        conversion.DistanceDecimals = 4;
        conversion.SeparatorCode = BlankSeparatorCode;
        const TConversionReport report = ConvertCoordinateFile(conversion);
        ASSERT_EQ(report.Outcome, TConversionOutcome::Converted);
        EXPECT_EQ(report.Records, c.taken ? 1 : 0);
        EXPECT_EQ(report.Lines, load.Lines);
        EXPECT_EQ(report.Blank, load.Blank);
        if (c.taken) {
            std::istringstream fields(ReadBytes(conversion.OutputFile));
            std::string id;
            std::array<double, 3> values{};
            fields >> id >> values[0] >> values[1] >> values[2];
            EXPECT_LT(Miss(TOutput::Ecef, values, expected), 1e-3);
        } else {
            said(ConversionMessageText(report));
        }

        // The KMZ export of the loaded grid, as the "KMZ" button reads it.
        const TKmzExportResult kmz = ExportPointsToKmz(KmzRowsOf(GeoForm->ecefDMSgrd), Folder->File("points.txt"));
        if (c.taken || std::string(c.what).find("ID, latitude") == 0) {
            EXPECT_EQ(kmz.Outcome, TKmzOutcome::Written);
            EXPECT_EQ(kmz.Points, 1);
        } else {
            EXPECT_EQ(kmz.Outcome, TKmzOutcome::NoPoints);
            if (load.Points + load.Skipped() > 0 && GeoForm->ecefDMSgrd->RowCount > 1)
                said(KmzExportMessage(kmz));
        }
    }
}

// Toggled D -> DM -> DMS -> D with 2 decimals of the minutes and none of the seconds, a loaded grid still
// converts every point of the file within a millimetre of PROJ, whatever form it shows, and comes back to the
// file's texts.
TEST_F(CoordinateFilePaths, ToggledGridConvertsThePointsOfTheFile)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null").second == 0, "PROJ's cs2cs (proj-bin)");
    const auto [file, points] = PointFile(200);
    const String input = Folder->File("toggled.txt");
    WriteBytes(input, file);
    const auto expected = Proj("cs2cs -f %.10f " + LocalProj + " +to +proj=geocent +datum=WGS84", points, false,
                               Folder->File("proj.txt"));
    Choose(GeoForm->Datum1, DatumChoice::B);
    Choose(GeoForm->Datum2, DatumChoice::A);
    FormUnits->UMin->Text = "2";
    FormUnits->USec->Text = "0";
    FormUnits->UDist->Text = "4";
    TStringGrid* grid = GeoForm->ecefDMSgrd;
    ClearGrid(grid);
    ASSERT_EQ(LoadGeographicFile(input, grid).Points, 200);
    const char* const shown[] = {"DM", "DMS", "D"};
    for (const char* form : shown) {
        SCOPED_TRACE(form);
        grid->OnDblClick(grid);
        Answerer::UseScript();
        GeoForm->SpeedButton3->Click();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        for (int r = 1; r <= 200; ++r) {
            const Row row = RowOf(GeoForm->ecefECEFgrd, r);
            ASSERT_LT(Miss(TOutput::Ecef, Numbers({row[1], row[2], row[3]}), expected[static_cast<std::size_t>(r - 1)]),
                      1e-3)
                << "row " << r << " shown as " << grid->Cells[1][r].Text() << " / " << grid->Cells[2][r].Text();
        }
    }
    EXPECT_EQ(grid->Cells[1][1].Text(), "39.500000000");
    std::istringstream lines(file);
    std::string line;
    for (int r = 1; std::getline(lines, line); ++r) {
        std::istringstream fields(line);
        std::string id, lat, lon;
        fields >> id >> lat >> lon;
        ASSERT_EQ(grid->Cells[1][r].Text(), lat) << "back in D, row " << r << " shows the file's text";
        ASSERT_EQ(grid->Cells[2][r].Text(), lon);
    }
}

// A line whose numbers read two ways, on every reader and both ways of each (loaded into the grid, converted
// straight to a file): taken the one way that gives a survey point, taken the way the file's lines of the same
// form settle, or refused with both readings named; the grid and the direct conversion take and refuse the same.
TEST_F(CoordinateFilePaths, ALineThatReadsTwoWaysIsReadTheSameOnEveryReader)
{
    const TTabReader projected{6, &TGeoForm::utmEN, LoadProjectedFile, ConversionChain::GridToGeographic,
                               &TGeoForm::Datum6, &TGeoForm::Datum5, &TGeoForm::SpeedButton12, &TGeoForm::utmDMS};
    const TTabReader ecef{2, &TGeoForm::ecefECEFgrd, LoadEcefFile, ConversionChain::EcefToGeographic, &TGeoForm::Datum2,
                          &TGeoForm::Datum1, &TGeoForm::SpeedButton4, &TGeoForm::ecefDMSgrd};
    const TTabReader geographic{5, &TGeoForm::utmDMS, LoadGeographicFile, ConversionChain::GeographicToGrid,
                                &TGeoForm::Datum5, &TGeoForm::Datum6, &TGeoForm::SpeedButton11, &TGeoForm::utmEN};
    struct Point {
        const char* id; // "" for a line without one
        const char* first; // the first coordinate's cell
    };
    struct Case {
        const char* what;
        const TTabReader& reader;
        std::string file;
        std::vector<Point> points;
        const char* refusal = ""; // what the load and the conversion say of the refused line
    };
    const char* const startWithId = "Start the line with a point ID that is not a number";
    for (TEdit* selector : {GeoForm->Datum1, GeoForm->Datum2, GeoForm->Datum5, GeoForm->Datum6})
        Choose(selector, DatumChoice::A);
    const Case cases[] = {
        {"stake-out list: numeric IDs without a height", projected,
         "101 708665.118 4597281.735\n102 708670.5 4597290.25\n", {{"101", "708665.118"}, {"102", "708670.5"}}},
        {"E N H", projected, "708665.118 4597281.735 12.5\n", {{"", "708665.118"}}},
        {"ID E N or E N H, alone", projected, "101 708670 120\n", {},
         "Line 1: its numbers read two ways: easting 101, northing 708670, elevation 120; or ID \"101\", easting "
         "708670, northing 120. Start the line"},
        {"settled by lines of ID, E, N", projected, "P1 708665.118 4597281.735\n101 708670 120\n",
         {{"P1", "708665.118"}, {"101", "708670"}}},
        {"settled by lines of E, N, H", projected, "708665.118 4597281.735 12.5\n708670 4597290 15\n",
         {{"", "708665.118"}, {"", "708670"}}},
        {"not settled by lines of ID, E, N, H", projected, "P1 708665.118 4597281.735 12.5\n708670 4597290 15\n",
         {{"P1", "708665.118"}}, "Line 2: its numbers read two ways"},
        {"numeric ID, X, Y, Z", ecef, "101 4163827.748 2355780.393 4204238.52\n", {{"101", "4163827.748"}}},
        {"X, Y, Z", ecef, "4163827.748 2355780.393 4204238.52\n", {{"", "4163827.748"}}},
        {"numeric ID, X, Y: no point near the ellipsoid", ecef, "P1 4163827.748 2355780.393 4204238.52\n101 "
         "4163827.748 2355780.393\n", {{"P1", "4163827.748"}}, "Line 2: X, Y, Z 101 4163827.748 2355780.393 lie"},
        {"numeric ID, D", geographic, "7 41.5 29.25 100\n", {{"7", "41.5"}}},
        {"six numbers in a file of IDs and degrees", geographic, "P1 41.5 29.5 10\n41 30 15 29 10 5\n",
         {{"P1", "41.5"}}, "Line 2: its numbers read two ways: ID \"41\", latitude 30 15, longitude 29 10, height 5; "
         "or latitude 41 30 15, longitude 29 10 5, no height"},
        {"six numbers settled by a DM line with an ID", geographic, "P1 41 30 29 10 5\n41 30 15 29 10 5\n",
         {{"P1", "41 30"}, {"41", "30 15"}}},
        {"six numbers settled by a DMS line without one", geographic, "41 30 15N 29 10 5E\n41 30 15 29 10 5\n",
         {{"", "41 30 15N"}, {"", "41 30 15"}}},
        {"a height beyond 20 km is no reading", geographic, "P1 41.5 29.5 25000\n", {},
         "Line 1: height 25000 lies beyond 20 km from the ellipsoid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String file = Folder->File("points.txt");
        WriteBytes(file, c.file);
        TStringGrid* grid = GeoForm->*c.reader.grid;
        ClearGrid(grid);
        const TGridLoad load = (c.reader.load)(file, grid);
        const String loadSays = LoadWarnings(load);
        ASSERT_EQ(load.Points, static_cast<int>(c.points.size())) << loadSays;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(grid->Cells[0][static_cast<int>(i) + 1].Text(), c.points[i].id) << "row " << i + 1;
            EXPECT_EQ(grid->Cells[1][static_cast<int>(i) + 1].Text(), c.points[i].first) << "row " << i + 1;
        }
        EXPECT_NE(loadSays.find(c.refusal), String::npos) << loadSays;
        if (std::string(c.refusal).find("two ways") != std::string::npos) {
            EXPECT_NE(loadSays.find(startWithId), String::npos) << loadSays;
        }

        const TCoordinateConversion tab(c.reader.chain, GeoForm->*c.reader.input,
                                        c.reader.member % 2 == 0 ? PanelSide::Right : PanelSide::Left,
                                        GeoForm->*c.reader.output);
        TFileConversion conversion;
        conversion.Member = c.reader.member;
        conversion.InputFile = file;
        conversion.OutputFile = Folder->File("direct.txt");
        conversion.DatumPair = tab.DatumPair();
        conversion.TmParameters = tab.TmParameters();
        conversion.EllipsoidPair = tab.EllipsoidPair();
        conversion.DegreeDecimals = DegreeDecimals();
        conversion.DistanceDecimals = DistanceDecimals();
        conversion.SeparatorCode = BlankSeparatorCode;
        const TConversionReport report = ConvertCoordinateFile(conversion);
        ASSERT_EQ(report.Outcome, TConversionOutcome::Converted);
        ASSERT_EQ(report.Records, static_cast<long long>(c.points.size())) << ConversionMessageText(report);
        // Each record is the grid's converted row: the same ID and the same values.
        if (!c.points.empty()) {
            Answerer::UseScript();
            (GeoForm->*c.reader.button)->Click();
        }
        std::istringstream records(ReadBytes(conversion.OutputFile));
        std::string record;
        for (int r = 1; r <= static_cast<int>(c.points.size()) && std::getline(records, record); ++r) {
            std::vector<String> fields;
            std::istringstream words(record);
            for (std::string word; words >> word;)
                fields.push_back(word);
            std::vector<String> cells;
            for (const String& cell : RowOf(GeoForm->*c.reader.target, r))
                if (!Trim(cell).empty())
                    cells.push_back(cell);
            ASSERT_EQ(fields.size(), cells.size()) << record;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i == 0 && *c.points[static_cast<std::size_t>(r - 1)].id) {
                    EXPECT_EQ(fields[i], cells[i]) << record;
                } else {
                    EXPECT_NEAR(static_cast<double>(Value(fields[i])), static_cast<double>(Value(cells[i])), 1e-3)
                        << record;
                }
            }
        }
        EXPECT_NE(ConversionMessageText(report).find(c.refusal), String::npos) << ConversionMessageText(report);
    }
}

// The point travels whole, at the precision window's start values and at "Minuts" 2 / "Second" 0 / "Degrees:"
// 0: copied from a toggled edit and pasted on another tab, saved from a toggled grid and loaded again, and
// taken from the sounder's depth records, every point converts within a millimetre of PROJ.
TEST_F(CoordinateFilePaths, ThePointTravelsWholeThroughClipboardSaveAndDepthRecords)
{
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cs2cs >/dev/null").second == 0, "PROJ's cs2cs (proj-bin)");
    const std::string toEcef = "cs2cs -f %.10f " + LocalProj + " +to +proj=geocent +datum=WGS84";
    const std::string toUtm = "cs2cs -f %.10f " + LocalProj + " +to +proj=utm +zone=39 +datum=WGS84";
    const auto [file, points] = PointFile(100);
    const String input = Folder->File("points.txt");
    WriteBytes(input, file);
    const auto expected = Proj(toEcef, points, false, Folder->File("proj.txt"));
    const TMixedLine typed{"", true, 41.123456789, 50.987654321, 55.5};
    const std::array<double, 3> typedExpected = Proj(toEcef, {typed}, false, Folder->File("proj.txt"))[0];
    // Depth records: minutes with up to six decimals, as a sounder writes them.
    std::vector<std::string> records;
    std::vector<TMixedLine> soundings;
    for (int i = 0; i < 7; ++i) {
        const double latitudeMinutes = 7.407412 + i * 0.131071;
        const double longitudeMinutes = 59.2593 - i * 0.277213;
        const std::string record = CFormat("$SDODC,11:18:0%d,N41.%09.6f,E050.%09.6f,B,20.4,M,A", i,
                                           latitudeMinutes, longitudeMinutes);
        records.push_back(record);
        soundings.push_back({record, true, 41 + latitudeMinutes / 60, 50 + longitudeMinutes / 60, -20.4});
    }
    const auto soundingsExpected = Proj(toUtm, soundings, true, Folder->File("proj.txt"));

    struct Precision {
        const char* what;
        String degrees, minutes, seconds;
    };
    const Precision precisions[] = {
        {"the start values", FormUnits->UDeg->Text, FormUnits->UMin->Text, FormUnits->USec->Text},
        {"Minuts 2, Second 0, Degrees 0", "0", "2", "0"},
    };
    for (const Precision& precision : precisions) {
        SCOPED_TRACE(precision.what);
        FormUnits->UDeg->Text = precision.degrees;
        FormUnits->UMin->Text = precision.minutes;
        FormUnits->USec->Text = precision.seconds;
        FormUnits->UDist->Text = "4";
        Choose(GeoForm->Datum1, DatumChoice::B);
        Choose(GeoForm->Datum2, DatumChoice::A);
        Choose(GeoForm->Datum5, DatumChoice::B);
        Choose(GeoForm->Datum6, DatumChoice::A);

        // "Copy" on the TM tab while the edits show DM, then DMS; "Paste" on the ECEF tab.
        const std::vector<TEdit*> tmPoint{GeoForm->North3, GeoForm->East3, GeoForm->Height3};
        const std::vector<TEdit*> ecefPoint{GeoForm->North, GeoForm->East, GeoForm->Height};
        SetPoint(tmPoint, {"41.123456789", "50.987654321", "55.5"});
        for (const char* form : {"DM", "DMS"}) {
            SCOPED_TRACE(form);
            GeoForm->BitBtn9->Click();
            GeoForm->SpeedButton24->Click();
            GeoForm->SpeedButton37->Click();
            EXPECT_EQ(PointOf(ecefPoint), (Row{"41.123456789", "50.987654321", "55.5"}));
            Answerer::UseScript();
            GeoForm->SpeedButton1->Click();
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_LT(Miss(TOutput::Ecef, Numbers(PointOf({GeoForm->ECEFX, GeoForm->ECEFY, GeoForm->ECEFZ})),
                           typedExpected),
                      1e-3);
        }

        // A grid saved while it shows DM, then DMS, and loaded again.
        TStringGrid* grid = GeoForm->ecefDMSgrd;
        ClearGrid(grid);
        ASSERT_EQ(LoadGeographicFile(input, grid).Points, 100);
        for (const auto& [form, fields] : {std::pair{"DM", 2}, std::pair{"DMS", 3}}) {
            SCOPED_TRACE(form);
            grid->OnDblClick(grid);
            const String saved = Folder->File("saved.txt");
            SaveGridAsText(grid, saved, BlankSeparatorCode);
            ClearGrid(grid);
            ASSERT_EQ(LoadGeographicFile(saved, grid).Points, 100);
            EXPECT_EQ(AngleFieldCount(grid->Cells[1][1]), fields) << "saved in the form it showed";
            EXPECT_EQ(RowOf(grid, 2)[0], "P2") << "a cell never toggled as it was";
            EXPECT_EQ(RowOf(grid, 2)[3], "10.500");
            Answerer::UseScript();
            GeoForm->SpeedButton3->Click();
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            for (int r = 1; r <= 100; ++r) {
                const Row row = RowOf(GeoForm->ecefECEFgrd, r);
                ASSERT_LT(Miss(TOutput::Ecef, Numbers({row[1], row[2], row[3]}),
                               expected[static_cast<std::size_t>(r - 1)]),
                          1e-3)
                    << "row " << r << " saved as " << grid->Cells[1][r].Text() << " / " << grid->Cells[2][r].Text();
            }
        }

        // The depth records into the TM tab's grid, converted to UTM.
        GeoForm->ODCMemo->Lines->Clear();
        for (const std::string& record : records)
            GeoForm->ODCMemo->Lines->Add(record);
        GeoForm->ODCTide->Text = "0";
        GeoForm->SpeedButtonHB->Click();
        Answerer::UseScript();
        GeoForm->SpeedButton11->Click();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        for (std::size_t i = 0; i < soundings.size(); ++i) {
            const Row row = RowOf(GeoForm->utmEN, static_cast<int>(i) + 1);
            EXPECT_LT(Miss(TOutput::Grid, Numbers({row[1], row[2], row[3]}), soundingsExpected[i]), 1e-3)
                << records[i] << " shown as " << RowOf(GeoForm->utmDMS, static_cast<int>(i) + 1)[1];
            EXPECT_EQ(Value(row[3]), -20.4L);
        }
    }
}

} // namespace

} // namespace conversion_test
