// Zentova's main window: start-up, the settings file, close-to-tray, help contexts, pane layout and the theme
// dialog.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/Shell.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/UserInput.h"
#include "tests/support/FileReplacements.h"
#include "tests/transform/TransformTesting.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/SVP.h"
#include "transform/ZentovaIni.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uGeoForm.h"

namespace transform_test {

namespace {

// Zentova as the program starts it, with its settings file in a scratch folder and no window yet: each test
// starts and stops it itself, a new StartZentova() after StopZentova() being the next run.
class ZentovaStart : public ZentovaShown {
protected:
    // Each test gets a scratch settings file before anything reads it. The style active at that
    // moment is kept so TearDown can put it back, since several tests change the theme.
    void SetUp() override
    {
        UseScratchSettings();
        InitialStyle = TStyleManager::ActiveStyle->Name;
    }
    // The program is stopped first, while its scratch settings still exist; only after that are
    // the style and the tray override undone and the scratch settings dropped.
    void TearDown() override
    {
        StopZentova();
        TStyleManager::TrySetStyle(InitialStyle);
        // nullopt clears the tray availability that some tests force to true or false, so the next
        // test sees the default again.
        TTrayIcon::SetAvailableForTesting(std::nullopt);
        DropScratchSettings();
    }

    // Opens the settings file afresh on each call, so the value is what is on disk now. The
    // "<missing>" default lets a test tell an absent key from an empty one, as the UTM and
    // CloseToTray checks after a close do.
    static String Ini(const String& section, const String& key)
    {
        return TIniFile(ZentovaIniFileName()).ReadString(section, key, "<missing>");
    }

    // Writes one key straight to the file, so a test can seed what the next StartZentova reads.
    static void WriteIni(const String& section, const String& key, const String& value)
    {
        TIniFile(ZentovaIniFileName()).WriteString(section, key, value);
    }

