// The navigation settings window and the vessel geometry window: what they store, what they read back, and
// the texts they put in place of empty ones.
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

#include "canvas/QuarexCanvas.h"

namespace {

using survey_test::SaveWindowShot;

// Adds nothing to VelmoraTest, so each test calls Start() itself. This lets a test write the
// settings file before the program reads it, as the places test does.
class NavigationSettings : public survey_test::VelmoraTest {};

TEST_F(NavigationSettings, FirstStartShowsTheDesignedColours)
{
    Start();
    struct Case {
        TColorBox* Box;
        TColor Colour;
    };
    // Each colour box is paired with its first-start colour. Selected is cast to TColor so
    // EXPECT_EQ compares like types.
    const Case cases[] = {{Navset->VesselColor, clNavy}, {Navset->fcadColor, clWhite},
                          {Navset->ColorTracklines1, clGreen}, {Navset->ColorTracklines0, clYellow},
                          {Navset->GridColor, clSilver}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<TColor>(c.Box->Selected), c.Colour);
    // The other keys keep their read defaults.
    EXPECT_EQ(Navset->VesselWidth->Text, "3");
    EXPECT_EQ(Navset->TrackWidth->Text, "3");
    EXPECT_EQ(Navset->TrackDistance->Text, "20");
    EXPECT_TRUE(Navset->cLineOrDot->Checked);
    EXPECT_EQ(Navset->edDepthAlert1->Text, "1");
    SaveWindowShot(Navset, "navset");
}

TEST_F(NavigationSettings, EmptiedTextsAreReplacedAtOnce)
{
    Start();
    struct Case {
        TEdit* Edit;
        const char* Replacement;
    };
    // Each replacement is specific to its field: an emptied TrackDistance becomes "1" and an
    // emptied depth alert "0". The check runs right after the assignment, with no focus change or
    // close in between.
    const Case cases[] = {{Navset->TrackDistance, "1"}, {Navset->edDepthAlert1, "0"}, {Navset->VesselWidth, "2"},
                          {Navset->TrackWidth, "2"}};
    for (const Case& c : cases) {
        c.Edit->Text = "";
        EXPECT_EQ(c.Edit->Text, c.Replacement);
    }
}

TEST_F(NavigationSettings, BackgroundReachesTheCanvasBeforeClosing)
{
    Start();
    Navset->fcadColor->Selected = clTeal;
    // OnChange is called directly so the handler runs as a user's pick would. The canvas must take
    // teal while nothing is written to NAVIGATION_SETTINGS.
    Navset->fcadColor->OnChange(Navset->fcadColor);
    EXPECT_EQ(FNav->fcad->BackColor, clTeal);
    EXPECT_FALSE(Ini().SectionExists("NAVIGATION_SETTINGS"));
}

// At the close, the windows that were on the screen in this run write their places; one never shown keeps
// the place an earlier run gave it, and one without a place gets none (not the top left of the screen).
TEST_F(NavigationSettings, OnlyWindowsShownInTheRunWriteTheirPlaces)
{
    {
        // The inner scope ends the TIniFile before Start reads the file. This plants a place for
        // fRunline1, a window that is never shown in this run.
        TIniFile ini(VelmoraIniFileName());
        ini.WriteInteger("fRunline1", "Left", 300);
        ini.WriteInteger("fRunline1", "Top", 200);
    }
    Start();
    ASSERT_TRUE(Offsets->Visible);
    ASSERT_FALSE(fSVP->Visible);
    // Moving Offsets by 5 makes the Left value read back after the close one set in this run.
    Offsets->Left = Offsets->Left + 5;
    const int offsetsLeft = Offsets->Left;
    CloseMainWindow();
    EXPECT_EQ(Ini().ReadInteger("Offsets", "Left", -1), offsetsLeft);
    EXPECT_TRUE(Ini().ValueExists("FNav", "Left"));
    for (const char* section : {"fSVP", "fRealtime", "fCanvas"}) {
        EXPECT_FALSE(Ini().ValueExists(section, "Left")) << section;
        EXPECT_FALSE(Ini().ValueExists(section, "Top")) << section;
    }
    EXPECT_EQ(Ini().ReadInteger("fRunline1", "Left", -1), 300);
    EXPECT_EQ(Ini().ReadInteger("fRunline1", "Top", -1), 200);
}

TEST_F(NavigationSettings, CloseWritesTheTenKeysHideOnlyThePlacement)
{
    Start();
    // Hide writes only the window's place. Show reloads the stored values and drops the unsaved
    // edits; Close writes all ten keys.
    Navset->TrackDistance->Text = "35";
    Navset->VesselColor->Selected = clMaroon;
    Navset->Hide();
    EXPECT_FALSE(Ini().SectionExists("NAVIGATION_SETTINGS"));
    EXPECT_TRUE(Ini().ValueExists("Navset", "Left"));

    Navset->Show();  // reloads what is stored: the change is gone
    EXPECT_EQ(Navset->TrackDistance->Text, "20");
    EXPECT_EQ(static_cast<TColor>(Navset->VesselColor->Selected), clNavy);

    Navset->TrackDistance->Text = "35";
    Navset->VesselColor->Selected = clMaroon;
    Navset->cLineOrDot->Checked = false;
    Navset->Close();
    auto stored = std::make_unique<TStringList>();
    Ini().ReadSection("NAVIGATION_SETTINGS", stored.get());
    // After Close the section must hold exactly ten keys, no more and no fewer.
    EXPECT_EQ(stored->Count(), 10);
    EXPECT_EQ(Ini().ReadString("NAVIGATION_SETTINGS", "TrackDistance", ""), "35");
    EXPECT_EQ(Ini().ReadString("NAVIGATION_SETTINGS", "VesselColor", ""), IntToStr(static_cast<int>(clMaroon)));
    EXPECT_EQ(Ini().ReadString("NAVIGATION_SETTINGS", "cLineOrDot", ""), "0");

    // An edit made after Close must be overwritten by the stored 35 when Show reloads.
    Navset->TrackDistance->Text = "99";
    Navset->Show();
    EXPECT_EQ(Navset->TrackDistance->Text, "35");
    EXPECT_EQ(static_cast<TColor>(Navset->VesselColor->Selected), clMaroon);
    EXPECT_FALSE(Navset->cLineOrDot->Checked);
}

TEST_F(NavigationSettings, VesselGeometryReadsNumbersAndDefaults)
{
    {
        // The values are written before Start reads them. The non-integer count "3.5" shows the
        // default 2, and the non-number arrow length "bow" shows 100. "2.50" is read as a number
        // and shown as 2.5.
        TIniFile ini = Ini();
        ini.WriteString("VESSEL_SHAPE", "Number of circles", "3.5");
        ini.WriteString("VESSEL_SHAPE", "Radious of first circle", "2.50");
        ini.WriteString("VESSEL_SHAPE", "Arrow length to bow", "bow");
    }
    Start();
    EXPECT_EQ(FShape->edAmount->Text, "2");
    EXPECT_EQ(FShape->edRadious->Text, "2.5");
    EXPECT_EQ(FShape->edBArrow->Text, "100");
    EXPECT_EQ(FShape->edInterval->Text, "10");
    EXPECT_EQ(FShape->edLArrow->Text, "0");  // a missing side length
    // bDefault only fills the missing side length with 10 and writes nothing to the file.
    FShape->bDefault->Click();
    EXPECT_EQ(FShape->edLArrow->Text, "10");
    EXPECT_FALSE(Ini().ValueExists("VESSEL_SHAPE", "Left right offset of arrow"));

    FShape->Show();
    FShape->edAmount->Text = "4";
    // BitBtn1 hides the window and writes the values, including the default offset of 10 that was
    // never stored before.
    FShape->BitBtn1->Click();
    EXPECT_FALSE(FShape->Visible);
    EXPECT_EQ(Ini().ReadString("VESSEL_SHAPE", "Number of circles", ""), "4");
    EXPECT_EQ(Ini().ReadString("VESSEL_SHAPE", "Left right offset of arrow", ""), "10");
    FShape->Show();
    SaveWindowShot(FShape, "shape");
}

}  // namespace
