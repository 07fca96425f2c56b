// The main window's long jobs on its drawing (point list, DXF and KMZ imports, project save and open): the
// window handles its messages while each runs, shows the job's bar in the status bar with the commands closed,
// and is back as it was afterwards.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/UserInput.h"
#include "survey/LocalGridTexts.h"
#include "survey/UGPS.h"
#include "surveycore/QuarexKMZLoader.h"
#include "tests/support/BrokenKmz.h"
#include "tests/support/KmzFile.h"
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
        survey_test::UseWgs84Utm("3");
    }

    // The bar of the running job in the status bar's panel, null when none shows.
    TProgressBar* JobBar() const
    {
        for (int i = 0; i < FNav->pRealtime->ControlCount(); ++i)
            if (auto* bar = dynamic_cast<TProgressBar*>(FNav->pRealtime->Controls(i)); bar && bar->Visible)
                return bar;
        return nullptr;
    }

    // "point x y", "polyline x y x y ..." or "text caption x y" for each shape of the layer, in drawing order,
    // the coordinates to the last bit.
    std::vector<std::string> ShapesOf(const String& layerName) const
    {
        const int layer = FNav->fcad->LayerFindByName(layerName);
        std::vector<std::string> shapes;
        for (const auto& shape : FNav->fcad->Shapes) {
            if (shape->LayerId != layer)
                continue;
            if (const auto* point = dynamic_cast<const TQPoint*>(shape.get()))
                shapes.push_back("point" + Coordinates(point->X, point->Y));
            else if (const auto* text = dynamic_cast<const TQText*>(shape.get()))
                shapes.push_back("text " + std::string(text->Caption) + Coordinates(text->X, text->Y));
            else if (const auto* line = dynamic_cast<const TQPolyline*>(shape.get())) {
                std::string vertices = line->Closed ? "closed polyline" : "polyline";
                for (const auto& vertex : line->Points)
                    vertices += Coordinates(vertex.X, vertex.Y);
                shapes.push_back(vertices);
            } else
                shapes.push_back("kind " + std::to_string(shape->Kind));
        }
        return shapes;
    }

    static std::string Coordinates(double x, double y)
    {
        char text[64];
        std::snprintf(text, sizeof text, " %a %a", x, y);
        return text;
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
    const std::string placemarksPath = (Folder / "placemarks.kmz").string();
    WriteBytes(listPath, list);
    WriteBytes(drawingPath, drawing);
    WriteKmz(placemarksPath, ManyPlacemarks(points / 4));

    struct Job {
        const char* name;
        std::function<void()> run;
    };
    const Job jobs[] = {
        {"point-list-import", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, listPath)); FNav->Import1Click(FNav); }},
        {"dxf-import", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, drawingPath)); FNav->Import1Click(FNav); }},
        {"project-save", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, projectPath)); FNav->SaveAs1Click(FNav); }},
        {"project-open", [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, projectPath)); FNav->Open1Click(FNav); }},
        {"kmz-import",
         [&] { Answerer::QueueAnswer(TDialogAnswer(mrOk, placemarksPath)); FNav->Import1Click(FNav); }},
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
    EXPECT_EQ(count("placemarks"), 2 * points / 4) << "a shape and a name for each placemark";
    EXPECT_TRUE(std::filesystem::exists(projectPath));
}

