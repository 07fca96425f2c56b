// The projection choice boxes, and the grid, label and screenshot controls as the map and the timers see them.
#include <climits>

#include "platform/vcl/IniFiles.h"
#include "tests/survey/SettingsWindowTesting.h"

namespace {

using survey_test::SettingsWindowTest;

class SettingsDisplay : public SettingsWindowTest {};

TEST_F(SettingsDisplay, ProjectionBoxesAnswerEachOther)
{
    TFGPS& w = Create();
    EXPECT_TRUE(w.cbUseTMProjection->Checked);
    EXPECT_FALSE(w.cbUseLCCProjection->Checked);
    w.cbUseTMProjection->Checked = false;
    EXPECT_TRUE(w.cbUseLCCProjection->Checked);
    w.cbUseLCCProjection->Checked = false;
    EXPECT_TRUE(w.cbUseTMProjection->Checked);
    w.cbUseLCCProjection->Checked = true;
    EXPECT_FALSE(w.cbUseTMProjection->Checked);

    w.cLambert1->Checked = true;
    EXPECT_FALSE(w.eLCCSP1->Enabled);
    EXPECT_FALSE(w.eLCCSP2->Enabled);
    EXPECT_TRUE(w.eLCCCP->Enabled);
    w.cLambert1->Checked = false;
    EXPECT_TRUE(w.eLCCSP1->Enabled);
    EXPECT_TRUE(w.eLCCSP2->Enabled);
}

TEST_F(SettingsDisplay, GridControlsActOnTheMapAtOnce)
{
    TFGPS& w = Create();
    w.edGridSpacingX->Text = "250";
    w.edGridSpacingY->Text = "many";
    w.cbAutoGrid->Checked = true;
    EXPECT_EQ(Map->GridSpacingX, 0);
    EXPECT_EQ(Map->GridSpacingY, 0);
    EXPECT_FALSE(w.edGridSpacingX->Enabled);
    EXPECT_FALSE(w.edGridSpacingY->Enabled);
    EXPECT_TRUE(GridSettings.AutoScale);
    w.cbAutoGrid->Checked = false;
    EXPECT_EQ(Map->GridSpacingX, 250);
    EXPECT_EQ(Map->GridSpacingY, 100);
    EXPECT_TRUE(w.edGridSpacingX->Enabled);
    EXPECT_FALSE(GridSettings.AutoScale);
    EXPECT_EQ(GridSettings.SpacingX, 100);  // the spacings of GridSettings wait for the next save

    ChooseColor(w.cbGridColor, clRed);
    EXPECT_EQ(Map->GridColor, clRed);
    EXPECT_EQ(GridSettings.Color, clRed);
    w.cbGridVisible->Checked = false;
    EXPECT_FALSE(Map->GridVisible);
    EXPECT_FALSE(GridSettings.Visible);
    w.cbGridVisible->Checked = true;
    EXPECT_TRUE(Map->GridVisible);

    // Without a map the boxes still keep their globals where they own them.
    FGPSLinks.fcad = nullptr;
    w.cbAutoGrid->Checked = true;
    EXPECT_TRUE(GridSettings.AutoScale);
    EXPECT_EQ(Map->GridSpacingX, 250);
}

// A spacing that is no number is refused when its edit is left, or when the settings are saved before: said with
// the edit's caption, and the number it held before stays in the edit, on the map, in use and in the file. So
// does a stored spacing that is no number, at the next start.
TEST_F(SettingsDisplay, SpacingThatIsNoNumberIsRefusedWithItsCaption)
{
    TFGPS& w = Create();
    const struct {
        TLabeledEdit* Edit;
        const char* Caption;
        const char* Key;
        const char* Before;
    } edits[] = {
        {w.edGridSpacingX, "Grid Spacing X", "GridSpacingX", "250"},
        {w.edGridSpacingY, "Grid Spacing Y", "GridSpacingY", "75.5"},
        {w.edDepthLabelSpacing, "Label Spacing (m)", "LabelSpacing", "4"},
    };
    for (const auto& e : edits) {
        e.Edit->Text = e.Before;
        e.Edit->OnExit(e.Edit);
    }
    for (const auto& e : edits) {
        for (const char* text : {"wide", "", "1e999", "12 m"}) {
            SCOPED_TRACE(std::string(e.Caption) + " '" + text + "'");
            const size_t said = Answerer::Requests().size();
            e.Edit->Text = text;
            e.Edit->OnExit(e.Edit);
            ASSERT_EQ(Answerer::Requests().size(), said + 1);
            EXPECT_EQ(Answerer::Requests().back().Text,
                      String(e.Caption) + " \"" + text + "\" is not a number; it stays " + e.Before + ".");
            EXPECT_EQ(e.Edit->Text.Get(), e.Before);
        }
    }

    // Typed and saved without leaving the edits: refused by the save, which saves the numbers before.
    for (const auto& e : edits)
        e.Edit->Text = "wide";
    const size_t said = Answerer::Requests().size();
    w.LockStateCheck1->Checked = true;
    EXPECT_EQ(Answerer::Requests().size(), said + 3);
    EXPECT_EQ(GridSettings.SpacingX, 250);
    EXPECT_EQ(GridSettings.SpacingY, 75.5);
    EXPECT_EQ(DepthLabelSettings.Spacing, 4);
    EXPECT_EQ(Map->GridSpacingY, 75.5);
    {
        TIniFile ini(VelmoraIniFileName());
        EXPECT_EQ(ini.ReadString("GRID_SETTINGS", "GridSpacingY", ""), "75.5");
        EXPECT_EQ(ini.ReadString("DEPTH_LABEL_SETTINGS", "LabelSpacing", ""), "4");
        ini.WriteString("GRID_SETTINGS", "GridSpacingX", "wide");
        ini.WriteString("DEPTH_LABEL_SETTINGS", "LabelSpacing", "narrow");
    }
    TFGPS& next = Create();
    EXPECT_EQ(next.edGridSpacingX->Text.Get(), "100");
    EXPECT_EQ(next.edGridSpacingY->Text.Get(), "75.5");
    EXPECT_EQ(next.edDepthLabelSpacing->Text.Get(), "10");
    EXPECT_EQ(GridSettings.SpacingX, 100);
    EXPECT_EQ(DepthLabelSettings.Spacing, 10);
}

TEST_F(SettingsDisplay, ScreenshotIntervalSetsTheTimer)
{
    const struct {
        const char* Text;
        int Interval;
        bool Enabled;
    } cases[] = {
        {"30", 30000, true},  {"0", 0, false},      {"-5", -5000, false},
        {"now", 60000, true}, {"99999999", INT_MAX / 1000 * 1000, true},
    };
    TFGPS& w = Create();
    for (const auto& c : cases) {
        w.eScreenshotInterval->Text = c.Text;
        EXPECT_EQ(Screenshot->Interval, c.Interval) << c.Text;
        EXPECT_EQ(Screenshot->Enabled, c.Enabled) << c.Text;
    }
    // The event-label size does not touch the timer.
    Screenshot->Interval = 1234;
    w.edEventLabelFontSize->Text = "18";
    EXPECT_EQ(Screenshot->Interval, 1234);
}

TEST_F(SettingsDisplay, LabelControls)
{
    TFGPS& w = Create();
    w.edEventLabelFontSize->Text = "18";
    EXPECT_EQ(EventLabelFontSize, 18);
    w.edEventLabelFontSize->Text = "big";
    EXPECT_EQ(EventLabelFontSize, 24);
    w.eScreenshotInterval->Text = "45";  // bound to the same handler: the label size is read again
    EXPECT_EQ(EventLabelFontSize, 24);
    ChooseColor(w.cbEventLabelColor, clBlue);
    EXPECT_EQ(EventLabelColor, clBlue);

    w.cbShowDepthLabels->Checked = false;
    EXPECT_FALSE(DepthLabelSettings.Show);
    // A new depth-label font size waits for "SAVE && LOCK SETTINGS".
    w.edDepthLabelFontSize->Text = "20";
    EXPECT_EQ(DepthLabelSettings.FontSize, 12);
    w.LockStateCheck1->Checked = true;
    EXPECT_EQ(DepthLabelSettings.FontSize, 20);
    EXPECT_EQ(DepthLabelSettings.FontName, "Arial");
}

}  // namespace
