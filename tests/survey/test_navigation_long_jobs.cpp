// The main window's long jobs on its drawing (point list and DXF imports, project save and open): the window
// handles its messages while each runs, shows the job's bar in the status bar with the commands closed, and
// is back as it was afterwards.
#include <filesystem>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Timer.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::WriteBytes;

class NavigationLongJobs : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
    }

    // The bar of the running job in the status bar's panel, null when none shows.
    TProgressBar* JobBar() const
    {
        for (int i = 0; i < FNav->pRealtime->ControlCount(); ++i)
            if (auto* bar = dynamic_cast<TProgressBar*>(FNav->pRealtime->Controls(i)); bar && bar->Visible)
                return bar;
        return nullptr;
    }
};

TEST_F(NavigationLongJobs, WindowHandlesItsMessagesWhileEachJobRuns)
{
    const int points = 200000;
    std::string list, drawing = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 1; i <= points; ++i) {
        const std::string x = std::to_string(452000 + i % 1000), y = std::to_string(4512000 + i / 1000);
        list += std::to_string(i) + " " + x + " " + y + " -" + std::to_string(i % 40) + ".5\n";
        drawing += "0\nPOINT\n8\n0\n10\n" + x + "\n20\n" + y + "\n";
    }
    drawing += "0\nENDSEC\n0\nEOF\n";
    const std::string listPath = (Folder / "soundings.xyz").string();
    const std::string drawingPath = (Folder / "points.dxf").string();
    const std::string projectPath = (Folder / "survey.xqm").string();
    WriteBytes(listPath, list);
    WriteBytes(drawingPath, drawing);

    struct Job {
        const char* name;
        std::function<void()> run;
    };
    const Job jobs[] = {
        {"point-list-import", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, listPath)); FNav->Import1Click(FNav); }},
        {"dxf-import", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, drawingPath)); FNav->Import1Click(FNav); }},
        {"project-save", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, projectPath)); FNav->SaveAs1Click(FNav); }},
        {"project-open", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, projectPath)); FNav->Open1Click(FNav); }},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        int ticks = 0;
        bool barShown = true, commandsClosed = true;
        TTimer timer(nullptr);
        timer.Interval = 1;
        timer.OnTimer = [&](TObject*) {
            if (!FNav->CanvasJobRunning)
                return;
            if (++ticks == 1)
                survey_test::SaveWindowShot(FNav, (std::string("main-window-") + job.name).c_str());
            barShown = barShown && JobBar() != nullptr;
            commandsClosed = commandsClosed && !FNav->File1->Enabled && !FNav->tDraw->Enabled && !FNav->fcad->Enabled;
        };
        timer.Enabled = true;
        job.run();
        timer.Enabled = false;
        EXPECT_GT(ticks, 0) << "the window handled no message while the job ran";
        EXPECT_TRUE(barShown);
        EXPECT_TRUE(commandsClosed);
        EXPECT_FALSE(FNav->CanvasJobRunning);
        EXPECT_EQ(JobBar(), nullptr);
        EXPECT_TRUE(FNav->File1->Enabled);
        EXPECT_TRUE(FNav->tDraw->Enabled);
        EXPECT_TRUE(FNav->fcad->Enabled);
    }
    // Every job did its work: the list's points and labels, the drawing's points, the file and all of it read back.
    const auto count = [&](const String& layerName) {
        const int layer = FNav->fcad->LayerFindByName(layerName);
        int shapes = 0;
        for (const auto& shape : FNav->fcad->Shapes)
            shapes += shape->LayerId == layer;
        return shapes;
    };
    EXPECT_EQ(count("soundings"), 2 * 2 * points) << "imported, then added again by the open";
    EXPECT_EQ(count("_dxf_points.dxf"), 2 * points);
    EXPECT_TRUE(std::filesystem::exists(projectPath));
}

} // namespace
