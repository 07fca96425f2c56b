// Every window of Velmora, as the program creates them, opened one after the other on a 1600 x 1000 desktop.
#include "tests/programs/forms/FormChecks.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

const bool Desktop = form_checks::UseTestDesktop();

class VelmoraForms : public survey_test::VelmoraTest {};

std::vector<TCustomForm*> EveryForm()
{
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    return forms;
}

TEST_F(VelmoraForms, EveryWindowCanBeWorkedWith)
{
    ASSERT_TRUE(Desktop);
    Start();
    form_checks::CheckEveryForm("Velmora", EveryForm());
}

// The windows as a start with a dark style stored creates them.
TEST_F(VelmoraForms, EveryWindowCreatedInADarkStyleCanBeWorkedWith)
{
    ASSERT_TRUE(Desktop);
    ASSERT_TRUE(TStyleManager::TrySetStyle("Carbon"));
    Start();
    form_checks::CheckEveryForm("Velmora", EveryForm());
}

TEST_F(VelmoraForms, EveryTextReadsInEveryStyle)
{
    ASSERT_TRUE(Desktop);
    Start();
    form_checks::CheckTextsInEveryStyle("Velmora", EveryForm());
}

} // namespace
