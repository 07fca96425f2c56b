// The parameter-text builders and datum selectors on the edits of the datum and TM windows.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/vcl/IniFiles.h"
#include "tests/transform/TransformTesting.h"
#include "transform/ParameterBuilders.h"
#include "transform/ShownAngles.h"
#include "transform/UnitOutput.h"
#include "transform/ZentovaIni.h"
#include "transform/uDatumDef.h"
#include "transform/uTMParameters.h"

namespace transform_test {

namespace {

// Datum A's composed fields: the semi-major axis, the flattening as 1 over the typed inverse
// flattening (1 / 298.257223563 = 0.00335281066474748), then the seven parameters in the order the
// edits are filled below.
const String FieldsA = "6378137 0.00335281066474748 0 0 0 0 0 0 0";
const String FieldsB = "6378388 0.00336700336700337 1.2 -0.5 0.2 0.9 -87 -98 -121";

// The datum window with datum A "WGS84" and datum B "ED50X", and two selectors of a conversion tab.
class DatumBuilders : public ZentovaWindows {
protected:
    void SetUp() override
    {
        ZentovaWindows::SetUp();
        // Each list is the name followed by the seven parameters, the semi-major axis and the
        // inverse flattening; FieldsA and FieldsB are the texts these typed values must compose
        // to.
        FillDatum(fd->DatumFileEdits(DatumChoice::A),
                  {"WGS84", "0", "0", "0", "0", "0", "0", "0", "6378137", "298.257223563"});
        FillDatum(fd->DatumFileEdits(DatumChoice::B),
                  {"ED50X", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121", "6378388", "297"});
        // Both selectors start on whatever text a fresh selector holds; each test sets their texts
        // before composing.
        First = Selector();
        Second = Selector();
    }

    // The WGS edits belong to datum A and the LOC edits to datum B, whatever the selectors show;
    // the selectors alone decide which datum's nine fields come first in the text.
    String DatumPair()
    {
        return ComposeDatumPair(fd->TargetDatumName, fd->SourceDatumName, First, Second, fd->WGSa, fd->WGSf_1,
                                fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz,
                                fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx,
                                fd->LOCdy, fd->LOCdz);
    }
    // Only the semi-major axis and flattening of each datum, again in selector order: four
    // numbers.
    String EllipsoidPair()
    {
        return ComposeEllipsoidPair(fd->TargetDatumName, fd->SourceDatumName, First, Second, fd->WGSa, fd->WGSf_1,
                                    fd->LOCa, fd->LOCf_1);
    }

    TEdit* First = nullptr;
    TEdit* Second = nullptr;
};

// The selectors pick the order and may name one datum twice; the placeholder in either selector
// makes both builders return an empty text rather than a half pair.
TEST_F(DatumBuilders, ComposeFromTheEditsInSelectorOrder)
{
    struct Case {
        String first, second, datumPair, ellipsoidPair;
    };
    for (const Case& c : {
             Case{"WGS84", "ED50X", FieldsA + " " + FieldsB, "6378137 0.00335281066474748 6378388 0.00336700336700337"},
             Case{"ED50X", "WGS84", FieldsB + " " + FieldsA, "6378388 0.00336700336700337 6378137 0.00335281066474748"},
             Case{"ED50X", "ED50X", FieldsB + " " + FieldsB, "6378388 0.00336700336700337 6378388 0.00336700336700337"},
             Case{DatumSelectorPlaceholder, "ED50X", "", ""},
             Case{"WGS84", DatumSelectorPlaceholder, "", ""},
         }) {
        First->Text = c.first;
        Second->Text = c.second;
        // The two names are streamed so a failing case shows which selector pair produced it.
        EXPECT_EQ(DatumPair(), c.datumPair) << c.first << " / " << c.second;
        EXPECT_EQ(EllipsoidPair(), c.ellipsoidPair) << c.first << " / " << c.second;
    }
}

// The edits are read at the moment of the call: a changed parameter shows in the next text.
TEST_F(DatumBuilders, ReadTheEditsAtEachCall)
{
    First->Text = "WGS84";
    Second->Text = "ED50X";
    // LOCdz is datum B's last field, so the change shows as the last number of the text.
    fd->LOCdz->Text = "-121.5";
    EXPECT_EQ(DatumPair(), FieldsA + " 6378388 0.00336700336700337 1.2 -0.5 0.2 0.9 -87 -98 -121.5");
    // An empty inverse flattening cannot be converted; both builders let EConvertError out instead
    // of returning a text, and EllipsoidPair throws too because it reads the same edit.
    fd->LOCf_1->Text = "";
    EXPECT_THROW(DatumPair(), EConvertError);
    EXPECT_THROW(EllipsoidPair(), EConvertError);
}

TEST_F(DatumBuilders, SelectorClicksAlternateTheNamesAndTheirColours)
{
    // The reset puts the placeholder in red; the toggles below start from it.
    ResetDatumEdit(First);
    EXPECT_EQ(First->Text, DatumSelectorPlaceholder);
    EXPECT_EQ(First->Color, clRed);
    struct Step {
        String text;
        TColor color;
    };
    // From the placeholder the first toggle picks datum A's name, the next datum B's, then A
    // again; A's name is coloured aqua and B's lime.
    for (const Step& step : {Step{"WGS84", clAqua}, Step{"ED50X", clLime}, Step{"WGS84", clAqua}}) {
        const TColor before = First->Color;
        // Toggling changes only the text, so every caller has to colour the selector afterwards
        // with ColorDatumSelector.
        ToggleDatumName(First, fd->TargetDatumName, fd->SourceDatumName);
        EXPECT_EQ(First->Color, before) << "the toggle leaves the colour alone";
        ColorDatumSelector(First, fd->TargetDatumName, fd->SourceDatumName);
        EXPECT_EQ(First->Text, step.text);
        EXPECT_EQ(First->Color, step.color);
    }
    // A name the datum window no longer holds is shown in red.
    fd->TargetDatumName->Text = "OTHER";
    First->Text = "WGS84";
    ColorDatumSelector(First, fd->TargetDatumName, fd->SourceDatumName);
    EXPECT_EQ(First->Color, clRed);
}

TEST_F(ZentovaWindows, ToggleAngleFormatCyclesTheEditsAndFollowsUDeg)
{
    TEdit* latitude = Selector();
    TEdit* longitude = Selector();
    // Typed in DMS; the first toggle gives D: 46 + 25/60 + 30.255/3600 = 46.425070833, shown with
    // 8 decimals as 46.42507083.
    latitude->Text = "46  25  30.255";
    longitude->Text = "-30  44  55.876";
    // Each form is written from the typed angle, never from the form before (55.876" is 44.9312667'); back in
    // the form it was typed in, each edit shows its text as typed.
    const std::pair<const char*, const char*> cycle[] = {
        {"46.42507083", "-30.74885444"}, {"46  25.504250", "-30  44.931267"}, {"46  25  30.255", "-30  44  55.876"}};
    for (const auto& [lat, lon] : cycle) {
        // Each toggle moves D to DM to DMS; DM shows 6 decimals of minutes, 25 + 30.255/60 =
        // 25.504250.
        ToggleAngleFormat(latitude, longitude);
        EXPECT_EQ(latitude->Text.Get(), lat);
        EXPECT_EQ(longitude->Text.Get(), lon);
        EXPECT_EQ(latitude->Text.Get(), lat);
    }
    // With 3 decimal degrees the next toggle, out of DMS into D, shows 46.425.
    FormUnits->UDeg->Text = "3";
    ToggleAngleFormat(latitude, longitude);
    EXPECT_EQ(latitude->Text.Get(), "46.425");
    // A decimals text that is not an integer throws, and the latitude keeps its text, so nothing
    // is written before the decimals are read.
    FormUnits->UDeg->Text = "x";
    latitude->Text = "1 2 3";
    EXPECT_THROW(ToggleAngleFormat(latitude, longitude), EConvertError);
    EXPECT_EQ(latitude->Text.Get(), "1 2 3");

    // With no angle in either edit nothing is converted and the bad decimals text is never read,
    // so no exception.
    latitude->Text = "";
    longitude->Text = "";
    ToggleAngleFormat(latitude, longitude);
    EXPECT_EQ(latitude->Text.Get(), "");
}

TEST_F(ZentovaWindows, ToggleAngleFormatMovesBothEditsToOneForm)
{
    struct Case {
        String latitude, longitude;
        String nextLatitude, nextLongitude;
    };
    // Both edits move to one form chosen from both: if either is DMS, both go to D; if either is
    // DM, both go to DMS; otherwise both go to DM. A text that is no angle stays as typed and the
    // other edit still converts.
    for (const Case& c : {
             Case{"10  30  0", "20.5", "10.50000000", "20.5"},           // either in DMS: both to D
             Case{"10.5", "20  30", "10  30  0.0000", "20  30  0.0000"}, // either in DM: both to DMS
             Case{"", "20.25", "", "20  15.000000"},                     // no angle stays as it is
             Case{"north", "20  15", "north", "20  15  0.0000"},
             Case{"41 60 0", "29 0 36E", "41 60 0", "29.01000000"},
             Case{"91", "29", "91", "29  0.000000"},                     // beyond 90 degrees: no position
         }) {
        // New edits for each case, so no typed point from an earlier case lies behind the texts.
        TEdit* latitude = Selector();
        TEdit* longitude = Selector();
        latitude->Text = c.latitude;
        longitude->Text = c.longitude;
        ToggleAngleFormat(latitude, longitude);
        EXPECT_EQ(latitude->Text, c.nextLatitude) << c.latitude << " / " << c.longitude;
        EXPECT_EQ(longitude->Text.Get(), c.nextLongitude) << c.latitude << " / " << c.longitude;
    }
}

// The point of an edit is what was typed, whatever the toggles show: with 0 decimals of the seconds the DMS
// text is 15 m coarse, and the point behind it is not.
TEST_F(ZentovaWindows, ToggledEditsKeepTheTypedPoint)
{
    TEdit* latitude = Selector();
    TEdit* longitude = Selector();
    // Two decimals of minutes and none of seconds: 39.737410169 is 39 deg 44.24461 min, that is 44
    // min 14.68 s, shown as 15.
    FormUnits->UMin->Text = "2";
    FormUnits->USec->Text = "0";
    latitude->Text = "39.737410169";
    longitude->Text = "29.123456789";
    // Two toggles: D to DM, then DM to DMS.
    ToggleAngleFormat(latitude, longitude);
    ToggleAngleFormat(latitude, longitude);
    EXPECT_EQ(latitude->Text.Get(), "39  44  15");
    // PointText still gives the typed value, not the rounded DMS text.
    EXPECT_EQ(PointText(latitude), "39.737410169");
    EXPECT_EQ(PointText(longitude), "29.123456789");
    latitude->Text = "39  44  15"; // typed: the text is the point again only once it differs
    EXPECT_EQ(PointText(latitude), "39.737410169");
    // A text that differs from the shown one becomes the point.
    latitude->Text = "40";
    EXPECT_EQ(PointText(latitude), "40");
    // Longitude is in DMS, so both go to D, and each edit back in its typed form shows its typed
    // text instead of an 8-decimal rendering.
    ToggleAngleFormat(latitude, longitude); // from DMS back to D: what was typed
    EXPECT_EQ(latitude->Text.Get(), "40");
    EXPECT_EQ(longitude->Text, "29.123456789");
}

TEST_F(ZentovaWindows, ComposeTmParametersReadsTheTmWindow)
{
    // The TM window's starting texts, read in the order central meridian, reference latitude,
    // scale factor, false easting, false northing.
    EXPECT_EQ(ComposeTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                                  fTMParameters->FN),
              "51 0 1 9500000 0");
    // A DMS central meridian is composed as decimal degrees: 30 + 44/60 + 55.876/3600 =
    // 30.7488544444444, with the sign kept.
    fTMParameters->CM->Text = "-30  44  55.876";
    EXPECT_EQ(ComposeTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                                  fTMParameters->FN),
              "-30.7488544444444 0 1 9500000 0");
}

// Save and Load work on the five TM edits and the settings file that ZentovaIniFileName names.
class TmSettings : public ZentovaWindows {
protected:
    void Load()
    {
        LoadTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                         fTMParameters->FN);
    }
    void Save()
    {
        SaveTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                         fTMParameters->FN);
    }
    std::vector<String> Texts() const
    {
        return {fTMParameters->CM->Text, fTMParameters->RL->Text, fTMParameters->SF->Text, fTMParameters->FE->Text,
                fTMParameters->FN->Text};
    }
};