    // Style name active when the test began, restored in TearDown.
    String InitialStyle;
};

// Every text the close handler stores, as a control to set and read back.
struct StoredText {
    // Key-like name, printed when a check on this entry fails.
    const char* name;
    // Reads the control's current text or caption.
    std::function<String()> get;
    // Writes the control's text or caption, as a user would before closing.
    std::function<void(const String&)> set;
};

// The lambdas capture only the member pointer and dereference GeoForm at each call. They therefore
// follow whatever form GeoForm points to then. ShowCloseShowRestoresEveryValue relies on this when
// it reads through entries built before StopZentova and StartZentova.
StoredText EditText(const char* name, TEdit* TGeoForm::*edit)
{
    return {name, [edit] { return (GeoForm->*edit)->Text.Get(); },
            [edit](const String& t) { (GeoForm->*edit)->Text = t; }};
}

// Same pattern as EditText, but for a label, going through Caption instead of Text.
StoredText LabelText(const char* name, TLabel* TGeoForm::*label)
{
    return {name, [label] { return (GeoForm->*label)->Caption.Get(); },
            [label](const String& t) { (GeoForm->*label)->Caption = t; }};
}

// Same pattern as EditText, for an edit reached through the global fd, looked up at each call.
StoredText DatumText(const char* name, TEdit* Tfd::*edit)
{
    return {name, [edit] { return (fd->*edit)->Text.Get(); }, [edit](const String& t) { (fd->*edit)->Text = t; }};
}

// Builds the entries in a fixed order. A test stores the entry's index in its value, so the order
// decides which value each key gets. For example, WGSf_1 is third, index 2, which is why
// BlueDatum/InverseFlatening must read "V2 X".
std::vector<StoredText> StoredTexts()
{
    std::vector<StoredText> texts;
    // The datums first: each change of them resets the selectors.
    for (auto [name, edit] : std::initializer_list<std::pair<const char*, TEdit* Tfd::*>>{
             {"TargetDatumName", &Tfd::TargetDatumName}, {"WGSa", &Tfd::WGSa}, {"WGSf_1", &Tfd::WGSf_1},
             {"WGSm", &Tfd::WGSm}, {"WGSrx", &Tfd::WGSrx}, {"WGSry", &Tfd::WGSry}, {"WGSrz", &Tfd::WGSrz},
             {"WGSdx", &Tfd::WGSdx}, {"WGSdy", &Tfd::WGSdy}, {"WGSdz", &Tfd::WGSdz},
             {"SourceDatumName", &Tfd::SourceDatumName}, {"LOCa", &Tfd::LOCa}, {"LOCf_1", &Tfd::LOCf_1},
             {"LOCm", &Tfd::LOCm}, {"LOCrx", &Tfd::LOCrx}, {"LOCry", &Tfd::LOCry}, {"LOCrz", &Tfd::LOCrz},
             {"LOCdx", &Tfd::LOCdx}, {"LOCdy", &Tfd::LOCdy}, {"LOCdz", &Tfd::LOCdz}})
        texts.push_back(DatumText(name, edit));
    // The main form's edits, including the eight datum selectors and the coordinate edits that
    // SinglePointEdits also lists.
    for (auto [name, edit] : std::initializer_list<std::pair<const char*, TEdit* TGeoForm::*>>{
             {"AffFileName", &TGeoForm::AffFileName}, {"SimilFileName", &TGeoForm::SimilFileName},
             {"Datum1", &TGeoForm::Datum1}, {"Datum2", &TGeoForm::Datum2}, {"Datum3", &TGeoForm::Datum3},
             {"Datum4", &TGeoForm::Datum4}, {"Datum5", &TGeoForm::Datum5}, {"Datum6", &TGeoForm::Datum6},
             {"Datum7", &TGeoForm::Datum7}, {"Datum8", &TGeoForm::Datum8}, {"eDatum7", &TGeoForm::eDatum7},
             {"North", &TGeoForm::North}, {"East", &TGeoForm::East}, {"Height", &TGeoForm::Height},
             {"ECEFX", &TGeoForm::ECEFX}, {"ECEFY", &TGeoForm::ECEFY}, {"ECEFZ", &TGeoForm::ECEFZ},
             {"North1", &TGeoForm::North1}, {"East1", &TGeoForm::East1}, {"Height1", &TGeoForm::Height1},
             {"North2", &TGeoForm::North2}, {"East2", &TGeoForm::East2}, {"Height2", &TGeoForm::Height2},
             {"North3", &TGeoForm::North3}, {"East3", &TGeoForm::East3}, {"Height3", &TGeoForm::Height3},
             {"Easting", &TGeoForm::Easting}, {"Northing", &TGeoForm::Northing}, {"ecefx2", &TGeoForm::ecefx2},
             {"ecefy2", &TGeoForm::ecefy2}, {"ecefz2", &TGeoForm::ecefz2}, {"ecefx3", &TGeoForm::ecefx3},
             {"ecefy3", &TGeoForm::ecefy3}, {"ecefz3", &TGeoForm::ecefz3}})
        texts.push_back(EditText(name, edit));
    // Labels whose captions are stored. bb0 and bb1 are later checked against the Similarity Scale
    // and Rotation keys.
    for (auto [name, label] : std::initializer_list<std::pair<const char*, TLabel* TGeoForm::*>>{
             {"A0", &TGeoForm::A0}, {"A1", &TGeoForm::A1}, {"A2", &TGeoForm::A2}, {"B0", &TGeoForm::B0},
             {"B1", &TGeoForm::B1}, {"B2", &TGeoForm::B2}, {"aa0", &TGeoForm::aa0}, {"aa1", &TGeoForm::aa1},
             {"bb0", &TGeoForm::bb0}, {"bb1", &TGeoForm::bb1}})
        texts.push_back(LabelText(name, label));
    // Two edits added one by one, giving 20 datum edits, 34 form edits, 10 labels and these 2: 66
    // entries in all.
    texts.push_back({"SensorFormatString", [] { return GeoForm->SensorFormatString->Text.Get(); },
                     [](const String& t) { GeoForm->SensorFormatString->Text = t; }});
    texts.push_back({"ZeroDepth", [] { return GeoForm->ZeroDepth->Text.Get(); },
                     [](const String& t) { GeoForm->ZeroDepth->Text = t; }});
    return texts;
}

// The 23 single-point coordinate edits, all also in StoredTexts. The first start expects each of
// them to be empty.
std::vector<TEdit*> SinglePointEdits()
{
    const TGeoForm* f = GeoForm;
    return {f->North,  f->East,  f->Height,  f->ECEFX,   f->ECEFY,    f->ECEFZ,  f->North1, f->East1,
            f->Height1, f->North2, f->East2, f->Height2, f->North3, f->East3, f->Height3, f->Easting,
            f->Northing, f->ecefx2, f->ecefy2, f->ecefz2, f->ecefx3, f->ecefy3, f->ecefz3};
}

// ---- Start-up -------------------------------------------------------------------------------------------

TEST_F(ZentovaStart, CreatesTheEightWindowsInOrderEachReachableFromTheNext)
{
    // Creates the forms without showing them, so the checks see the state right after creation. A
    // null utmEN below confirms no show has happened.
    CreateZentovaForms();
    // Order matters as well as membership: the check compares the Application's owned components
    // index by index.
    const std::vector<TComponent*> expected = {GeoForm, fd, FormUnits, fc, formAbout, fSV, fTMParameters, fProgressBar};
    std::vector<TComponent*> created;
    // Walks the owned components by index, so the vector keeps their creation order.
    for (int i = 0; i < Application->ComponentCount(); ++i)
        created.push_back(Application->Components(i));
    EXPECT_EQ(created, expected);
    EXPECT_EQ(Application->MainForm, GeoForm);
    // The about window's creation captions the main window through its global, and the datum window's
    // toggles the main window's selectors while both datum names are empty.
    EXPECT_EQ(GeoForm->Caption, "Quarex Zentova Version 3.0.3");
    EXPECT_EQ(formAbout->Version->Caption, VersionText());
    for (TEdit* selector : GeoForm->DatumSelectors())
        EXPECT_EQ(selector->Text, "");
    EXPECT_EQ(fSV->Caption, "Sound Velocity Profile");
    // Start-up fixes the process-wide formats. '.' is the decimal separator whatever the locale.
    // Times use hours, minutes, seconds and milliseconds with no separators.
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.LongTimeFormat, "hhnnsszzz");
    EXPECT_EQ(GeoForm->grdKMZ->Rows[0]->CommaText(), "Type,Name,FeatureID,Longitude,Latitude,Altitude");
    EXPECT_EQ(GeoForm->WindowState, wsMaximized);
    // The grids come with the first show.
    EXPECT_EQ(GeoForm->utmEN, nullptr);
}

TEST_F(ZentovaStart, FirstStartWithoutSettingsFile)
{
    // No settings file has been seeded here. The assert below shows that starting reads the file
    // without creating it.
    StartZentova();
    ASSERT_FALSE(std::filesystem::exists(ZentovaIniFileName()));
    for (TEdit* edit : SinglePointEdits())
        EXPECT_EQ(edit->Text, "") << edit->Name;
    for (const StoredText& text : StoredTexts())
        EXPECT_EQ(text.get(), "") << text.name;
    for (TEdit* edit : {fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE, fTMParameters->FN})
        EXPECT_EQ(edit->Text, "");
    // With all five TM parameter edits empty, the caption carries only the labels.
    EXPECT_EQ(GeoForm->GrPar->Caption, "CM: RL: SF: FE: FN: (Click to Edit)");
    EXPECT_EQ(GeoForm->La0->Caption, "A0:");
    EXPECT_EQ(GeoForm->Lb2->Caption, "B2:");
    EXPECT_EQ(GeoForm->Laa0->Caption, "Xsour. orj.:");
    EXPECT_EQ(GeoForm->Lbb0->Caption, "Rotation:");
    EXPECT_EQ(GeoForm->Lbb1->Caption, "Scale:");
    EXPECT_EQ(GeoForm->eDatum7->Color, clWindow);
    // 444 and page 0 are the same defaults that IntegerKeysWithoutANumberGiveTheirDefaults expects
    // for non-numeric values.
    EXPECT_EQ(GeoForm->Panel1->Width, 444);
    EXPECT_EQ(GeoForm->TabDatum->ActivePageIndex, 0);
    EXPECT_FALSE(GeoForm->CloseToTray1->Checked);
    // Empty selectors equal the empty datum names: they take datum A's colour.
    for (TEdit* selector : GeoForm->DatumSelectors())
        EXPECT_EQ(selector->Color, clAqua);
    EXPECT_EQ(GeoForm->helmStrGrd->Rows[0]->CommaText(), "No,Xwgs,Ywgs,Zwgs,Xloc,Yloc,Zloc");
    EXPECT_EQ(GeoForm->utmEN->Rows[0]->CommaText(), "No,Easting,Northing,Elevation");
    EXPECT_EQ(GeoForm->ecefDMSgrd->Rows[0]->CommaText(), "ID,Latitude,Longitude,Height");
    // The grid built at the first show is placed inside Grutm02.
    EXPECT_EQ(GeoForm->utmEN->Parent, GeoForm->Grutm02);
    EXPECT_EQ(GeoForm->utmEN->Color, 12648384);
    EXPECT_TRUE(GeoForm->TrayIcon1->Visible);
}

TEST_F(ZentovaStart, ThemeOfTheSettingsFileIsAppliedAtStart)
{
    // Takes the last registered style and asserts it is not already active, so a passing check
    // proves the settings file changed the style.
    const String other = TStyleManager::StyleNames().back();
    ASSERT_NE(other, TStyleManager::ActiveStyle->Name);
    WriteIni("Theme", "StyleName", other);
    ApplyThemeFromSettings();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, other);

