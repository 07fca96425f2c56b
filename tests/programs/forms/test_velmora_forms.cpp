// Every window of Velmora, as the program creates them, opened one after the other on a 1600 x 1000 desktop.
#include "tests/programs/forms/FormChecks.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

const bool Desktop = form_checks::UseTestDesktop();

class VelmoraForms : public survey_test::VelmoraTest {};

TEST_F(VelmoraForms, EveryWindowCanBeWorkedWith)
{
    ASSERT_TRUE(Desktop);
    Start();
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.push_back(Screen->Forms(i));
    form_checks::CheckEveryForm("Velmora", forms);
}

} // namespace