// The Realtime button in both its looks (navy "Start", white "Stop" on green) while a point list is imported:
// it keeps its own Enabled as the class library does, but with its bar closed a click does nothing and the
// button is drawn without its caption's colour, as a closed command is; afterwards it looks and clicks as
// before the job. The map takes no press meanwhile.
TEST_F(NavigationLongJobs, RealtimeButtonLooksClosedWhileAJobRuns)
{
    // Long enough for the window to handle its messages on the way on a fast machine.
    std::string list;
    for (int i = 1; i <= 200000; ++i)
        list += std::to_string(i) + " " + std::to_string(452000 + i % 1000) + " " +
                std::to_string(4512000 + i / 1000) + " -" + std::to_string(i % 40) + ".5\n";
    // The button's pixels in the window's image, row by row.
    const auto buttonPixels = [&](const char* shot) {
        std::unique_ptr<TBitmap> image(FNav->GetFormImage());
        survey_test::SaveWindowShot(FNav, shot);
        const TPoint window = FNav->ClientToScreen(TPoint(0, 0));
        const TPoint button = FNav->Realtime->ClientToScreen(TPoint(0, 0));
        const int left = button.X - window.X;
        const int top = button.Y - window.Y + image->Height - FNav->ClientHeight; // below the menu bar
        std::vector<TColor> pixels;
        for (int y = top; y < top + FNav->Realtime->Height; ++y)
            for (int x = left; x < left + FNav->Realtime->Width; ++x)
                pixels.push_back(image->Canvas->Pixels[x][y]);
        return pixels;
    };
    int clicks = 0, mapPresses = 0;
    FNav->Realtime->OnClick = [&](TObject*) { ++clicks; };
    FNav->fcad->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mapPresses; };
    for (const bool running : {false, true}) {
        const std::string looks = running ? "stop" : "start";
        SCOPED_TRACE(looks);
        // A list of its own, as an unchanged list is not read again.
        const std::string listPath = (Folder / (looks + ".xyz")).string();
        WriteBytes(listPath, list);
        FNav->ShowRealtimeButton(running);
        const TColor caption = FNav->Realtime->Font->Color;
        const std::vector<TColor> before = buttonPixels(("realtime-button-" + looks + "-before-job").c_str());
        ASSERT_GT(std::count(before.begin(), before.end(), caption), 0) << "no caption found in the button";

        int ticks = 0, clicksInJob = 0;
        std::vector<TColor> during;
        bool ownEnabled = true;
        TTimer timer(nullptr);
        timer.Interval = 1;
        timer.OnTimer = [&](TObject*) {
            if (!FNav->CanvasJobRunning || ticks++ > 0)
                return;
            during = buttonPixels(("realtime-button-" + looks + "-during-job").c_str());
            ownEnabled = FNav->Realtime->Enabled;
            const int clicksBefore = clicks;
            UserClicks(FNav->Realtime);
            clicksInJob = clicks - clicksBefore;
            UserClicks(FNav->fcad);
        };
        timer.Enabled = true;
        Answerer::QueueAnswer(TDialogAnswer(mrOk, listPath));
        FNav->Import1Click(FNav);
        timer.Enabled = false;
        ASSERT_GT(ticks, 0) << "the window handled no message while the job ran";
        EXPECT_TRUE(ownEnabled);
        EXPECT_EQ(clicksInJob, 0) << "the button took a click while its bar was closed";
        EXPECT_EQ(mapPresses, 0) << "the map took a press while the job ran on its drawing";
        EXPECT_EQ(std::count(during.begin(), during.end(), caption), 0) << "drawn as an open command";
        EXPECT_NE(during, before);

        EXPECT_EQ(buttonPixels(("realtime-button-" + looks + "-after-job").c_str()), before);
        const int clicksBefore = clicks;
        UserClicks(FNav->Realtime);
        EXPECT_EQ(clicks - clicksBefore, 1);
        FNav->Realtime->Down = false;
    }
}

