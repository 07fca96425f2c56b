// Every window of Zentova, the ones it creates at start and the report and new-datum windows it makes on
// demand, opened one after the other on a 1600 x 1000 desktop.
#include "tests/programs/forms/FormChecks.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/uFormEnterData.h"
#include "transform/uFormOutput.h"

namespace {

const bool Desktop = form_checks::UseTestDesktop();

class ZentovaForms : public transform_test::ZentovaShown {};

TEST_F(ZentovaForms, EveryWindowCanBeWorkedWith)
{
    ASSERT_TRUE(Desktop);
    auto* report = new TFormOutput(GeoForm);
    for (int i = 1; i <= 30; ++i)
        report->HelmertMemo->Lines->Add("P" + IntToStr(i) + "\t4512345.678\t512345.678\t4512345.678\t512345.678");
    auto* enterData = new TFormEnterData(GeoForm);
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    form_checks::CheckEveryForm("Zentova", forms);
    delete enterData;
    delete report;
}

TEST_F(ZentovaForms, EveryTextReadsInEveryStyle)
{
    ASSERT_TRUE(Desktop);
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    form_checks::CheckTextsInEveryStyle("Zentova", forms);
}

} // namespace
