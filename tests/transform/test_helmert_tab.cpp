// The tab "Datum Param Estimation": the seven-parameter estimate with its report and labels, and the
// new-datum window that takes the parameters over into the datum window.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/TransformationFits.h"
#include "tests/geodesy/FitTesting.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/FitTabTesting.h"
#include "transform/uFormEnterData.h"

namespace transform_test {

namespace {

// The three numbers after the ID of a report line "ID\tv1\tv2\tv3".
std::array<long double, 3> Triple(const String& line)
{
    std::array<long double, 3> values{};
    size_t start = line.find('\t') + 1;
    for (long double& value : values) {
        const size_t tab = line.find('\t', start);
        value = StrToFloat(line.substr(start, tab - start));
        start = tab + 1;
    }
    return values;
}

class HelmertTab : public FitTabs {
protected:
    void SetUp() override
    {
        FitTabs::SetUp();
        const auto parameters = ReferenceLines("transform/helmert-exact-cct.txt", "parameters");
        ASSERT_EQ(parameters.size(), 1u);
        Parameters = parameters[0];
        Points = ReferenceLines("transform/helmert-exact-cct.txt", "point");
        ASSERT_EQ(Points.size(), 6u);
        Fill(GeoForm->helmStrGrd, Points);
    }

    // The text of one label, as it reads with the default decimals.
    static String Fixed(long double value, int decimals) { return FloatToStrF(value, ffFixed, 20, decimals); }

    std::vector<String> Parameters; // ppm, rx, ry, rz, dx, dy, dz: local to WGS-84
    std::vector<std::vector<String>> Points;
};

TEST_F(HelmertTab, RecoversTheParametersOfExactPointsWithTheFullReport)
{
    GeoForm->SpeedButton23->Click();
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_TRUE(GeoForm->BitBtnHelmert->Enabled);

    // The labels show the direction WGS-84 to local: the parameters negated, with USec and UDist decimals.
    const std::vector<std::pair<TLabel*, String>> labels = {
        {GeoForm->scale, Fixed(-StrToFloat(Parameters[0]), 3)}, {GeoForm->rx, Fixed(-StrToFloat(Parameters[1]), 4)},
        {GeoForm->ry, Fixed(-StrToFloat(Parameters[2]), 4)},    {GeoForm->rz, Fixed(-StrToFloat(Parameters[3]), 4)},
        {GeoForm->dx, Fixed(-StrToFloat(Parameters[4]), 3)},    {GeoForm->dy, Fixed(-StrToFloat(Parameters[5]), 3)},
        {GeoForm->dz, Fixed(-StrToFloat(Parameters[6]), 3)}};
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->Caption.Get(), text);
    // The estimate itself, as a datum definition takes it, to far below the shown digits.
    for (size_t i = 0; i < Parameters.size(); ++i)
        EXPECT_NEAR(StrToFloat(GeoForm->HelmertDatumParameters[i]), StrToFloat(Parameters[i]), 1e-4) << i;

    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String>& report = Reports[0];
    const size_t n = Points.size();
    ASSERT_EQ(report.size(), 4 + n + 6 * (2 + n) + 10); // title, echo, six sections, parameters
    EXPECT_EQ(report[0], "INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT");
    EXPECT_EQ(report[2], "INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM");
    EXPECT_EQ(report[3], "No\tXwgs\tYwgs\tZwgs\tXloc\tYloc\tZloc\t");
    const std::vector<String> headings = {"ADJUSTED WGS-84 ECEF COORDINATES",
                                          "STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES",
                                          "RESIDUALS OF WGS-84 CARTESIAN COORDINATES",
                                          "ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)",
                                          "INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)",
                                          "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)"};
    size_t at = 4 + n;
    for (const String& heading : headings) {
        EXPECT_EQ(report[at], "");
        EXPECT_EQ(report[at + 1], heading);
        for (size_t i = 0; i < n; ++i) {
            const String& line = report[at + 2 + i];
            EXPECT_EQ(line.substr(0, 3), Points[i][0] + "\t") << line;
            if (heading == "RESIDUALS OF WGS-84 CARTESIAN COORDINATES") {
                EXPECT_EQ(line, Points[i][0] + "\t0.000\t0.000\t0.000\t"); // exact points, line ends with a tab
            }
            if (heading == "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)") {
                EXPECT_EQ(line, Points[i][0] + "\t0.000\t0.000\t0.000");
            }
            if (heading.find("ELLIPSOIDAL COORDINATES (DECIMAL") != String::npos) {
                EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
            }
        }
        at += 2 + n;
    }
    const std::vector<String> tail = {"",
                                      "ESTIMATED TRANSFORMATION PARAMETERS",
                                      "Scale Diff:\t" + GeoForm->scale->Caption.Get() + " ppm",
                                      "X Rotation:\t" + GeoForm->rx->Caption.Get() + " ''",
                                      "Y Rotation:\t" + GeoForm->ry->Caption.Get() + " ''",
                                      "Z Rotation:\t" + GeoForm->rz->Caption.Get() + " ''",
                                      "X Shifting:\t" + GeoForm->dx->Caption.Get() + " m",
                                      "Y Shifting:\t" + GeoForm->dy->Caption.Get() + " m",
                                      "Z Shifting:\t" + GeoForm->dz->Caption.Get() + " m",
                                      "PLEASE TEST THE PARAMETERS BEFORE USE"};
    EXPECT_EQ(std::vector<String>(report.begin() + long(at), report.end()), tail);