    // An unknown name gives the system style, said once: the settings keep the style applied.
    WriteIni("Theme", "StyleName", "No Such Style");
    // Called twice on purpose. After the fallback the file holds "Windows", so the second call
    // finds a known name and shows nothing. That is why exactly one request is expected.
    ApplyThemeFromSettings();
    ApplyThemeFromSettings();
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, "Windows");
    EXPECT_EQ(Ini("Theme", "StyleName"), "Windows");
    // Answerer records every message the program shows; one request means the unknown name was
    // reported once.
    ASSERT_EQ(Answerer::Requests().size(), 1u);
}

// ---- The settings file ------------------------------------------------------------------------------------

TEST_F(ZentovaStart, ShowCloseShowRestoresEveryValue)
{
    StartZentova();
    const std::vector<StoredText> texts = StoredTexts();
    // Each entry gets a distinct value built from its index: index 0 gets "V0 X", index 2 gets "V2
    // X". The space inside each value must survive the round trip through the file.
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i].set("V" + IntToStr(static_cast<int>(i)) + " X");
    GeoForm->eDatum7->Color = clLime;
    GeoForm->Panel1->Width = 300;
    // Non-default values, so a restore can be told apart from the defaults of a fresh start.
    GeoForm->TabDatum->ActivePageIndex = 7;
    // One replacement of the whole file: a kill half-way leaves the old settings, never a mix of datums.
    bool closed = false;
    // CountReplacements counts how often the file at that path is replaced while the closure runs.
    // CloseQuery runs the close handler and returns whether the close may go on.
    EXPECT_EQ(CountReplacements(ZentovaIniFileName(), [&] { closed = GeoForm->CloseQuery(); }), 1);
    ASSERT_TRUE(closed);

    // The file holds the keys as the program has always spelled them.
    EXPECT_EQ(Ini("BlueDatum", "InverseFlatening"), "V2 X");
    // Scale is tied to bb0 and Rotation to bb1, each checked against its label's current caption.
    EXPECT_EQ(Ini("Similarity", "Scale"), GeoForm->bb0->Caption);
    EXPECT_EQ(Ini("Similarity", "Rotation"), GeoForm->bb1->Caption);
    EXPECT_EQ(Ini("PageControl", "ActivePageIndex"), "7");
    EXPECT_EQ(Ini("Theme", "StyleName"), TStyleManager::ActiveStyle->Name);
    // The close handler writes neither the TM parameters nor the tray choice.
    EXPECT_EQ(Ini("UTM", "CentralMeridian"), "<missing>");
    EXPECT_EQ(Ini("CloseToTray", "CloseToTray"), "<missing>");

    StopZentova();
    // A fresh run reads only the file, so every value checked below must have come through it.
    StartZentova();
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].get(), "V" + IntToStr(static_cast<int>(i)) + " X") << texts[i].name;
    EXPECT_EQ(GeoForm->eDatum7->Color, clLime);
    EXPECT_EQ(GeoForm->Panel1->Width, 300);
    EXPECT_EQ(GeoForm->TabDatum->ActivePageIndex, 7);
}

