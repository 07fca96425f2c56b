// The TM parameter labels of the main window: a click opens the TM parameter window, whose values are saved
// and shown on both labels however it was closed; a new user reaches a TM result through the windows alone.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/UserInput.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/ZentovaIni.h"

namespace transform_test {

namespace {

const String EmptyCaption = "CM: RL: SF: FE: FN: (Click to Edit)";

class TmParameterLabel : public ZentovaShown {
protected:
    // The messages shown since UseScript.
    static std::vector<String> Messages()
    {
        std::vector<String> texts;
        for (const TDialogRequest& request : Answerer::Requests())
            if (request.Kind == TDialogKind::Message)
                texts.push_back(request.Text);
        return texts;
    }

    // The forms shown modally since UseScript.
    static std::vector<TCustomForm*> ModalForms()
    {
        std::vector<TCustomForm*> forms;
        for (const TDialogRequest& request : Answerer::Requests())
            if (request.Kind == TDialogKind::ModalForm)
                forms.push_back(request.Form);
        return forms;
    }

    static String SavedTm(const char* key) { return TIniFile(ZentovaIniFileName()).ReadString("UTM", key, "?"); }
};

// Both labels open the one window; closing it untouched still writes section "UTM" and rebuilds the captions.
TEST_F(TmParameterLabel, BothLabelsOpenTheWindowAndItsCloseSavesTheParameters)
{
    ASSERT_FALSE(FileExists(ZentovaIniFileName()));
    EXPECT_EQ(GeoForm->GrPar->Caption, EmptyCaption);
    EXPECT_EQ(GeoForm->Label14->Caption, EmptyCaption);

    for (TLabel* label : {GeoForm->GrPar, GeoForm->Label14}) {
        Answerer::UseScript();
        Answerer::QueueAnswer({mrCancel}); // the close box
        UserClicks(label);
        EXPECT_EQ(ModalForms(), std::vector<TCustomForm*>{fTMParameters});
        EXPECT_EQ(Answerer::Requests().at(0).Caption, "TM Parameters");
        EXPECT_FALSE(fTMParameters->Visible);
        EXPECT_TRUE(Messages().empty());
        for (const char* key : {"CentralMeridian", "ReferenceLatidute", "ScaleFactor", "FalseEasting", "FalseNorthing"})
            EXPECT_EQ(SavedTm(key), "") << key;
        EXPECT_EQ(GeoForm->GrPar->Caption, EmptyCaption);
        EXPECT_EQ(GeoForm->Label14->Caption, EmptyCaption);
    }
}

// A first start without a settings file: the datums typed into the datum window, the TM parameters into
// their window opened from the label, the point typed, the selectors and the arrow clicked. The parameters
// stay for the next start.
TEST_F(TmParameterLabel, NewUserReachesATmResultThroughTheWindows)
{
    ASSERT_FALSE(FileExists(ZentovaIniFileName()));
    GeoForm->TabDatum->ActivePage = GeoForm->TabUTM;
    Application->ProcessMessages();

    // Before the parameters are set the arrow refuses and says where to mend them.
    UserTypes(GeoForm->North3, "46 12");
    UserTypes(GeoForm->East3, "52 54");

    Answerer::SetResponder([](const TDialogRequest& request) {
        if (request.Form == fd) {
            const std::vector<std::pair<TEdit*, const char*>> datums{
                {fd->TargetDatumName, "WGS84"}, {fd->WGSa, "6378137"}, {fd->WGSf_1, "298.257223563"},
                {fd->WGSm, "0"},   {fd->WGSrx, "0"},   {fd->WGSry, "0"},   {fd->WGSrz, "0"},
                {fd->WGSdx, "0"},  {fd->WGSdy, "0"},   {fd->WGSdz, "0"},
                {fd->SourceDatumName, "ED50"}, {fd->LOCa, "6378388"}, {fd->LOCf_1, "297"},
                {fd->LOCm, "0"},   {fd->LOCrx, "0"},   {fd->LOCry, "0"},   {fd->LOCrz, "0"},
                {fd->LOCdx, "-87"}, {fd->LOCdy, "-98"}, {fd->LOCdz, "-121"}};
            for (const auto& [edit, text] : datums)
                UserTypes(edit, text);
            UserClicks(fd->BitBtn1);
        } else if (request.Form == fTMParameters) {
            const std::vector<std::pair<TEdit*, const char*>> parameters{{fTMParameters->CM, "51"},
                                                                         {fTMParameters->RL, "0"},
                                                                         {fTMParameters->SF, "0.9996"},
                                                                         {fTMParameters->FE, "500000"},
                                                                         {fTMParameters->FN, "0"}};
            for (const auto& [edit, text] : parameters)
                UserTypes(edit, text);
            if (const char* keep = std::getenv("XQM_RENDER_DIR"))
                std::unique_ptr<TBitmap>(fTMParameters->GetFormImage())->SaveToFile(String(keep) + "/zentova-tm.png");
        }
        return TDialogAnswer{mrCancel}; // messages read; windows closed with their close box
    });
    GeoForm->DatumTransformation1->Click(); // Settings > "Datum..."
    for (TEdit* selector : {GeoForm->Datum5, GeoForm->Datum6})
        UserClicks(selector); // the first click names datum A
    EXPECT_EQ(GeoForm->Datum5->Text, "WGS84");
    EXPECT_EQ(GeoForm->Datum6->Text, "WGS84");

    UserClicks(GeoForm->SpeedButton9);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Click the TM parameters to mend it."), String::npos) << Messages()[0];
    EXPECT_EQ(GeoForm->Easting->Text, "");

    UserClicks(GeoForm->GrPar);
    EXPECT_EQ(GeoForm->GrPar->Caption, "CM:51 RL:0 SF:0.9996 FE:500000 FN:0 (Click to Edit)");
    EXPECT_EQ(GeoForm->Label14->Caption, GeoForm->GrPar->Caption);
    UserClicks(GeoForm->SpeedButton9);
    EXPECT_EQ(Messages().size(), 1u);
    // cs2cs +proj=tmerc +lon_0=51 +k=0.9996 +x_0=500000 +datum=WGS84 at 46.2 N 52.9 E.
    EXPECT_EQ(GeoForm->Easting->Text, "646589.333");
    EXPECT_EQ(GeoForm->Northing->Text, "5118023.840");

    Answerer::SetResponder({});
    StopZentova();
    StartZentova();
    EXPECT_EQ(GeoForm->GrPar->Caption, "CM:51 RL:0 SF:0.9996 FE:500000 FN:0 (Click to Edit)");
    EXPECT_EQ(fTMParameters->SF->Text, "0.9996");
}

} // namespace

namespace {

// A settings file that cannot be written: one warning with the file and why, and the parameters typed still make
// the labels and the conversion's projection.
TEST_F(TmParameterLabel, UnwritableSettingsFileIsSaidAndTheParametersServeTheRun)
{
    std::filesystem::create_directories(std::string(ZentovaIniFileName())); // a folder where the file should be
    Answerer::SetResponder([](const TDialogRequest& request) {
        if (request.Form == fTMParameters) {
            for (const auto& [edit, text] : std::vector<std::pair<TEdit*, const char*>>{
                     {fTMParameters->CM, "27"}, {fTMParameters->RL, "0"}, {fTMParameters->SF, "0.9996"},
                     {fTMParameters->FE, "500000"}, {fTMParameters->FN, "0"}})
                UserTypes(edit, text);
            return TDialogAnswer{mrCancel};
        }
        return Answerer::CancelAnswer(request);
    });
    UserClicks(GeoForm->GrPar);
    std::vector<TDialogRequest> boxes;
    for (const TDialogRequest& request : Answerer::Requests())
        if (request.Kind != TDialogKind::ModalForm)
            boxes.push_back(request);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Type, mtWarning);
    EXPECT_NE(boxes[0].Text.find("The TM parameters could not be saved:"), String::npos) << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find(std::string(ZentovaIniFileName())), String::npos) << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find("Is a directory"), String::npos) << boxes[0].Text;
    EXPECT_EQ(GeoForm->GrPar->Caption, "CM:27 RL:0 SF:0.9996 FE:500000 FN:0 (Click to Edit)");
    EXPECT_EQ(GeoForm->Label14->Caption, GeoForm->GrPar->Caption);
    Answerer::SetResponder({});
}

} // namespace

} // namespace transform_test