    // Six rotation decimals change only the rotation labels.
    FormUnits->USec->Text = "6";
    GeoForm->SpeedButton23->Click();
    EXPECT_EQ(GeoForm->rx->Caption.Get(), Fixed(-StrToFloat(Parameters[1]), 6));
    EXPECT_EQ(GeoForm->dx->Caption.Get(), Fixed(-StrToFloat(Parameters[4]), 3));
}

// Rotations below an arc-second are the parameters of many a local datum: with the DMS seconds at 0 decimals the
// labels and the report still show them to four decimals, as numpy's least squares give them for noisy points
// (helmert-numpy.txt, made by make-helmert-numpy.py); the take-over keeps the full values.
TEST_F(HelmertTab, RotationsKeepFourDecimalsWhateverTheSecondsShow)
{
    const auto numpy = ReferenceLines("transform/helmert-numpy.txt", "numpy");
    ASSERT_EQ(numpy.size(), 1u);
    ASSERT_EQ(numpy[0].size(), 7u);
    Fill(GeoForm->helmStrGrd, ReferenceLines("transform/helmert-numpy.txt", "point"));
    FormUnits->USec->Text = "0";
    GeoForm->SpeedButton23->Click();
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String>& report = Reports[0];

    const std::array<std::pair<TLabel*, const char*>, 3> rotations = {
        {{GeoForm->rx, "X Rotation:\t"}, {GeoForm->ry, "Y Rotation:\t"}, {GeoForm->rz, "Z Rotation:\t"}}};
    for (size_t i = 0; i < rotations.size(); ++i) {
        const auto& [label, prefix] = rotations[i];
        const String text = label->Caption;
        SCOPED_TRACE(prefix + text);
        // The labels show WGS-84 to local: numpy's rotation negated, rounded to four decimals.
        const long double expected = -StrToFloat(numpy[0][1 + i]);
        ASSERT_NE(text.find('.'), String::npos);
        EXPECT_EQ(text.size() - text.find('.') - 1, 4u);
        EXPECT_LE(fabsl(StrToFloat(text) - expected), 0.5e-4L + 1e-7L);
        EXPECT_NE(std::find(report.begin(), report.end(), prefix + text + " ''"), report.end());
        EXPECT_NEAR(StrToFloat(GeoForm->HelmertDatumParameters[1 + i]), -expected, 1e-6);
    }
    // The other parameters keep the distance decimals.
    EXPECT_EQ(GeoForm->dx->Caption.Get(), Fixed(-StrToFloat(numpy[0][4]), 3));
    EXPECT_EQ(GeoForm->scale->Caption.Get(), Fixed(-StrToFloat(numpy[0][0]), 3));
}

// Noise on the observations shows in the residuals: north, east and up agree with the Cartesian residual.
TEST_F(HelmertTab, EllipsoidalResidualsCarryTheCartesianOnes)
{
    // One point 3 cm off along its own vertical: the fit spreads it, the ellipsoidal residuals show up mostly
    // in height, and their length equals the Cartesian residual's.
    const long double lat = 39.5L * 3.14159265358979323846L / 180, lon = 27.2L * 3.14159265358979323846L / 180;
    const long double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    for (int k = 0; k < 3; ++k)
        GeoForm->helmStrGrd->Cells[1 + k][1] = FullText(StrToFloat(Points[0][1 + k]) + 0.03L * up[k]);
    FormUnits->UDist->Text = "6";
    GeoForm->SpeedButton23->Click();
    ASSERT_EQ(Reports.size(), 1u);
    const std::vector<String>& report = Reports[0];
    const auto cartesian = std::find(report.begin(), report.end(), "RESIDUALS OF WGS-84 CARTESIAN COORDINATES");
    const auto ellipsoidal = std::find(report.begin(), report.end(), "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)");
    ASSERT_NE(cartesian, report.end());
    ASSERT_NE(ellipsoidal, report.end());
    for (size_t i = 0; i < Points.size(); ++i) {
        const auto c = Triple(*(cartesian + 1 + long(i)));
        const auto e = Triple(*(ellipsoidal + 1 + long(i)));
        const long double lengthC = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        const long double lengthE = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        EXPECT_NEAR(lengthE, lengthC, 2e-6) << i;
    }
    const auto [dN, dE, dh] = Triple(*(ellipsoidal + 1));
    EXPECT_LT(dh, -0.01);
    EXPECT_GT(std::fabs(dh), 5 * std::fabs(dN));
}

TEST_F(HelmertTab, FailedEstimateDisablesTheTakeOver)
{
    GeoForm->SpeedButton23->Click();
    ASSERT_TRUE(GeoForm->BitBtnHelmert->Enabled);
    const String rx = GeoForm->rx->Caption;

    struct Case {
        const char* name;
        std::function<void()> spoil;
        String message;
    };
    const String badData =
        "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.";
    const Case cases[] = {
        {"not a number", [] { GeoForm->helmStrGrd->Cells[5][2] = "4.5e"; }, "Row 2, Yloc \"4.5e\" is not a number."},
        {"decimal comma", [] { GeoForm->helmStrGrd->Cells[1][3] = "4208830,5"; },
         "Row 3, Xwgs \"4208830,5\" looks like a number written with a decimal comma: write the decimals with '.'."},
        {"coincident points",
         [this] {
             for (int row = 1; row <= int(Points.size()); ++row)
                 for (int col = 1; col < 7; ++col)
                     GeoForm->helmStrGrd->Cells[col][row] = Points[0][size_t(col)];
         },
         ControlPointGeometryMessage},
        // The decimals are the user's to mend, said as every typed number is, not as bad data.
        {"digits", [] { FormUnits->UDist->Text = "x"; },
         "Units: Distance \"x\" is not a number.\nMend it in the Units window (Settings > Output Presicion...)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(GeoForm->helmStrGrd, Points);
        FormUnits->UDist->Text = "3";
        GeoForm->BitBtnHelmert->Enabled = true;
        c.spoil();
        GeoForm->SpeedButton23->Click();
        EXPECT_EQ(Messages().back(), c.message);
        EXPECT_FALSE(GeoForm->BitBtnHelmert->Enabled);
        EXPECT_EQ(GeoForm->rx->Caption.Get(), rx);
    }
    Fill(GeoForm->helmStrGrd, {Points[0], Points[1]});
    GeoForm->SpeedButton23->Click();
    EXPECT_EQ(Messages().back(), "Warning: There is no solution; \nThe minimum control points required are 3.");
}

// The new-datum window as the user works it: BitBtnHelmert shows it, the script plays the user.
class NewDatumWindow : public HelmertTab {
protected:
    void SetUp() override
    {
        HelmertTab::SetUp();
        GeoForm->ChkBoxHlm->Checked = false;
        GeoForm->SpeedButton23->Click();
        ASSERT_TRUE(GeoForm->BitBtnHelmert->Enabled);
        FillDatum({fd->TargetDatumName, fd->WGSa, fd->WGSf_1, fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx,
                   fd->WGSdy, fd->WGSdz},
                  {"WGS84", "6378137", "298.257223563", "0", "0", "0", "0", "0", "0", "0"});
        FillDatum({fd->SourceDatumName, fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx,
                   fd->LOCdy, fd->LOCdz},
                  {"OLD LOCAL", "6378388", "297", "1", "2", "3", "4", "5", "6", "7"});
    }

    static void FillDatum(const std::array<TEdit*, 10>& edits, const std::array<const char*, 10>& texts)
    {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->Text = texts[i];
    }

    // Shows the window and lets `work` play the user on it; returns what the window's messages said.
    void Work(const std::function<void(TFormEnterData*)>& work)
    {
        Shown = false;
        Answer = [this, work](const TDialogRequest& request) -> TDialogAnswer {
            if (auto* window = dynamic_cast<TFormEnterData*>(request.Form)) {
                EXPECT_EQ(window, FormEnterData);
                Shown = true;
                work(window);
                return {window->ModalResult == mrNone ? mrCancel : window->ModalResult.Get()};
            }
            return Answerer::CancelAnswer(request);
        };
        GeoForm->BitBtnHelmert->Click();
        EXPECT_TRUE(Shown);
        EXPECT_EQ(FormEnterData, nullptr);
        Answer = nullptr;
    }

    bool Shown = false;
};

TEST_F(NewDatumWindow, MessagesKeepTheWindowOpenAndWriteNothing)
{
    Work([](TFormEnterData* window) {
        EXPECT_EQ(window->RBA->Caption.Get(), "Overwrite A: WGS84");
        EXPECT_EQ(window->RBB->Caption.Get(), "Overwrite B: OLD LOCAL");
        EXPECT_EQ(window->NOD->Text.Get(), "UNKNOWN DATUM NAME");

        window->BitBtn1->Click();
        EXPECT_EQ(Messages().back(), "Error: No address was identified to overwrite.");
        EXPECT_EQ(window->ModalResult, mrNone);

        window->RBA->Checked = true;
        window->RBAEnter(window->RBA);
        EXPECT_EQ(window->SMA->Text.Get(), "6378137");
        EXPECT_EQ(window->IFL->Text.Get(), "298.257223563");
        window->BitBtn1->Click();
        EXPECT_EQ(Messages().back(), "Error: Invalid datum name.");

        // A typed name with the ellipsoid as it came: the question, and No keeps everything.
        window->NOD->Text = "NEW DATUM";
        window->NOD->Modified = true;
        Answerer::QueueAnswer({mrNo});
        window->BitBtn1->Click();
        const TDialogRequest& question = Answerer::Requests().back();
        EXPECT_EQ(question.Text, "The values in the 'Ellipsoid Definition' are also correct. Are you sure?");
        EXPECT_EQ(question.Buttons, mbYesNo);
        EXPECT_EQ(question.Type, mtWarning);

        window->RBB->Checked = true;
        window->RBBEnter(window->RBB);
        EXPECT_EQ(window->SMA->Text.Get(), "6378388");
        Answerer::QueueAnswer({mrCancel});
        window->BitBtn1->Click();
        EXPECT_EQ(Answerer::Requests().back().Text,
                  "Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?");
        EXPECT_EQ(Answerer::Requests().back().Buttons, mbYesNoCancel);
        EXPECT_EQ(window->ModalResult, mrNone);

        // A typed ellipsoid is read as every typed number, and held to the ranges of a datum file: no text that
        // is none, nor a value a conversion would refuse, reaches the datum.
        const String comma = "looks like a number written with a decimal comma: write the decimals with '.'.";
        const String axisRange = "is out of range: a semi-major axis lies between 6,000,000 and 7,000,000 m.";
        const String flatteningRange =
            "is out of range: an inverse flattening lies between 250 and 350, or is 0 for a sphere.";
        const struct {
            TEdit* Edit;
            const char* Caption;
            const char* Text;
            String Reason;
        } refused[] = {
            {window->SMA, "Semi major axis", "6378388,5", comma},
            {window->SMA, "Semi major axis", "1e999", "is not a number."},
            {window->SMA, "Semi major axis", "297 m", "is not a number."},
            {window->SMA, "Semi major axis", "637838.8", axisRange},
            {window->SMA, "Semi major axis", "-6378388", axisRange},
            {window->IFL, "Inverse flattening", "297,5", comma},
            {window->IFL, "Inverse flattening", "nan", "is not a number."},
            {window->IFL, "Inverse flattening", "0.00336", flatteningRange},
            {window->IFL, "Inverse flattening", "6378388", flatteningRange},
        };
        for (const auto& [edit, caption, text, reason] : refused) {
            window->SMA->Text = "6378388";
            window->IFL->Text = "297";
            edit->Text = text;
            window->SMA->Modified = true;
            window->IFL->Modified = true;
            window->BitBtn1->Click();
            EXPECT_EQ(Messages().back(), String("Error: ") + caption + " \"" + text + "\" " + reason);
            EXPECT_EQ(window->ModalResult, mrNone);
        }

        // An estimate no datum holds (a rotation beyond 60 arc-seconds from a poor fit) is refused with it.
        const std::array<String, 7> estimate = GeoForm->HelmertDatumParameters;
        GeoForm->HelmertDatumParameters[2] = "75.25";
        window->SMA->Text = "6378388";
        window->IFL->Text = "297";
        window->SMA->Modified = true;
        window->IFL->Modified = true;
        window->BitBtn1->Click();
        EXPECT_EQ(Messages().back(), "Error: the estimated Y Rotation \"75.25\" is out of range: a rotation lies "
                                     "within ±60 arc-seconds.");
        EXPECT_EQ(window->ModalResult, mrNone);
        GeoForm->HelmertDatumParameters = estimate;
    });
    EXPECT_EQ(fd->TargetDatumName->Text.Get(), "WGS84");
    EXPECT_EQ(fd->SourceDatumName->Text.Get(), "OLD LOCAL");
    EXPECT_EQ(fd->LOCm->Text.Get(), "1");
}

// The datum taken over carries the local points onto their WGS-84 points through the 3-D tab.
TEST_F(NewDatumWindow, TakenOverDatumBringsTheLocalPointsOntoWgs84)
{
    Work([](TFormEnterData* window) {
        window->RBB->Checked = true;
        window->RBBEnter(window->RBB);
        window->NOD->Text = "LOCAL FIT";
        window->NOD->Modified = true;
        window->SMA->Text = "6378137";
        window->SMA->Modified = true;
        window->IFL->Text = "298.257222101";
        window->IFL->Modified = true;
        window->BitBtn1->Click(); // no question: every edit was typed
    });
    EXPECT_EQ(fd->SourceDatumName->Text.Get(), "LOCAL FIT");
    EXPECT_TRUE(fd->SourceDatumName->Modified);
    EXPECT_EQ(fd->LOCf_1->Text.Get(), "298.257222101");
    const std::array<TEdit*, 7> edits = {fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx, fd->LOCdy, fd->LOCdz};
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i]->Text.Get(), GeoForm->HelmertDatumParameters[i]);
        EXPECT_NEAR(StrToFloat(edits[i]->Text), StrToFloat(Parameters[i]), 1e-4) << i;
    }
    EXPECT_EQ(fd->TargetDatumName->Text.Get(), "WGS84");
    EXPECT_EQ(fd->WGSdx->Text.Get(), "0");

    for (const std::vector<String>& point : Points) {
        SCOPED_TRACE(point[0]);
        GeoForm->Datum7->Text = "LOCAL FIT";
        GeoForm->Datum8->Text = "WGS84";
        GeoForm->ecefx2->Text = point[4];
        GeoForm->ecefy2->Text = point[5];
        GeoForm->ecefz2->Text = point[6];
        GeoForm->SpeedButton13->Click();
        ASSERT_TRUE(Messages().empty()) << Messages().back();
        EXPECT_NEAR(StrToFloat(GeoForm->ecefx3->Text), StrToFloat(point[1]), 0.001);
        EXPECT_NEAR(StrToFloat(GeoForm->ecefy3->Text), StrToFloat(point[2]), 0.001);
        EXPECT_NEAR(StrToFloat(GeoForm->ecefz3->Text), StrToFloat(point[3]), 0.001);
    }
}

} // namespace

} // namespace transform_test