TEST_F(ZentovaStart, SelectorsAreColouredByTheDatumTheyName)
{
    WriteIni("BlueDatum", "DatumName", "WGS84");
    WriteIni("GreenDatum", "DatumName", "ED50");
    WriteIni("DatumNames", "ECEF_Left", "WGS84");
    WriteIni("DatumNames", "ECEF_Right", "ED50");
    WriteIni("DatumNames", "DatumTr_Left", "OTHER");
    StartZentova();
    // Datum1 follows ECEF_Left, Datum2 ECEF_Right and Datum3 DatumTr_Left. A selector naming the
    // BlueDatum name is clAqua and one naming the GreenDatum name is clLime. A name matching
    // neither, such as OTHER, is shown and coloured clRed.
    EXPECT_EQ(GeoForm->Datum1->Color, clAqua);
    EXPECT_EQ(GeoForm->Datum2->Color, clLime);
    EXPECT_EQ(GeoForm->Datum3->Text, "OTHER");
    EXPECT_EQ(GeoForm->Datum3->Color, clRed);
}

TEST_F(ZentovaStart, IntegerKeysWithoutANumberGiveTheirDefaults)
{
    // One seeded key per case, with the program started and stopped around each case, so no case
    // sees another's state.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::function<bool()> holds;
    };
    // The first four values are not numbers and must give the defaults. "2" shows a non-zero value
    // other than 1 still checks the item. Page 9 is HydroBox, the last of the ten pages. 10 lies
    // past the last page and leaves no active page. 250 shows a valid number is taken as the
    // width.
    const Case cases[] = {
        {"DatumNames", "KMZtoDXF_Color", "blue", [] { return GeoForm->eDatum7->Color == clWindow; }},
        {"KMZTools", "Splitter3Position", "wide", [] { return GeoForm->Panel1->Width == 444; }},
        {"PageControl", "ActivePageIndex", "x", [] { return GeoForm->TabDatum->ActivePageIndex == 0; }},
        {"CloseToTray", "CloseToTray", "x", [] { return !GeoForm->CloseToTray1->Checked; }},
        {"CloseToTray", "CloseToTray", "2", [] { return GeoForm->CloseToTray1->Checked.Get(); }},
        {"PageControl", "ActivePageIndex", "9", [] { return GeoForm->TabDatum->ActivePage == GeoForm->HydroBox; }},
        {"PageControl", "ActivePageIndex", "10", [] { return GeoForm->TabDatum->ActivePage == nullptr; }},
        {"KMZTools", "Splitter3Position", "250", [] { return GeoForm->Panel1->Width == 250; }},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, including anything the last StopZentova wrote, so only
        // the seeded key is present.
        std::filesystem::remove(ZentovaIniFileName());
        WriteIni(c.section, c.key, c.value);
        StartZentova();
        EXPECT_TRUE(c.holds()) << c.section << " " << c.key << "=" << c.value;
        StopZentova();
    }
}

// A settings file that cannot be written does not keep the user from closing.
TEST_F(ZentovaStart, UnwritableSettingsFileWarnsOnceAndStillCloses)
{
    StartZentova();
    // With a folder at the settings path, every write of the file fails.
    std::filesystem::create_directories(ZentovaIniFileName()); // a folder where the file should be
    // Close, not CloseQuery, so the whole path through to termination runs despite the failed
    // save.
    GeoForm->Close();
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Type, mtWarning);
    EXPECT_NE(Answerer::Requests()[0].Text.find("The settings could not be saved"), String::npos);
    // Terminated shows the failed save warned but did not cancel the close.
    EXPECT_TRUE(Application->Terminated);
}

// ---- Close, tray and exit ------------------------------------------------------------------------------------

TEST_F(ZentovaStart, CloseToTrayMenuItemIsStoredAtOnce)
{
    StartZentova();
    // Each click toggles the check and writes "1" or "0" at once, without waiting for a close.
    GeoForm->CloseToTray1->Click();
    EXPECT_TRUE(GeoForm->CloseToTray1->Checked);
    EXPECT_EQ(Ini("CloseToTray", "CloseToTray"), "1");
    GeoForm->CloseToTray1->Click();
    EXPECT_FALSE(GeoForm->CloseToTray1->Checked);
    EXPECT_EQ(Ini("CloseToTray", "CloseToTray"), "0");
}

