// A mixed coordinate file read on both paths of the open buttons: loaded into each geographic grid and converted
// there, and converted straight to a file. Both paths take and refuse the same lines for the same reasons, and
// every point lands within a millimetre of PROJ (cs2cs, and cct where heights change between two geographic
// systems), whatever the precision window held when the file was opened.
#include <cmath>
#include <sstream>

#include "tests/support/RunCommand.h"
#include "tests/transform/ConversionTesting.h"
#include "transform/ConversionGrid.h"
#include "transform/CoordinateConversion.h"
#include "transform/FileConverter.h"
#include "transform/GridFileReaders.h"
#include "transform/GridTextFiles.h"
#include "transform/UnitOutput.h"

using namespace conversion_test;
using namespace transform_test;

namespace {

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
        {"37,37 50,08 12", true, 37 + 37 / 60.0, 50 + 8 / 60.0, 12},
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
                                  "\nLine 9: \"1e999\" is not a number."
                                  "\nLine 10: \"nan\" is not a number.";
const char* const DecimalCommas = "Line 8 looks like numbers written with decimal commas. A comma separates two "
                                  "numbers in these files: write the decimals with '.'.";
const std::vector<String> MixedFindings{String("4 lines refused:") + MixedRefusals, DecimalCommas};
// A conversion the height takes part in refuses the point without one, as the grid refuses its empty height cell.
const std::vector<String> MixedFindingsWithHeight{
    String("5 lines refused:") + MixedRefusals + "\nLine 15: Height \"\" is not a number.", DecimalCommas};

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
                      std::vector<String>{"8 of 9 rows converted.\nRow 9: Height \"\" is not a number."});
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

} // namespace
