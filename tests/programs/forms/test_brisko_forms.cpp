// Every window of Brisko opened one after the other on a 1600 x 1000 desktop.
#include "tests/monitor/MonitorTesting.h"
#include "tests/programs/forms/FormChecks.h"

namespace {

const bool Desktop = form_checks::UseTestDesktop();

class BriskoForms : public monitor_test::MonitorTest {};

TEST_F(BriskoForms, EveryWindowCanBeWorkedWith)
{
    ASSERT_TRUE(Desktop);
    Start();
    Application->MainForm = fIOMonitor;
    form_checks::CheckEveryForm("Brisko", {fIOMonitor, fAbout, fAverage});
    Application->MainForm = nullptr;
}

TEST_F(BriskoForms, EveryTextReadsInEveryStyle)
{
    ASSERT_TRUE(Desktop);
    Start();
    form_checks::CheckTextsInEveryStyle("Brisko", {fIOMonitor, fAbout, fAverage});
}

} // namespace