// A large archive's import shows a bar that rises while the window keeps handling its messages, then clears;
// the drawing is the one a reading without any of that gives, each point converted with the texts of the
// settings window: the same shapes, in the same order, to the last bit.
TEST_F(NavigationLongJobs, PlacemarkImportShowsItsProgressAndDrawsWhatTheLoaderReads)
{
    const std::string path = (Folder / "survey.kmz").string();
    WriteKmz(path, ManyPlacemarks(30000));
    // A local datum of seven parameters on the international ellipsoid, so every step of the conversion counts.
    const std::pair<TLabeledEdit*, const char*> datum[] = {
        {FGPS->edSMA, "6378388"}, {FGPS->edIF, "0.0033670033670034"}, {FGPS->edPPM, "-1.2"}, {FGPS->edRX, "0.2"},
        {FGPS->edRY, "-0.15"},    {FGPS->edRZ, "0.6"},  {FGPS->edSX, "87.5"}, {FGPS->edSY, "98.2"},
        {FGPS->edSZ, "121.4"}};
    for (const auto& [edit, text] : datum)
        edit->Text = text;
    int ticks = 0;
    std::vector<int> positions; // at each message handled while the bar had an end
    int barMax = 0;
    TTimer timer(nullptr);
    timer.Interval = 1;
    timer.OnTimer = [&](TObject*) {
        TProgressBar* bar = JobBar();
        if (!FNav->CanvasJobRunning || !bar)
            return;
        ++ticks;
        if (bar->Max == 0)
            return; // the archive still opening: a bar without an end
        barMax = bar->Max;
        if (positions.empty() || positions.back() < barMax / 4)
            survey_test::SaveWindowShot(FNav, "main-window-kmz-import-progress");
        positions.push_back(bar->Position);
    };
    timer.Enabled = true;
    Answerer::QueueAnswer(TDialogAnswer(mrOk, path));
    FNav->Import1Click(FNav);
    timer.Enabled = false;
    EXPECT_GT(ticks, 0) << "the window handled no message while the placemarks were read";
    ASSERT_FALSE(positions.empty()) << "the bar never told how far the import was";
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_LE(positions.back(), barMax);
    EXPECT_EQ(JobBar(), nullptr);
    EXPECT_FALSE(FNav->CanvasJobRunning);
    EXPECT_TRUE(FNav->File1->Enabled);

    // Each point through the conversion prepared from the settings window's texts read again, as a reading on
    // the window's own thread converts it.
    TQuarexKMZLoader loader;
    const auto conversion = PrepareGeoToGrid(WgsToLocalDatumPair(), LocalTmParameters(), WgsToLocalEllipsoidPair());
    ASSERT_TRUE(conversion);
    loader.OnConvert = [&](double lat, double lon, double& x, double& y) {
        const auto grid = GeoToGridPoint(*conversion, lat, lon);
        ASSERT_TRUE(grid);
        x = static_cast<double>((*grid)[0]);
        y = static_cast<double>((*grid)[1]);
    };
    ASSERT_TRUE(loader.LoadFile(path));
    std::vector<std::string> expected;
    for (const TKMLPoint& point : loader.GetPoints())
        expected.push_back("point" + Coordinates(point.X, point.Y));
    for (const auto& line : loader.GetLines()) {
        std::string vertices = "polyline";
        for (const TKMLPoint& point : line)
            vertices += Coordinates(point.X, point.Y);
        expected.push_back(vertices);
    }
    for (const TKMLPlacemark& placemark : loader.Placemarks)
        expected.push_back("text " + std::string(placemark.Name) +
                           Coordinates(placemark.Geometries[0].Points[0].X, placemark.Geometries[0].Points[0].Y));
    ASSERT_EQ(expected.size(), 2u * 30000);
    EXPECT_EQ(ShapesOf("survey"), expected);
}

// A damaged archive and a large KML whose placemarks all lack a usable geometry: each is said with its file
// and reason once the bar is gone and the commands are back, and the layer stays empty.
TEST_F(NavigationLongJobs, PlacemarkImportFailuresAreSaidWithTheWindowWhole)
{
    const std::string damaged = WriteBrokenKmz(Folder).Damaged.string();
    const std::string broken = (Folder / "broken.kml").string();
    WriteBytes(broken, ManyPlacemarks(30000, ""));
    const struct {
        std::string Path;
        std::string Layer;
        std::string Message;
    } cases[] = {
        {damaged, "damaged",
         "Failed to load KML/KMZ file: Failed to read extracted KML file \"" + damaged + "\": Zlib error: data error"},
        {broken, "broken", "Failed to load KML/KMZ file: No placemark with coordinates found \"" + broken + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        String said;
        bool windowWhole = false;
        Answerer::SetResponder([&](const TDialogRequest& request) {
            said = request.Text;
            windowWhole = JobBar() == nullptr && !FNav->CanvasJobRunning && FNav->File1->Enabled && FNav->fcad->Enabled;
            return TDialogAnswer(mrOk);
        });
        Answerer::QueueAnswer(TDialogAnswer(mrOk, c.Path));
        FNav->Import1Click(FNav);
        Answerer::SetResponder({});
        EXPECT_EQ(said, c.Message);
        EXPECT_TRUE(windowWhole);
        EXPECT_EQ(JobBar(), nullptr);
        EXPECT_FALSE(FNav->CanvasJobRunning);
        EXPECT_TRUE(ShapesOf(c.Layer).empty());
    }
}

} // namespace