// A settings file that cannot take the choice says so with the file and the reason; the choice serves the run.
TEST_F(ZentovaStart, CloseToTrayOnAnUnwritableSettingsFileIsSaidAndServesTheRun)
{
    // Without a tray, the close below minimises rather than hides, which lets the test see that
    // the unsaved choice still takes effect.
    TTrayIcon::SetAvailableForTesting(false);
    StartZentova();
    std::filesystem::create_directories(ZentovaIniFileName()); // a folder where the file should be
    GeoForm->CloseToTray1->Click();
    EXPECT_TRUE(GeoForm->CloseToTray1->Checked);
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    const TDialogRequest said = Answerer::Requests()[0];
    EXPECT_EQ(said.Type, mtWarning);
    // The reason text after the path comes from the failed write to the folder created above.
    EXPECT_EQ(said.Text, "The \"Close To Tray\" setting could not be saved:\nUnable to write to " +
                             ZentovaIniFileName() + ": Is a directory\nIt is used until Zentova ends.");

    // The choice that could not be saved still governs this run: the close minimises and the
    // program keeps running.
    GeoForm->Close();
    EXPECT_EQ(GeoForm->WindowState, wsMinimized);
    EXPECT_FALSE(Application->Terminated);
    // Unchecking again makes the next close end the program.
    GeoForm->CloseToTray1->Click();
    EXPECT_FALSE(GeoForm->CloseToTray1->Checked);
    GeoForm->Close();
    EXPECT_TRUE(Application->Terminated);
}

TEST_F(ZentovaStart, ExitWithCloseToTrayEndsTheProgramAndTheNextStartHasItChecked)
{
    // Runs once for each exit item, each time from a missing settings file.
    for (TMenuItem* TGeoForm::*exitItem : {&TGeoForm::Exit1, &TGeoForm::Exit2}) {
        std::filesystem::remove(ZentovaIniFileName());
        StartZentova();
        // Close to tray is checked, yet Exit must end the program rather than hide it.
        GeoForm->CloseToTray1->Click();
        (GeoForm->*exitItem)->Click();
        EXPECT_TRUE(Application->Terminated);
        EXPECT_EQ(Ini("CloseToTray", "CloseToTray"), "1");
        // The page index key is written only by the close handler's full save, so its presence
        // shows that save ran on exit.
        EXPECT_EQ(Ini("PageControl", "ActivePageIndex"), "0"); // the settings were saved on the way out
        StopZentova();
        // The next run reads the stored "1" and starts with the item checked.
        StartZentova();
        EXPECT_TRUE(GeoForm->CloseToTray1->Checked);
        StopZentova();
    }
}

TEST_F(ZentovaStart, HideToTrayAndBackKeepsTheGridsPoints)
{
    // Forces a tray, so Close hides the window instead of minimising it.
    TTrayIcon::SetAvailableForTesting(true);
    StartZentova();
    GeoForm->CloseToTray1->Click();
    TStringGrid* grid = GeoForm->utmEN;
    grid->Cells[0][1] = "P1";
    grid->Cells[1][1] = "450000.125";
    GeoForm->North->Text = "41 0 0";
    // Shows the window from the tray and hides the icon, so the close below starts from a shown
    // window with no icon.
    GeoForm->Show1->Click();
    GeoForm->TrayIcon1->Visible = false;

    // Hiding to the tray still saves the settings, as the ECEFLat0 check shows for North.
    GeoForm->Close();
    EXPECT_FALSE(GeoForm->Visible);
    EXPECT_TRUE(GeoForm->TrayIcon1->Visible);
    EXPECT_FALSE(Application->Terminated);
    EXPECT_EQ(Ini("TransformedValues", "ECEFLat0"), "41 0 0");

    // A change made while hidden does not survive showing: North reads the saved value again. The
    // grid object and its cells stay as they were.
    GeoForm->North->Text = "changed while hidden";
    GeoForm->Show1->Click();
    EXPECT_TRUE(GeoForm->Visible);
    EXPECT_FALSE(GeoForm->TrayIcon1->Visible);
    EXPECT_EQ(GeoForm->North->Text, "41 0 0");
    EXPECT_EQ(GeoForm->utmEN, grid);
    EXPECT_EQ(grid->Cells[0][1], "P1");
    EXPECT_EQ(grid->Cells[1][1], "450000.125");
}

// Without a system tray the window is not hidden where nobody could find it again.
TEST_F(ZentovaStart, CloseToTrayWithoutATrayMinimises)
{
    // No tray is available, so closing to the tray must fall back to minimising.
    TTrayIcon::SetAvailableForTesting(false);
    StartZentova();
    GeoForm->CloseToTray1->Click();
    GeoForm->Close();
    // Still visible, only minimised, so the user can find it on the taskbar.
    EXPECT_TRUE(GeoForm->Visible);
    EXPECT_EQ(GeoForm->WindowState, wsMinimized);
    EXPECT_FALSE(Application->Terminated);
}