// Texts go to the UTM section exactly as typed: the DMS meridian is not converted and an empty
// text is stored as empty.
TEST_F(TmSettings, SectionUtmRoundTrips)
{
    fTMParameters->CM->Text = "-30  44  55.876";
    fTMParameters->RL->Text = "12 30";
    fTMParameters->SF->Text = "0.9996";
    fTMParameters->FE->Text = "500000";
    fTMParameters->FN->Text = "";
    Save();
    TIniFile ini(ZentovaIniFileName());
    EXPECT_EQ(ini.ReadString("UTM", "CentralMeridian", "?"), "-30  44  55.876");
    // The key is spelled ReferenceLatidute; reading any other spelling would return the default.
    EXPECT_EQ(ini.ReadString("UTM", "ReferenceLatidute", "?"), "12 30");
    EXPECT_EQ(ini.ReadString("UTM", "ScaleFactor", "?"), "0.9996");
    EXPECT_EQ(ini.ReadString("UTM", "FalseEasting", "?"), "500000");
    EXPECT_EQ(ini.ReadString("UTM", "FalseNorthing", "?"), "");

    // Overwriting four edits shows that Load puts the stored texts back into them.
    for (TEdit* edit : {fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE})
        edit->Text = "changed";
    Load();
    EXPECT_EQ(Texts(), (std::vector<String>{"-30  44  55.876", "12 30", "0.9996", "500000", ""}));
}

TEST_F(TmSettings, MissingKeysEmptyTheirEdits)
{
    // Without a settings file every edit is set to empty rather than left as it was.
    Load(); // no settings file at all
    EXPECT_EQ(Texts(), std::vector<String>(5, ""));

    TIniFile ini(ZentovaIniFileName());
    // Only keys in the UTM section count: CentralMeridian under another section is ignored, so CM
    // loses its 51.
    ini.WriteString("UTM", "ScaleFactor", "0.9996");
    ini.WriteString("Other", "CentralMeridian", "9");
    fTMParameters->CM->Text = "51";
    Load();
    EXPECT_EQ(Texts(), (std::vector<String>{"", "", "0.9996", "", ""}));
}

} // namespace

} // namespace transform_test
