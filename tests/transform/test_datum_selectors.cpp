// The datum selectors, the angle toggles and the copy and paste buttons of the conversion tabs.
#include <cstdio>
#include <memory>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/Themes.h"
#include "tests/transform/ConversionTesting.h"

namespace conversion_test {

namespace {

using SelectorControls = ConversionTabs;

// Each selector starts on the placeholder in red. Clicks then alternate the two datum names, WGS84
// in aqua and LOCAL in lime.
TEST_F(SelectorControls, ClicksAlternateTheDatumNamesInTheirColours)
{
    int number = 0;
    for (TEdit* selector : GeoForm->DatumSelectors()) {
        SCOPED_TRACE("Datum" + std::to_string(++number));
        ASSERT_EQ(selector->Text.Get(), DatumSelectorPlaceholder);
        ASSERT_EQ(selector->Color.Get(), clRed);
        const std::pair<const char*, TColor> expected[] = {{"WGS84", clAqua}, {"LOCAL", clLime}, {"WGS84", clAqua}};
        for (const auto& [name, color] : expected) {
            selector->Click();
            EXPECT_EQ(selector->Text.Get(), name);
            EXPECT_EQ(selector->Color.Get(), color);
        }
    }
}

TEST_F(SelectorControls, DatumsOfOneNameKeepShowingItInDatumAsColour)
{
    // Source and target now share the name WGS84, so a click has no other name to switch to and
    // the selector stays on WGS84 in aqua.
    fd->SourceDatumName->Text = "WGS84";
    for (int click = 0; click < 3; ++click) {
        GeoForm->Datum5->Click();
        EXPECT_EQ(GeoForm->Datum5->Text.Get(), "WGS84");
        EXPECT_EQ(GeoForm->Datum5->Color.Get(), clAqua);
    }
}

TEST_F(SelectorControls, AngleTogglesCycleDegreesMinutesSecondsKeepingTheSign)
{
    struct Case {
        const char* what;
        TBitBtn* button;
        TEdit* latitude;
        TEdit* longitude;
        Row start;
        std::vector<Row> cycle;
    };
    // The toggle cycles decimal degrees, then degrees and minutes (six decimals), then degrees,
    // minutes and seconds. 46 25 30.255 gives 46 + 25/60 + 30.255/3600 = 46.42507083, or 25.504250
    // minutes. Returning to the typed form shows the typed text rather than a recomputed one.
    // Empty or non-numeric texts are left as they are.
    const std::vector<Case> cases{
        {"DMS defaults", GeoForm->BitBtn1, GeoForm->North, GeoForm->East, {"46  25  30.255", "-30  44  55.876"},
         // Each form from the typed angle; back in the typed form, the typed text.
         {{"46.42507083", "-30.74885444"},
          {"46  25.504250", "-30  44.931267"},
          {"46  25  30.255", "-30  44  55.876"},
          {"46.42507083", "-30.74885444"}}},
        {"negative zero degrees", GeoForm->BitBtn5, GeoForm->North1, GeoForm->East1, {"-0.5", "10"},
         {{"-0  30.000000", "10  0.000000"}, {"-0  30  0.0000", "10  0  0.0000"}, {"-0.5", "10"}}},
        {"empty longitude", GeoForm->BitBtn8, GeoForm->North2, GeoForm->East2, {"12.5", ""},
         {{"12  30.000000", ""}}},
        {"nothing to toggle", GeoForm->BitBtn9, GeoForm->North3, GeoForm->East3, {"", "abc"}, {{"", "abc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Texts are set directly, as typing would set them, before the first click.
        c.latitude->Text = c.start[0];
        c.longitude->Text = c.start[1];
        for (const Row& expected : c.cycle) {
            c.button->Click();
            EXPECT_EQ((Row{c.latitude->Text, c.longitude->Text}), expected);
        }
    }
}

TEST_F(SelectorControls, CopyAndPasteCarryAPointBetweenPanelsAsTyped)
{
    struct Panel {
        const char* name;
        TSpeedButton* copy;
        TSpeedButton* paste;
        std::vector<TEdit*> edits;
    };
    // Each panel's copy and paste pair, with the edits they carry. The clipboard is fc's Edit1 to
    // Edit3.
    const std::vector<Panel> panels{
        {"EcefPanel1", GeoForm->SpeedButton38, GeoForm->SpeedButton37, {GeoForm->North, GeoForm->East, GeoForm->Height}},
        {"EcefPanel2", GeoForm->SpeedButton40, GeoForm->SpeedButton39, {GeoForm->ECEFX, GeoForm->ECEFY, GeoForm->ECEFZ}},
        {"DatumPanel1", GeoForm->SpeedButton42, GeoForm->SpeedButton41,
         {GeoForm->North1, GeoForm->East1, GeoForm->Height1}},
        {"DatumPanel2", GeoForm->SpeedButton44, GeoForm->SpeedButton43,
         {GeoForm->North2, GeoForm->East2, GeoForm->Height2}},
        {"TMPanel1", GeoForm->SpeedButton24, GeoForm->SpeedButton25,
         {GeoForm->North3, GeoForm->East3, GeoForm->Height3}},
        {"XYZPanel1", GeoForm->SpeedButton46, GeoForm->SpeedButton45,
         {GeoForm->ecefx2, GeoForm->ecefy2, GeoForm->ecefz2}},
        {"XYZPanel2", GeoForm->SpeedButton48, GeoForm->SpeedButton47,
         {GeoForm->ecefx3, GeoForm->ecefy3, GeoForm->ecefz3}},
    };
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel& from = panels[i];
        // The modulo wraps the last panel's paste target back to the first panel, so every panel
        // both copies and pastes.
        const Panel& to = panels[(i + 1) % panels.size()];
        SCOPED_TRACE(from.name);
        // A text unique to each panel, together with the spaced angle and "-0", shows that paste
        // moves texts unchanged and from the right panel.
        SetPoint(from.edits, {"46  25  30.255", String(from.name) + " text", "-0"});
        from.copy->Click();
        EXPECT_EQ((Row{fc->Edit1->Text, fc->Edit2->Text, fc->Edit3->Text}), PointOf(from.edits));
        SetPoint(to.edits, {"a", "b", "c"});
        to.paste->Click();
        EXPECT_EQ(PointOf(to.edits), PointOf(from.edits));
    }
}

TEST_F(SelectorControls, ProjectedPointCopiesABlankThirdValueAndPastesTwo)
{
    SetPoint({GeoForm->Easting, GeoForm->Northing}, {"596450.153", "3319206.223"});
    // The projected panel has two edits, so copying from it writes a single space into the third
    // clipboard edit.
    GeoForm->SpeedButton36->Click();
    EXPECT_EQ(fc->Edit3->Text.Get(), " ");
    SetPoint({GeoForm->North1, GeoForm->East1, GeoForm->Height1}, {"1", "2", "3"});
    // Copying the projected point again overwrites the clipboard, so the paste into DatumPanel1
    // replaces all three values, the space included.
    GeoForm->SpeedButton36->Click();
    GeoForm->SpeedButton41->Click();
    EXPECT_EQ(PointOf({GeoForm->North1, GeoForm->East1, GeoForm->Height1}), (Row{"596450.153", "3319206.223", " "}));

    fc->Edit1->Text = "1";
    fc->Edit2->Text = "2";
    fc->Edit3->Text = "anything";
    // Pasting into the projected panel takes only the first two values and ignores the third.
    GeoForm->SpeedButton35->Click();
    EXPECT_EQ(PointOf({GeoForm->Easting, GeoForm->Northing}), (Row{"1", "2"}));
}

TEST_F(SelectorControls, PasteWithAnEmptyClipboardValueChangesNothing)
{
    for (int empty = 0; empty < 3; ++empty) {
        SCOPED_TRACE(empty);
        const std::array<TEdit*, 3> clipboard{fc->Edit1, fc->Edit2, fc->Edit3};
        for (int i = 0; i < 3; ++i)
            clipboard[static_cast<std::size_t>(i)]->Text = i == empty ? "" : "9";
        SetPoint({GeoForm->ecefx2, GeoForm->ecefy2, GeoForm->ecefz2}, {"1", "2", "3"});
        GeoForm->SpeedButton45->Click();
        EXPECT_EQ(PointOf({GeoForm->ecefx2, GeoForm->ecefy2, GeoForm->ecefz2}), (Row{"1", "2", "3"}));
    }
}

// The angle toggle's letters and the conversion arrows, as the window shows them, read on their faces in every
// style: the style draws the face, the glyph the letters or the arrow.
TEST_F(SelectorControls, AngleToggleLettersAndConversionArrowsReadInEveryStyle)
{
    const struct {
        const char* name;
        TControl* button;
    } buttons[] = {{"DMS", GeoForm->BitBtn1},
                   {"point arrow right", GeoForm->SpeedButton1},
                   {"point arrow left", GeoForm->SpeedButton2},
                   {"grid arrows right", GeoForm->SpeedButton3},
                   {"grid arrows left", GeoForm->SpeedButton4}};
    const std::vector<String> styles = TStyleManager::StyleNames();
    // A fixed count of 36 styles makes the test fail when a style is added or removed.
    ASSERT_EQ(styles.size(), 36u);
    std::string unreadable;
    for (const String& style : styles) {
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        Application->ProcessMessages();
        const std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
        for (const auto& [name, button] : buttons) {
            // The form's image holds its menu bar above the client area.
            const TPoint corner = button->ClientToScreen(TPoint(0, 0));
            const TPoint client = GeoForm->ClientToScreen(TPoint(0, 0));
            // Button origin relative to the client origin, moved down by the image rows above the
            // client area (image height minus client height).
            const TPoint at(corner.X - client.X, corner.Y - client.Y + image->Height - GeoForm->ClientHeight);
            // The face colour is sampled 4 pixels in from the left edge at mid-height, taken as
            // the button's background.
            const TColor face = image->Canvas->Pixels[at.X + 4][at.Y + button->Height / 2];
            TColor marks = face;
            // Scans the inside of the button, inset 4 rows and 6 columns, for the pixel that
            // contrasts most with the face. If every pixel matches the face, marks stays equal to
            // it.
            for (int y = 4; y < button->Height - 4; ++y)
                for (int x = 6; x < button->Width - 6; ++x)
                    if (const TColor c = image->Canvas->Pixels[at.X + x][at.Y + y];
                        ContrastRatio(c, face) > ContrastRatio(marks, face))
                        marks = c;
            const double ratio = ContrastRatio(marks, face);
            if (ratio >= ReadableContrast)
                continue;
            char line[200];
            // Records style, button, both colours in hex and the ratio, so a single run lists
            // every pair that fails instead of stopping at the first.
            std::snprintf(line, sizeof line, "%s, %s: %06X on %06X, %.2f:1; ", style.c_str(), name, unsigned(marks),
                          unsigned(face), ratio);
            unreadable += line;
        }
    }
    // Puts back the first style so later tests run under a known look.
    TStyleManager::TrySetStyle(styles.front());
    EXPECT_EQ(unreadable, "");
}

} // namespace

} // namespace conversion_test