// The stay-on-top clipboard window goes with the minimised main window and comes back with it. The "Units" tool
// window is the window manager's to take along: the program leaves it shown, or a restore would bring it back
// minimised and take the main window down with it.
TEST_F(ZentovaStart, StayOnTopWindowsFollowTheMinimisedMainWindow)
{
    TTrayIcon::SetAvailableForTesting(false);
    StartZentova();
    // These two clicks show FormUnits and fc, which the assert confirms before the close.
    GeoForm->Presicion1->Click();
    GeoForm->Clipboard1->Click();
    ASSERT_TRUE(FormUnits->Showing() && fc->Showing());
    GeoForm->CloseToTray1->Click();
    GeoForm->Close();
    ASSERT_EQ(GeoForm->WindowState, wsMinimized);
    EXPECT_TRUE(FormUnits->Showing());
    // fc hides while the main window is minimised, but FormUnits stays shown.
    EXPECT_FALSE(fc->Showing());
    // Restoring through WindowState alone is enough to bring fc back.
    GeoForm->WindowState = wsNormal;
    EXPECT_TRUE(FormUnits->Showing());
    EXPECT_TRUE(fc->Showing());
}

TEST_F(ZentovaStart, PurgeAnsweredNoKeepsThePointsAndYesEmptiesThem)
{
    StartZentova();
    GeoForm->datumTrGrid1->Cells[1][1] = "41.5";
    // The queued answer replies to the next confirmation; No leaves the cell untouched.
    Answerer::QueueAnswer({mrNo});
    GeoForm->PurgeTransformationCells1->Click();
    EXPECT_EQ(GeoForm->datumTrGrid1->Cells[1][1], "41.5");
    EXPECT_EQ(Answerer::Requests().back().Text, "Are you sure to delete all data in the conversion cells?");
    Answerer::QueueAnswer({mrYes});
    // A different menu item, answered Yes, clears the cells but keeps the header row.
    GeoForm->PurgeAllConversionTables1->Click();
    EXPECT_EQ(GeoForm->datumTrGrid1->Cells[1][1], "");
    EXPECT_EQ(GeoForm->datumTrGrid1->Rows[0]->CommaText(), "No,Latitude,Longitude,Height");
}

// ---- Menus, help and layout -----------------------------------------------------------------------------------

TEST_F(ZentovaStart, EveryTabSetsItsHelpContext)
{
    StartZentova();
    // Walks from the last page to the first. OnChange is called by hand after each assignment, so
    // the handler runs for every page. The context is 30 + 10 × page, e.g. page 0 gives 30 and
    // page 9 gives 120.
    for (int page = 9; page >= 0; --page) {
        GeoForm->TabDatum->ActivePageIndex = page;
        GeoForm->TabDatum->OnChange(GeoForm->TabDatum);
        EXPECT_EQ(GeoForm->HelpContext, 30 + 10 * page);
    }
}

// What a page wrote in panel 2 of the status bar stays with that page: another page shows its own text, and
// coming back shows the first one's again, whether a tab or a menu command changed the page.
TEST_F(ZentovaStart, StatusTextStaysWithItsPage)
{
    StartZentova();
    // Panel 2 holds the per-page text. Each page keeps its own copy, whichever way the page is
    // changed.
    TStatusPanel* panel = GeoForm->Status->Panels->Items[2];
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    panel->Text = "12 of 12 rows converted";
    // ECEF has no text yet, so switching to it by menu empties the panel.
    GeoForm->EarthCenteredEarthFixedCoordinateTransformation1->Click();
    EXPECT_EQ(panel->Text, "");
    panel->Text = "ecef.txt (3 lines read, 3 converted, 0 skipped)";
    GeoForm->TabDatum->ActivePage = GeoForm->SMTab;
    EXPECT_EQ(panel->Text, "");
    // Coming back to UTM through the menu restores the text written while it was shown.
    GeoForm->UTMTransformation1->Click();
    EXPECT_EQ(panel->Text, "12 of 12 rows converted");
    // Coming back to ECEF by tab restores ECEF's own text.
    GeoForm->TabDatum->ActivePage = GeoForm->ECEF;
    EXPECT_EQ(panel->Text, "ecef.txt (3 lines read, 3 converted, 0 skipped)");
}

TEST_F(ZentovaStart, ToolsMenuItemsSelectTheirPages)
{
    StartZentova();
    // Each menu item paired with the page it must activate.
    const std::pair<TMenuItem* TGeoForm::*, TTabSheet* TGeoForm::*> items[] = {
        {&TGeoForm::GeoreferencigImage1, &TGeoForm::tKMZTools},
        {&TGeoForm::EarthCenteredEarthFixedCoordinateTransformation1, &TGeoForm::ECEF},
        {&TGeoForm::DatumTransformation2, &TGeoForm::TabDatumTr},
        {&TGeoForm::UTMTransformation1, &TGeoForm::TabUTM},
        {&TGeoForm::XYZTransformation1, &TGeoForm::TabXYZ},
        {&TGeoForm::N2DAffneTransformation1, &TGeoForm::Tab2DAffineParTr},
        {&TGeoForm::HelmertTransformation2D1, &TGeoForm::TabSimilarity},
        {&TGeoForm::InverseCoordinateFrameCalculation1, &TGeoForm::Tab3DRevHelmTr},
    };
    for (const auto& [item, page] : items) {
        (GeoForm->*item)->Click();
        EXPECT_EQ(GeoForm->TabDatum->ActivePage, GeoForm->*page) << (GeoForm->*item)->Caption.Get();
    }
    // The caption is checked with its trailing space, exactly as the program spells it.
    EXPECT_EQ(GeoForm->GeoreferencigImage1->Caption, "Image Map Referencing ");
}

