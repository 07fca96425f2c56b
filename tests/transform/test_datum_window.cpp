// The datum definition window: its edits, the reset of the tab selectors and the datum files.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Graphics.h"
#include "tests/transform/TransformTesting.h"
#include "transform/ParameterBuilders.h"

namespace transform_test {

namespace {

// Datum texts in the window's file order: name, seven parameters, then the two ellipsoid values.
const std::array<const char*, 10> Wgs84{"WGS84", "0", "0", "0", "0", "0", "0", "0", "6378137", "298.257223563"};
const std::array<const char*, 10> Ed50{"ED50X", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121", "6378388", "297"};
// The exact message expected when both datums have the same name.
const String SameNames = "Boom! Names are the same. Too difficult to work with.";

// Collects the ten texts in edit order, so a whole datum compares in one expectation.
std::vector<String> TextsOf(const std::array<TEdit*, 10>& edits)
{
    std::vector<String> texts;
    for (TEdit* edit : edits)
        texts.push_back(edit->Text);
    return texts;
}

// An answer that accepts a file dialog with the given name. It is queued before the click whose
// dialog consumes it.
TDialogAnswer ChooseFile(const std::string& fileName)
{
    TDialogAnswer answer;
    answer.Result = mrOk;
    answer.Value = fileName;
    return answer;
}

class DatumWindow : public ZentovaWindows {
protected:
    void SetUp() override
    {
        ZentovaWindows::SetUp();
        // Eight selectors are attached to the window. The KMZ selector is made separately and
        // never attached, so datum changes must not touch it.
        for (int i = 0; i < 8; ++i)
            TabSelectors.push_back(Selector());
        // Attaching comes before the datums are filled, so the fill runs with the selectors
        // already attached.
        fd->AttachTabSelectors(TabSelectors);
        KmzSelector = Selector();
        FillDatum(fd->DatumFileEdits(DatumChoice::A), Wgs84);
        FillDatum(fd->DatumFileEdits(DatumChoice::B), Ed50);
    }

    // Every tab selector chooses a datum, as the user's clicks do.
    void ChooseDatums()
    {
        for (TEdit* selector : TabSelectors) {
            // Toggling and then colouring each selector is what a click does, leaving each one on
            // a datum name instead of the placeholder.
            ToggleDatumName(selector, fd->TargetDatumName, fd->SourceDatumName);
            ColorDatumSelector(selector, fd->TargetDatumName, fd->SourceDatumName);
        }
    }

    std::vector<TEdit*> TabSelectors;
    TEdit* KmzSelector = nullptr;
};

TEST_F(ZentovaWindows, DatumWindowStartsEmptyInTheDatumColours)
{
    EXPECT_EQ(fd->Caption, "Datum Definition");
    for (TEdit* edit : fd->DatumFileEdits(DatumChoice::A)) {
        EXPECT_EQ(edit->Text, "");
        EXPECT_EQ(edit->Color, clAqua);
    }
    for (TEdit* edit : fd->DatumFileEdits(DatumChoice::B)) {
        EXPECT_EQ(edit->Text, "");
        EXPECT_EQ(edit->Color, clLime);
    }
    EXPECT_EQ(fd->TargetDatumName->Hint, "Description of datum");
    EXPECT_EQ(fd->OpenDatum->Title, "Open Datum");
    EXPECT_EQ(fd->SaveDatum->Title, "Save Datum As");
    EXPECT_EQ(fd->SaveDatum->Filter, "ZVJ Datum [*.datum]|*.datum");
    EXPECT_EQ(fd->SaveDatum->DefaultExt, "datum");
    EXPECT_TRUE(fd->SaveDatum->Options.Get().Contains(ofOverwritePrompt));
}

TEST_F(ZentovaWindows, DatumNamesAreUpperCase)
{
    fd->TargetDatumName->Text = "ed50 mod";
    EXPECT_EQ(fd->TargetDatumName->Text, "ED50 MOD");
}

// The window's creation toggles each selector once while both names are still empty.
TEST_F(ZentovaWindows, AttachingTheSelectorsTogglesEachOnce)
{
    TEdit* selector = Selector();
    fd->AttachTabSelectors({selector});
    EXPECT_EQ(selector->Text, "");
}

TEST_F(DatumWindow, AnyDatumChangeResetsTheTabSelectorsButNotTheKmzOne)
{
    // The edits cover parameters and names of both datums. Appending "1" makes a real change to
    // each, and each change must put every attached selector back on the red placeholder.
    for (TEdit* edit : {fd->WGSa, fd->LOCdz, fd->SourceDatumName, fd->WGSf_1}) {
        ChooseDatums();
        KmzSelector->Text = "WGS84";
        KmzSelector->Color = clAqua;
        edit->Text = edit->Text + "1";
        for (TEdit* selector : TabSelectors) {
            EXPECT_EQ(selector->Text, DatumSelectorPlaceholder);
            EXPECT_EQ(selector->Color, clRed);
        }
        EXPECT_EQ(KmzSelector->Text, "WGS84");
        EXPECT_EQ(KmzSelector->Color, clAqua);
    }
    // Setting a text to what it holds is no change.
    ChooseDatums();
    // Assigning a text its own value fires no reset, so the first selector keeps its chosen name.
    fd->WGSa->Text = fd->WGSa->Text.Get();
    EXPECT_EQ(TabSelectors[0]->Text, "WGS84");
}

// A taken-over rotation shows whole, its sign first; with XQM_RENDER_DIR set the window is kept there to be
// looked at.
TEST_F(DatumWindow, LongValuesShowFromTheirSign)
{
    // The window is shown so that it is laid out before its image is taken.
    fd->Show();
    for (TEdit* edit : {fd->WGSrx, fd->WGSdz, fd->LOCry}) {
        edit->Text = "-0.482080633613328";
        // A caret at 0 keeps the leading minus in view when the long value is wider than the edit.
        EXPECT_EQ(edit->SelStart, 0);
    }
    std::unique_ptr<TBitmap> image(fd->GetFormImage());
    EXPECT_EQ(image->Width, fd->Width);
    if (const char* keep = std::getenv("XQM_RENDER_DIR"))
        image->SaveToFile(String(keep) + "/zentova-datum-window.png");
}

TEST_F(DatumWindow, SaveDatumALoadIntoDatumB)
{
    const std::string file = Folder->File("wgs84.datum");
    // The save dialog takes the queued answer. Requests records what was asked, here a save dialog
    // proposing the datum's name.
    Answerer::QueueAnswer(ChooseFile(file));
    fd->Datum1SaveClick(fd->Datum1Save);
    ASSERT_EQ(Answerer::Requests().size(), 1u);
    EXPECT_EQ(Answerer::Requests()[0].Kind, TDialogKind::SaveFile);
    EXPECT_EQ(Answerer::Requests()[0].Value, "WGS84") << "the save dialog proposes the datum's name";
    EXPECT_EQ(ReadBytes(file), "WGS84\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n6378137\r\n298.257223563\r\n");

    ChooseDatums();
    Answerer::QueueAnswer(ChooseFile(file));
    // After loading, datum B matches A field for field, and because the datum changed every
    // selector returns to the placeholder.
    fd->Datum2OpenClick(fd->Datum2Open);
    EXPECT_EQ(TextsOf(fd->DatumFileEdits(DatumChoice::B)), TextsOf(fd->DatumFileEdits(DatumChoice::A)));
    for (TEdit* selector : TabSelectors)
        EXPECT_EQ(selector->Text, DatumSelectorPlaceholder);

    // Two datums of one name are not refused, only reported on closing.
    fd->BitBtn1Click(fd->BitBtn1);
    EXPECT_EQ(Answerer::Requests().back().Kind, TDialogKind::Message);
    EXPECT_EQ(Answerer::Requests().back().Text, SameNames);
}

// A file without a whole datum is refused with its name and reason, and the datum keeps every value it had.
TEST_F(DatumWindow, FileWithoutAWholeDatumLeavesTheDatumAlone)
{
    const auto before = TextsOf(fd->DatumFileEdits(DatumChoice::B));
    ChooseDatums();
    const std::string file = Folder->File("short.datum");
    for (const std::string& bytes : {std::string(), std::string("ED50X\r\n1.2\r\n-0.5\r\n0.2\r\n0.9\r\n-87\r\n-98\r\n"),
                                    std::string("ED50X\r\n1.2\r\n-0.5\r\n0.2\r\n0.9\r\n-87,5\r\n-98\r\n-121\r\n"
                                                "6378388\r\n297\r\n"),
                                    // the window's order: out of every range from line 2 on
                                    std::string("ED50X\r\n6378388\r\n297\r\n1.2\r\n-0.5\r\n0.2\r\n0.9\r\n-87\r\n"
                                                "-98\r\n-121\r\n")}) {
        SCOPED_TRACE(bytes);
        WriteBytes(file, bytes);
        Answerer::QueueAnswer(ChooseFile(file));
        try {
            fd->Datum2OpenClick(fd->Datum2Open);
            ADD_FAILURE() << "the file was taken";
        } catch (const EConvertError& error) {
            // rfind(prefix, 0) == 0 checks that the message starts with the file name part; the
            // reason that follows may vary.
            EXPECT_EQ(error.Message.rfind("Cannot read the datum file \"" + file + "\": ", 0), 0u) << error.Message;
        }
        // A refused file sets no edit, so datum B keeps its values and the selectors keep their
        // names.
        EXPECT_EQ(TextsOf(fd->DatumFileEdits(DatumChoice::B)), before);
        for (TEdit* selector : TabSelectors)
            EXPECT_NE(selector->Text, DatumSelectorPlaceholder) << "a refused file changes no datum";
    }
}

TEST_F(DatumWindow, CancelledOrFailedFilesLeaveTheDatumAlone)
{
    const auto before = TextsOf(fd->DatumFileEdits(DatumChoice::A));
    // A cancelled dialog reads nothing and raises nothing, while a missing file raises
    // EFOpenError. Either way datum A is unchanged.
    Answerer::QueueAnswer(TDialogAnswer{mrCancel});
    fd->Datum1OpenClick(fd->Datum1Open);
    Answerer::QueueAnswer(ChooseFile(Folder->File("missing.datum")));
    EXPECT_THROW(fd->Datum1OpenClick(fd->Datum1Open), EFOpenError);
    EXPECT_EQ(TextsOf(fd->DatumFileEdits(DatumChoice::A)), before);

    Answerer::QueueAnswer(TDialogAnswer{mrCancel});
    // A cancelled save writes nothing, and a save into a missing folder raises EFCreateError.
    fd->Datum2SaveClick(fd->Datum2Save);
    Answerer::QueueAnswer(ChooseFile(Folder->File("no-folder/ed50.datum")));
    EXPECT_THROW(fd->Datum2SaveClick(fd->Datum2Save), EFCreateError);
}

TEST_F(DatumWindow, ClosingWarnsOnlyAboutEqualNames)
{
    // After SetUp the names differ (WGS84 and ED50X), so closing asks nothing.
    fd->BitBtn1Click(fd->BitBtn1);
    EXPECT_TRUE(Answerer::Requests().empty());
    // Equal names are reported even when both are empty.
    for (const char* name : {"WGS84", ""}) {
        fd->TargetDatumName->Text = name;
        fd->SourceDatumName->Text = name;
        fd->BitBtn1Click(fd->BitBtn1);
        ASSERT_FALSE(Answerer::Requests().empty());
        EXPECT_EQ(Answerer::Requests().back().Text, SameNames) << '"' << name << '"';
    }
    // Exactly two requests in total confirm that the first close added none.
    EXPECT_EQ(Answerer::Requests().size(), 2u);
}

} // namespace

} // namespace transform_test
