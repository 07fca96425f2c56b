// The single-point buttons of the four conversion tabs: against GeographicLib and PROJ both ways, the angle
// forms and decimals of their input and output, and the conversions they refuse.
#include <cmath>
#include <functional>

#include "geodesy/AngleReading.h"
#include "platform/vcl/UserInput.h"
#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/ConversionTesting.h"

namespace conversion_test {

namespace {

using EditField = TEdit* TGeoForm::*;
using ButtonField = TSpeedButton* TGeoForm::*;
using SelectorField = TEdit* TGeoForm::*;

enum class Kind { Geographic, Metres }; // a geographic point's first two fields are degrees

// One conversion tab: the forward button converts the left panel into the right, the back button
// the right into the left. The fields are member pointers, so the tables exist before any form and
// are resolved against the current GeoForm at each use.
struct PointTab {
    const char* name;
    ButtonField forward, back;
    SelectorField leftSelector, rightSelector;
    std::vector<EditField> left, right;
    Kind leftKind, rightKind;
};

// Latitude, longitude and height on the left; ECEF X, Y and Z in metres on the right.
const PointTab EcefTab{"ECEF",
                       &TGeoForm::SpeedButton1,
                       &TGeoForm::SpeedButton2,
                       &TGeoForm::Datum1,
                       &TGeoForm::Datum2,
                       {&TGeoForm::North, &TGeoForm::East, &TGeoForm::Height},
                       {&TGeoForm::ECEFX, &TGeoForm::ECEFY, &TGeoForm::ECEFZ},
                       Kind::Geographic,
                       Kind::Metres};
const PointTab DatumTab{"Datum Trans",
                        &TGeoForm::SpeedButton5,
                        &TGeoForm::SpeedButton6,
                        &TGeoForm::Datum3,
                        &TGeoForm::Datum4,
                        {&TGeoForm::North1, &TGeoForm::East1, &TGeoForm::Height1},
                        {&TGeoForm::North2, &TGeoForm::East2, &TGeoForm::Height2},
                        Kind::Geographic,
                        Kind::Geographic};
// Only latitude and longitude on the left and easting then northing on the right; the TM tab has
// no height field.
const PointTab TmTab{"TM",
                     &TGeoForm::SpeedButton9,
                     &TGeoForm::SpeedButton10,
                     &TGeoForm::Datum5,
                     &TGeoForm::Datum6,
                     {&TGeoForm::North3, &TGeoForm::East3},
                     {&TGeoForm::Easting, &TGeoForm::Northing},
                     Kind::Geographic,
                     Kind::Metres};
// Cartesian metres on both sides, one datum each.
const PointTab XyzTab{"3-D",
                      &TGeoForm::SpeedButton13,
                      &TGeoForm::SpeedButton14,
                      &TGeoForm::Datum7,
                      &TGeoForm::Datum8,
                      {&TGeoForm::ecefx2, &TGeoForm::ecefy2, &TGeoForm::ecefz2},
                      {&TGeoForm::ecefx3, &TGeoForm::ecefy3, &TGeoForm::ecefz3},
                      Kind::Metres,
                      Kind::Metres};

// Resolves the fields against the GeoForm that exists at the time of the call.
std::vector<TEdit*> Edits(const std::vector<EditField>& fields)
{
    std::vector<TEdit*> edits;
    for (EditField field : fields)
        edits.push_back(GeoForm->*field);
    return edits;
}

// 1e-8 degrees or 1 mm per field, as the default decimals (8 and 3) allow.
void ExpectPoint(const std::vector<TEdit*>& edits, Kind kind, const std::vector<long double>& expected,
                 const std::string& what, long double degreeTolerance = 1e-8L)
{
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Only the first two fields of a geographic point are degrees; the third is a height
        // checked to 1 mm.
        const bool degrees = kind == Kind::Geographic && i < 2;
        long double difference = Value(edits[i]->Text) - expected[i];
        // For example, a longitude of 180 against -180 gives a difference of 360, which remainder
        // turns into 0.
        if (degrees && i == 1)
            difference = std::remainder(difference, 360.0L); // 180 and -180 are one meridian
        EXPECT_LE(std::fabs(difference), degrees ? degreeTolerance : 1e-3L)
            << what << ", field " << i << ": " << edits[i]->Text.Get() << " against " << Text(expected[i]);
    }
}

class PointConversions : public ConversionTabs {
protected:
    // Converts `input` from one panel of the tab into the other and returns the other panel's edits.
    static std::vector<TEdit*> Convert(const PointTab& tab, bool forward, const Row& input)
    {
        // SetPoint types the input into the source panel; clicking the button runs the conversion
        // the way a user would.
        SetPoint(Edits(forward ? tab.left : tab.right), input);
        (GeoForm->*(forward ? tab.forward : tab.back))->Click();
        return Edits(forward ? tab.right : tab.left);
    }
};

// Every oracle row holds the left panel's values followed by the right panel's; each table is
// checked in the directions its Ways value allows.
TEST_F(PointConversions, AgreeWithGeographicLibAndProjBothWays)
{
    enum Ways { Both, Forward, Back };
    struct Case {
        const char* table; // the kind of rows of conversion-oracles.txt
        const PointTab& tab;
        const std::array<const char*, 7>& local;
        DatumChoice left, right;
        Ways ways;
    };
    const auto A = DatumChoice::A;
    const auto B = DatumChoice::B;
    // Across two datums each TM direction takes the height as 0 on its input datum: one table per direction.
    for (const Case& c : {Case{"ecef", EcefTab, SevenParameters, B, B, Both},
                          Case{"shift-seven", DatumTab, SevenParameters, B, A, Both},
                          Case{"shift-three", DatumTab, ThreeParameters, B, A, Both},
                          Case{"xyz-seven", XyzTab, SevenParameters, B, A, Both},
                          Case{"xyz-three", XyzTab, ThreeParameters, B, A, Both},
                          Case{"tm-same", TmTab, SevenParameters, A, A, Both},
                          Case{"tm-seven", TmTab, SevenParameters, B, A, Forward},
                          Case{"tm-seven-back", TmTab, SevenParameters, B, A, Back}}) {
        SCOPED_TRACE(c.table);
        SetDatums(c.local);
        Choose(GeoForm->*c.tab.leftSelector, c.left);
        Choose(GeoForm->*c.tab.rightSelector, c.right);
        // The left panel's field count splits each row: 3 for ECEF, for example, so values 0 to 2
        // are the left and 3 to 5 the right.
        const std::size_t n = c.tab.left.size();
        for (const auto& row : ReferenceRows("conversion-oracles.txt", c.table)) {
            const std::vector<long double> left(row.begin(), row.begin() + static_cast<long>(n));
            const std::vector<long double> right(row.begin() + static_cast<long>(n), row.end());
            Row leftTexts, rightTexts;
            for (long double v : left)
                leftTexts.push_back(Text(v));
            for (long double v : right)
                rightTexts.push_back(Text(v));
            // Each direction starts from the oracle's own values as text, so the two checks are
            // independent of each other.
            if (c.ways != Back)
                ExpectPoint(Convert(c.tab, true, leftTexts), c.tab.rightKind, right, "forward " + leftTexts[0]);
            if (c.ways != Forward)
                ExpectPoint(Convert(c.tab, false, rightTexts), c.tab.leftKind, left, "back " + rightTexts[0]);
        }
    }
    // No refusal message may appear in any table.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PointConversions, ForwardAndBackReturnTheStartOnEveryTab)
{
    struct Case {
        const PointTab& tab;
        Row start;
        long double degreeTolerance;
    };
    // The TM tab's two ways each take the height as 0 on their input datum, which differ by metres here: the
    // start comes back within millimetres.
    for (const Case& c : {Case{EcefTab, {"46  25  30.255", "-30  44  55.876", "10.123"}, 1e-8L},
                          Case{DatumTab, {"-40.123456789", "30.123456789", "10.123"}, 1e-8L},
                          Case{TmTab, {"46   12.123456789", "52   55   33.233"}, 1e-7L},
                          Case{XyzTab, {"3785141.887", "2251681.373", "4597944.294"}, 1e-8L}}) {
        SCOPED_TRACE(c.tab.name);
        Choose(GeoForm->*c.tab.leftSelector, DatumChoice::B);
        Choose(GeoForm->*c.tab.rightSelector, DatumChoice::A);
        std::vector<long double> start;
        for (const String& text : c.start)
            start.push_back(c.tab.leftKind == Kind::Geographic && start.size() < 2 ? ReadAngleText(text, AngleAxis::Either).Degrees : Value(text));
        Convert(c.tab, true, c.start);
        // The way back starts from the texts the right panel shows, so the rounding of those
        // outputs is part of the round trip.
        Convert(c.tab, false, PointOf(Edits(c.tab.right)));
        ExpectPoint(Edits(c.tab.left), c.tab.leftKind, start, "round trip", c.degreeTolerance);
    }
}

TEST_F(PointConversions, DmsAndDmInputsConvertAsTheirDecimalDegrees)
{
    Choose(GeoForm->Datum3, DatumChoice::B);
    Choose(GeoForm->Datum4, DatumChoice::A);
    struct Case {
        const char* latitude;
        const char* longitude;
        long double latitudeDegrees, longitudeDegrees;
    };
    // Each angle's expected degrees are written out; -0 0 36 keeps its sign though the degrees are
    // 0: -(36/3600) = -0.01.
    for (const Case& c : {Case{"46  25  30.255", "-30  44  55.876", 46 + 25 / 60.0L + 30.255L / 3600,
                               -(30 + 44 / 60.0L + 55.876L / 3600)},
                          Case{"46   12.123456789", "-0  30", 46 + 12.123456789L / 60, -0.5L},
                          Case{"-0 0 36", "52 55 33.233", -0.01L, 52 + 55 / 60.0L + 33.233L / 3600}}) {
        SCOPED_TRACE(c.latitude);
        const Row fromText = PointOf(Convert(DatumTab, true, {c.latitude, c.longitude, "10.123"}));
        const Row fromDegrees =
            PointOf(Convert(DatumTab, true, {Text(c.latitudeDegrees), Text(c.longitudeDegrees), "10.123"}));
        // The outputs must match as text, not just within a tolerance.
        EXPECT_EQ(fromText, fromDegrees);
        // Two empty, refused results would also be equal.
        EXPECT_FALSE(fromText[0].empty());
    }
}

// Both selectors name datum A, so only the ECEF step and the output decimals are tested.
TEST_F(PointConversions, OutputsTakeTheDecimalsOfThePrecisionWindow)
{
    Choose(GeoForm->Datum1, DatumChoice::A);
    Choose(GeoForm->Datum2, DatumChoice::A);
    const Row millimetres = PointOf(Convert(EcefTab, true, {"46  25  30.255", "-30  44  55.876", "10.123"}));
    const Row geographic = PointOf(Convert(EcefTab, false, millimetres));
    const std::size_t decimals[] = {8, 8, 3};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(geographic[i].size() - geographic[i].find('.') - 1, decimals[i]) << geographic[i];
    EXPECT_EQ(geographic[0], "46.42507083");

    // With no decimals of distance the ECEF outputs have no point and equal the millimetre values
    // rounded to whole metres.
    FormUnits->UDist->Text = "0";
    const Row metres = PointOf(Convert(EcefTab, true, {"46  25  30.255", "-30  44  55.876", "10.123"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(metres[i].find('.'), String::npos) << metres[i];
        EXPECT_EQ(metres[i], FixedText(Value(millimetres[i]), 0));
    }
}

// The grid is computed first with the default decimals; the back conversion with 10 decimals gives
// the fine reference.
TEST_F(PointConversions, FewerDegreeDecimalsChangeOnlyTheDigitsShownOfATmResult)
{
    Choose(GeoForm->Datum5, DatumChoice::B);
    Choose(GeoForm->Datum6, DatumChoice::A);
    const Row geographic{"46.2022", "52.9259"};
    const Row grid = PointOf(Convert(TmTab, true, geographic));
    FormUnits->UDeg->Text = "10";
    const Row fine = PointOf(Convert(TmTab, false, grid));
    for (const char* decimals : {"4", "1"}) {
        SCOPED_TRACE(decimals);
        FormUnits->UDeg->Text = decimals;
        // Decimals of degrees do not touch a metre output.
        EXPECT_EQ(PointOf(Convert(TmTab, true, geographic)), grid) << "the grid point does not move";
        const Row coarse = PointOf(Convert(TmTab, false, grid));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(coarse[i], FixedText(Value(fine[i]), std::stoi(decimals))) << "rounded once, at the end";
    }
}

TEST_F(PointConversions, TmConversionLeavesTheHeightAlone)
{
    Choose(GeoForm->Datum5, DatumChoice::A);
    Choose(GeoForm->Datum6, DatumChoice::A);
    // A text that is no number shows that neither direction reads or writes the height edit.
    GeoForm->Height3->Text = "not read";
    Convert(TmTab, true, {"30", "52"});
    Convert(TmTab, false, PointOf(Edits(TmTab.right)));
    EXPECT_EQ(GeoForm->Height3->Text.Get(), "not read");
    // The latitude comes back on the left with 8 decimals.
    EXPECT_EQ(GeoForm->North3->Text.Get(), "30.00000000");
}

TEST_F(PointConversions, SelectorOrderDecidesTheDirectionOfTheThreeDimensionalTab)
{
    // Datum7 names A and Datum8 names B: the left point is on A, the result on B.
    Choose(GeoForm->Datum7, DatumChoice::A);
    Choose(GeoForm->Datum8, DatumChoice::B);
    // The oracle row holds the B point then the A point; with A on the left the inputs are the
    // row's second half and the expected output its first.
    const auto row = ReferenceRows("conversion-oracles.txt", "xyz-seven").front();
    const std::vector<TEdit*> local = Convert(XyzTab, true, {Text(row[3]), Text(row[4]), Text(row[5])});
    ExpectPoint(local, Kind::Metres, {row[0], row[1], row[2]}, "WGS 84 to local");
}

// A conversion that cannot run says why, naming what to mend, and leaves no earlier result in the outputs.
TEST_F(PointConversions, RefusedConversionsSayWhyAndClearTheOutputs)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Row input;
        const char* message; // a part of the message
    };
    // A point that converts when nothing is wrong; each case first converts it so that the outputs
    // hold a result to be cleared.
    const Row good{"-40.123456789", "30.123456789", "10.123"};
    const std::vector<Case> cases{
        {"equal names", [] { fd->SourceDatumName->Text = "WGS84"; }, good, "both named \"WGS84\""},
        {"no name", [] { fd->TargetDatumName->Text = ""; }, good, "Datum A has no name"},
        {"selector naming neither datum", [] { GeoForm->Datum4->Text = "ED50"; }, good,
         "right \"Datum Name\" shows \"ED50\""},
        {"inverse flattening not a number", [] { fd->LOCf_1->Text = "297,0"; }, good,
         "Datum B \"LOCAL\": the Inverse flattening \"297,0\""},
        {"shift not a number", [] { fd->WGSdz->Text = ""; }, good, "Datum A \"WGS84\": the Z Shift \"\""},
        {"latitude not a number", [] {}, {"N40", "30", "10"}, "Latitude \"N40\" is not a number"},
        {"empty longitude", [] {}, {"40", "", "10"}, "Longitude \"\" is not a number"},
        {"decimal comma in the height", [] {}, {"40", "30", "10,5"},
         "Height \"10,5\" looks like a number written with a decimal comma: write the decimals with '.'."},
        {"decimal comma in the latitude", [] {}, {"41,5", "29.5", "10"},
         "Latitude \"41,5\" looks like a number written with a decimal comma: write the decimals with '.'."},
        {"latitude beyond 90 degrees", [] {}, {"91", "29", "10"},
         "Latitude \"91\" is no position: 91 lies beyond 90 degrees."},
        {"longitude beyond 180 degrees", [] {}, {"41", "4130.25", "10"},
         "Longitude \"4130.25\" is no position: 4130.25 lies beyond 180 degrees."},
        {"four angle fields", [] {}, {"40 1 2 3", "30", "10"}, "Latitude \"40 1 2 3\""},
        {"minutes of 60 or more", [] {}, {"28 75", "30", "10"},
         "Latitude \"28 75\" is no angle: its minutes 75 are not below 60."},
        {"negative seconds", [] {}, {"40", "30 10 -5", "10"},
         "Longitude \"30 10 -5\" is no angle: its seconds -5 are negative."},
        {"hemisphere of the other axis", [] {}, {"40 0 36E", "29 0 36E", "10"},
         "Latitude \"40 0 36E\" is no angle: its letter E is no hemisphere of a latitude."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The datums are reset for each case so that an earlier case's broken edit does not carry
        // over.
        SetDatums(SevenParameters);
        Choose(GeoForm->Datum3, DatumChoice::B);
        Choose(GeoForm->Datum4, DatumChoice::A);
        Convert(DatumTab, true, good);
        // Without a result here the clearing check below would prove nothing.
        ASSERT_FALSE(GeoForm->North2->Text.Get().empty());
        c.arrange();
        if (GeoForm->Datum3->Text == DatumSelectorPlaceholder) {
            // A changed datum puts the selectors back: the user chooses again.
            Choose(GeoForm->Datum3, DatumChoice::B);
            Choose(GeoForm->Datum4, DatumChoice::A);
        }
        Answerer::UseScript();
        Convert(DatumTab, true, c.input);
        // Exactly one message per refusal, and it must contain the expected part.
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find(c.message), String::npos) << Messages()[0];
        // No result from the earlier good conversion is left in the outputs.
        EXPECT_EQ(PointOf(Edits(DatumTab.right)), (Row{"", "", ""}));
    }
}

TEST_F(PointConversions, RefusedTmParameterAndPolarPointSayWhy)
{
    Choose(GeoForm->Datum5, DatumChoice::A);
    Choose(GeoForm->Datum6, DatumChoice::A);
    // An empty scale factor is refused with a message naming the parameter and its text.
    fTMParameters->SF->Text = "";
    Convert(TmTab, true, {"30", "52"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("the Scale Factor \"\" is not a number"), String::npos) << Messages()[0];

    // The poles on TM: refused with the reason, as the other tabs refuse a point on the polar axis.
    fTMParameters->SF->Text = "0.9996";
    for (const char* latitude : {"90", "-90"}) {
        SCOPED_TRACE(latitude);
        Answerer::UseScript();
        // Latitudes of 90 and -90 lie on the polar axis, so TM refuses them.
        Convert(TmTab, true, {latitude, "52"});
        EXPECT_EQ(Messages(), std::vector<String>{"The point could not be converted: it lies on or next to the polar "
                                                  "axis, where it has no geographic position."});
        EXPECT_EQ(PointOf(Edits(TmTab.right)), (Row{"", ""}));
    }

    Choose(GeoForm->Datum1, DatumChoice::A);
    Choose(GeoForm->Datum2, DatumChoice::A);
    // A left text that must be cleared by the refused back conversion.
    GeoForm->North->Text = "1";
    Answerer::UseScript();
    // X and Y of 0 lie on the polar axis, so no geographic position is given.
    Convert(EcefTab, false, {"0", "0", "6356752.314"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("polar axis"), String::npos) << Messages()[0];
    EXPECT_EQ(PointOf(Edits(EcefTab.left)), (Row{"", "", ""}));
}

TEST_F(PointConversions, ADecimalsTextThatIsNotAnIntegerStopsTheConversion)
{
    Choose(GeoForm->Datum3, DatumChoice::B);
    Choose(GeoForm->Datum4, DatumChoice::A);
    // Unlike the angle toggle, a conversion does not throw on a decimals text that is not an
    // integer: it reports it by name and clears the outputs.
    FormUnits->UDeg->Text = "eight";
    Convert(DatumTab, true, {"40", "30", "10"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("eight"), String::npos) << Messages()[0];
    EXPECT_EQ(PointOf(Edits(DatumTab.right)), (Row{"", "", ""}));
}

// The three numbers PROJ's cct gives for `input` (longitude, latitude and height in degrees and metres, or three
// metre values) through `operation`.
std::vector<long double> Cct(const std::string& operation, const std::array<double, 3>& input)
{
    // One line with a fourth coordinate of 0 goes to cct through the shell; -d 12 asks for 12
    // decimals, and the first three whitespace fields of the answer are read.
    const auto [output, status] = RunCommand(CFormat("echo '%.12f %.12f %.12f 0' | cct -d 12 ", input[0], input[1],
                                                     input[2]) + operation);
    // A nonzero status means cct or the pipeline failed, and the output is printed with it.
    EXPECT_EQ(status, 0) << output;
    std::istringstream fields(output);
    std::string a, b, c;
    fields >> a >> b >> c;
    return {CNumber(a), CNumber(b), CNumber(c)};
}

// A sphere (inverse flattening 0, flattening 0) is a datum as any other: every tab converts on it, both ways, as
// PROJ does.
TEST_F(PointConversions, ASphereConvertsOnEveryTabAsProjDoes)
{
    // The test is skipped where cct is not installed.
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v cct >/dev/null").second == 0, "PROJ's cct (proj-bin)");
    // Datum B becomes a sphere of radius 6371000.
    fd->LOCa->Text = "6371000";
    fd->LOCf_1->Text = "0";
    // cct works in radians, so the pipelines convert the degrees at their ends.
    const std::string degrees = "+step +proj=unitconvert +xy_in=deg +xy_out=rad ";
    const std::string sphere = "+proj=cart +a=6371000 +b=6371000 ";
    const std::string helmert = "+proj=helmert +convention=coordinate_frame +exact +s=-1.2747 +rx=-0.3366 "
                                "+ry=0.457 +rz=-1.8422 +x=-106.8686 +y=52.2978 +z=-103.7239 ";
    const std::string toEcef = "+proj=pipeline " + degrees + "+step " + sphere;
    const std::string toWgs = toEcef + "+step " + helmert + "+step +inv +proj=cart +ellps=WGS84 +step +inv "
                              "+proj=unitconvert +xy_in=deg +xy_out=rad";
    const std::string tm = "+proj=tmerc +lon_0=51 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 +a=6371000 +b=6371000";
    struct Case {
        const PointTab& tab;
        DatumChoice left, right;
        std::string operation;
        std::array<double, 3> point; // latitude, longitude, height
    };
    const auto A = DatumChoice::A;
    const auto B = DatumChoice::B;
    for (const Case& c : {Case{EcefTab, B, B, toEcef, {46.4250708333, -30.7488544444, 10.123}},
                          Case{EcefTab, B, B, toEcef, {-75.25, -120.75, 2500}},
                          Case{DatumTab, B, A, toWgs, {50.8, 4.35, 120.5}},
                          Case{DatumTab, B, A, toWgs, {-33.9, 151.2, 45}},
                          Case{TmTab, B, B, tm, {46.2022, 52.9259, 0}},
                          Case{TmTab, B, B, tm, {-20, 49.5, 0}}}) {
        SCOPED_TRACE(c.tab.name + (" " + Text(c.point[0])));
        Choose(GeoForm->*c.tab.leftSelector, c.left);
        Choose(GeoForm->*c.tab.rightSelector, c.right);
        // The left point is cut to the tab's fields: the TM tab drops the height.
        std::vector<long double> left{c.point[0], c.point[1], c.point[2]};
        left.resize(c.tab.left.size());
        // cct takes the longitude first, so the input is passed longitude, latitude, height.
        std::vector<long double> right = Cct(c.operation, {c.point[1], c.point[0], c.point[2]});
        // ECEF keeps X, Y and Z, TM keeps easting and northing, and a geographic result keeps all
        // three.
        right.resize(c.tab.right.size());
        if (c.tab.rightKind == Kind::Geographic)
            std::swap(right[0], right[1]); // cct writes the longitude first
        Row leftTexts, rightTexts;
        for (long double v : left)
            leftTexts.push_back(Text(v));
        for (long double v : right)
            rightTexts.push_back(Text(v));
        ExpectPoint(Convert(c.tab, true, leftTexts), c.tab.rightKind, right, "forward");
        ExpectPoint(Convert(c.tab, false, rightTexts), c.tab.leftKind, left, "back");
    }
    EXPECT_TRUE(Messages().empty());
}

// Presses `keys` until `target` has the focus, at most `most` times; how many it took (a test failure when the
// focus never came there).
int PressUntilFocused(const char* keys, TWinControl* target, int most)
{
    for (int presses = 1; presses <= most; ++presses) {
        UserPresses(GeoForm, keys);
        if (target->Focused())
            return presses;
    }
    ADD_FAILURE() << keys << " never reached the control";
    return most + 1;
}

// A point converts with the keyboard alone: Ctrl+Tab to its tab, Tab through one pane after the other, the datum
// selectors chosen with Space, Enter or Alt+Down, the numbers typed, the arrow pressed with Space.
TEST_F(PointConversions, APointConvertsFromTheKeyboardAlone)
{
    // Starts on the ECEF tab with the focus in one of its edits, so Ctrl+Tab has to move to the
    // next page.
    GeoForm->TabDatum->ActivePage = GeoForm->ECEF;
    GeoForm->North->SetFocus();
    UserPresses(GeoForm, "Ctrl+Tab");
    ASSERT_EQ(GeoForm->TabDatum->ActivePage, GeoForm->TabDatumTr);
    EXPECT_EQ(PressUntilFocused("Tab", GeoForm->Datum3, 3), 1) << "the pane's selector comes first";
    // Each key moves the selector to the next name: from the placeholder first datum A, then datum
    // B.
    UserPresses(GeoForm, "Space");
    EXPECT_EQ(GeoForm->Datum3->Text, "WGS84");
    UserPresses(GeoForm, "Enter");
    EXPECT_EQ(GeoForm->Datum3->Text, "LOCAL");
    for (const auto& [edit, text] : {std::pair{GeoForm->North1, "50.8"}, std::pair{GeoForm->East1, "4.35"},
                                     std::pair{GeoForm->Height1, "120.5"}}) {
        EXPECT_EQ(PressUntilFocused("Tab", edit, 3), 1);
        UserTypes(edit, text);
    }
    // The rest of the pane (copy, paste, the angle toggle, the arrow, the grid and its buttons), then the other.
    EXPECT_LE(PressUntilFocused("Tab", GeoForm->Datum4, 20), 12);
    UserPresses(GeoForm, "Alt+Down");
    EXPECT_EQ(GeoForm->Datum4->Text, "WGS84");
    // Shift+Tab back to the height; four Tabs from there reach the arrow that converts.
    PressUntilFocused("Shift+Tab", GeoForm->Height1, 20);
    for (int tab = 0; tab < 4; ++tab) // copy, paste, the angle toggle, the arrow
        UserPresses(GeoForm, "Tab");
    UserPresses(GeoForm, "Space");
    // The expected point is the one this pane gives for 50.8, 4.35, 120.5 from LOCAL to WGS84.
    ExpectPoint(Edits(DatumTab.right), Kind::Geographic, {50.799454038204L, 4.351264547768L, 163.416392896324L},
                "from the keyboard");
    EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? String() : Messages()[0]);
}

} // namespace

} // namespace conversion_test