TEST_F(ZentovaStart, LeftPanesTakeHalfAnOddWidthRoundedDown)
{
    StartZentova();
    GeoForm->WindowState = wsNormal;
    // 1001 is chosen so the tab control's client width comes out odd, which the assert checks
    // before relying on it.
    GeoForm->ClientWidth = 1001;
    ASSERT_EQ(GeoForm->TabDatum->ClientWidth % 2, 1);
    // Each pane is half the width, rounded down by integer division: a client width of 991 would
    // give 495.
    for (TPanel* pane : GeoForm->HalfWidthPanes())
        EXPECT_EQ(pane->Width, GeoForm->TabDatum->ClientWidth / 2);
}

TEST_F(ZentovaStart, GridsAreRefittedWhenTheirPaneChanges)
{
    StartZentova();
    GeoForm->WindowState = wsNormal;
    GeoForm->ClientWidth = 1200;
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    // Three widths, one of them odd, each changing the pane.
    for (const int width : {1200, 900, 1333}) {
        GeoForm->ClientWidth = width;
        // The refit divides the width less 10 by 4 with integer division: a grid 590 wide gets
        // columns of 145.
        for (TStringGrid* grid : {GeoForm->utmDMS, GeoForm->utmEN})
            EXPECT_EQ(grid->DefaultColWidth, (grid->Width - 10) / 4) << width;
    }
}

// The document is opened from beside the program; when it is not there the message says where it was looked for.
TEST_F(ZentovaStart, HelpDocumentIsOpenedFromBesideTheProgram)
{
    StartZentova();
    std::vector<std::vector<String>> started;
    // The replacement launcher records the command line and reports success without launching
    // anything.
    SetShellLauncher([&](const std::vector<String>& argv) {
        started.push_back(argv);
        return true;
    });
    // The document is looked for in a "help" folder beside the executable.
    const std::filesystem::path folder = std::string(ExtractFilePath(Application->ExeName)) + "help";
    const String document = (folder / "ZVJ_EN.pdf").string();
    // The test needs the document to be absent at first, so the not-found message can be checked.
    ASSERT_FALSE(FileExists(document)) << "no help document beside the test program";
    Answerer::UseScript();
    // Missing document: nothing is launched and one message names the path.
    GeoForm->Contents1->Click();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Text, "The help document was not found at \"" + document + "\".");

    std::filesystem::create_directory(folder);
    WriteBytes(document, "%PDF-1.4\n");
    // With the document present, this click launches it and says nothing.
    GeoForm->Contents1->Click();
    // Without a program to show it, the document's place is said.
    SetShellLauncher([&](const std::vector<String>& argv) {
        started.push_back(argv);
        return false;
    });
    // The launcher now reports failure, so this click is recorded and also produces the second
    // message.
    GeoForm->Contents1->Click();
    // Cleanup happens before the asserts, because a failing ASSERT returns early and would leave
    // the folder and the launcher in place.
    std::filesystem::remove_all(folder);
    SetShellLauncher({});
    ASSERT_EQ(started.size(), 2u);
    // The command line has two parts, with the document path second.
    ASSERT_EQ(started[0].size(), 2u);
    EXPECT_EQ(started[0][1], document);
    ASSERT_EQ(Answerer::Requests().size(), 2u);
    EXPECT_EQ(Answerer::Requests()[1].Text, "No program to show the help document could be started. Open \"" +
                                                document + "\" with a PDF viewer.");
}

TEST_F(ZentovaStart, ShowHelpTogglesItsCheck)
{
    StartZentova();
    int requests = 0;
    // Intercepts help requests. Both the checking and the unchecking click send HELP_FINDER with
    // data 10, hence two requests.
    Application->OnHelp = [&](int command, int data, bool&) {
        EXPECT_EQ(command, HELP_FINDER);
        EXPECT_EQ(data, 10);
        ++requests;
        return true;
    };
    GeoForm->Help1->Click();
    EXPECT_TRUE(GeoForm->Help1->Checked);
    GeoForm->Help1->Click();
    EXPECT_FALSE(GeoForm->Help1->Checked);
    // Cleared before the test ends, because the handler captures the local counter by reference.
    Application->OnHelp = nullptr;
    EXPECT_EQ(requests, 2);
}

// ---- Theme dialog ---------------------------------------------------------------------------------------------

class ThemeDialog : public ZentovaStart {
protected:
    // Opens the dialog and, while it shows, selects the given styles one after another, each left to the
    // preview timer, then answers `result`.
    void ChooseStyles(const std::vector<String>& styles, TModalResult result)
    {
        // The responder runs while the modal dialog is open. It captures styles and result by
        // reference, which holds because the Click below returns only after the dialog.
        Answerer::SetResponder([&](const TDialogRequest& request) -> TDialogAnswer {
            EXPECT_EQ(request.Form->Caption, "Select Theme");
            TListBox* list = FindList(request.Form);
            for (const String& style : styles) {
                // Selects a style by matching its text. A name not in the list leaves the
                // selection as it was, and the wait then times out.
                for (int i = 0; i < list->Items->Count(); ++i)
                    if (list->Items->Strings(i) == style)
                        list->ItemIndex = i;
                // The preview is applied by a timer, so the active style changes only after
                // messages have been processed.
                WaitFor([&] { return TStyleManager::ActiveStyle->Name == style; });
                EXPECT_EQ(TStyleManager::ActiveStyle->Name, style);
            }
            // The returned result is the dialog's answer, decided after all previews.
            return {result};
        });
        GeoForm->hemeSelection1->Click();
    }

    // Searches only the form's direct controls and returns the first list box, or null if there is
    // none.
    static TListBox* FindList(TCustomForm* form)
    {
        for (int i = 0; i < form->ControlCount(); ++i)
            if (auto* list = dynamic_cast<TListBox*>(form->Controls(i)))
                return list;
        return nullptr;
    }

    // Polls at most 200 times, 5 ms apart, pumping messages each round so timers can fire. It
    // returns silently if the condition never holds, leaving the failure to the caller's check.
    static void WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(ThemeDialog, CancelAfterThreePreviewsGoesBackToTheStyleBefore)
{
    StartZentova();
    const std::vector<String> names = TStyleManager::StyleNames();
    // Four styles are needed: the one active before plus three to preview.
    ASSERT_GE(names.size(), 4u);
    const String before = TStyleManager::ActiveStyle->Name;
    // Three previews, then Cancel: the style from before the dialog must come back.
    ChooseStyles({names[1], names[2], names[3]}, mrCancel);
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, before);
}

// Enter is OK and Escape is Cancel in the theme dialog; both close the about window.
TEST_F(ThemeDialog, EnterAndEscapeAnswerTheProgramsDialogs)
{
    StartZentova();
    struct Case {
        TMenuItem* item;
        const char* keys;
        TModalResult expected;
    };
    // The cases alternate the two dialogs. The about window answers mrOk to both Enter and Escape.
    const Case cases[] = {
        {GeoForm->hemeSelection1, "Enter", mrOk},   {GeoForm->hemeSelection1, "Esc", mrCancel},
        {GeoForm->About1, "Enter", mrOk},           {GeoForm->About1, "Esc", mrOk},
        {GeoForm->hemeSelection1, "Esc", mrCancel}, {GeoForm->About1, "Enter", mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TModalResult result = mrNone;
        // Presses the keys inside the dialog and records the ModalResult they set. Returning
        // mrNone leaves the result to the keys.
        Answerer::SetResponder([&](const TDialogRequest& request) -> TDialogAnswer {
            UserPresses(request.Form, c.keys);
            result = request.Form->ModalResult;
            return {mrNone};
        });
        c.item->Click();
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(ThemeDialog, OkKeepsTheLastStyleAndTheCloseStoresIt)
{
    StartZentova();
    const std::vector<String> names = TStyleManager::StyleNames();
    // The previews end on names[1]; OK must keep that last one, not the first.
    ChooseStyles({names[2], names[1]}, mrOk);
    EXPECT_EQ(TStyleManager::ActiveStyle->Name, names[1]);
    // Closing must store the style chosen in the dialog.
    ASSERT_TRUE(GeoForm->CloseQuery());
    EXPECT_EQ(Ini("Theme", "StyleName"), names[1]);
}

} // namespace

namespace {

// Panel 0 of the status bar says what the control under the mouse does (its own hint, else its box's); the
// file panel keeps its text. With XQM_RENDER_DIR set the window is kept there to be looked at.
TEST_F(ZentovaStart, StatusBarShowsTheHintUnderTheMouse)
{
    StartZentova();
    GeoForm->WindowState = wsNormal;
    // Fixed bounds, so the layout and the controls under the mouse are the same on every run.
    GeoForm->SetBounds(0, 0, 1280, 760);
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    // Sets the file panel's text before pointing, to check that hints do not overwrite it.
    GeoForm->Status->Panels->Items[2]->Text = "/data/points.txt";
    Application->ProcessMessages();
    TStatusPanel* hint = GeoForm->Status->Panels->Items[0];
    // Points at Datum6 and expects its hint to appear in panel 0.
    UserPoints(GeoForm->Datum6);
    EXPECT_EQ(hint->Text, "Toggle datum name");
    UserPoints(GeoForm->SpeedButton57);
    EXPECT_EQ(hint->Text, "Open a projected coordinate file");
    EXPECT_EQ(GeoForm->Status->Panels->Items[2]->Text, "/data/points.txt");
    // The image is always captured and saved only when XQM_RENDER_DIR is set.
    std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
    if (const char* keep = std::getenv("XQM_RENDER_DIR"))
        image->SaveToFile(String(keep) + "/zentova-status-hint.png");
}

// Each tab drawn as the user sees it; with XQM_RENDER_DIR set the pictures are kept there to be looked at.
TEST_F(ZentovaStart, EveryTabDraws)
{
    StartZentova();
    GeoForm->WindowState = wsNormal;
    GeoForm->SetBounds(0, 0, 1280, 760);
    const char* keep = std::getenv("XQM_RENDER_DIR");
    // Every page in turn; processing messages before the capture lets the newly active page finish
    // drawing.
    for (int page = 0; page < GeoForm->TabDatum->PageCount(); ++page) {
        GeoForm->TabDatum->ActivePageIndex = page;
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> image(GeoForm->GetFormImage());
        // The image must be at least as wide as the bounds set above.
        EXPECT_GE(image->Width, 1280);
        if (keep)
            image->SaveToFile(String(keep) + "/zentova-tab" + IntToStr(page) + ".png");
    }
}

} // namespace

} // namespace transform_test
