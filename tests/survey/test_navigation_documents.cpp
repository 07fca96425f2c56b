// The main window's drawing as a document: the automatic Save and its file name, Open adding a project to
// the drawing, New, Save As, and saves that fail keeping the previous file, the INI entry and the caption.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/FileWrite.h"
#include "tests/survey/VelmoraTesting.h"

namespace {

using survey_test::ReadBytes;
namespace fs = std::filesystem;

class NavigationDocuments : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        SimulateDiskFull(-1);
        VelmoraTest::TearDown();
    }

    std::string EventsLog() const { return ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log"); }
    String LastFileSaved() const { return Ini().ReadString("FILE", "Last File Saved", ""); }
    int ShapesOn(const char* layerName) const
    {
        const int layer = FNav->fcad->LayerFindByName(layerName);
        int count = 0;
        for (const auto& shape : FNav->fcad->Shapes)
            count += layer >= 0 && shape->LayerId == layer;
        return count;
    }
    std::vector<String> Messages() const
    {
        std::vector<String> texts;
        for (const TDialogRequest& request : Answerer::Requests())
            if (request.Kind == TDialogKind::Message)
                texts.push_back(request.Text);
        return texts;
    }
};

TEST_F(NavigationDocuments, SavesInOneMinuteShareOneFileNamedInIniAndCaption)
{
    TQuarexCanvas* canvas = FNav->fcad;
    canvas->DrawLine(0, 0, 10, 10, UserShapeLayerId);
    canvas->DrawPoint(5, 5, VesselLayerId);
    FNav->Save1Click(FNav);
    SetClock(2025, 3, 7, 14, 23, 59, 999);
    canvas->DrawLine(20, 20, 30, 30, UserShapeLayerId);
    FNav->Save1Click(FNav);

    const String path = String(Root.string()) + "/2025-03-07/XQM/2025-03-07 1423.xqm";
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(std::string(DataPaths.XqmFolder)))
        ++files;
    EXPECT_EQ(files, 1);
    EXPECT_EQ(LastFileSaved(), path);
    EXPECT_EQ(String(FNav->Caption), "Velmora - " + path);
    EXPECT_EQ(ShapesOn(VesselLayerName), 0) << "the vessel is never stored";

    // The second save holds both lines.
    TQuarexCanvas reread(nullptr);
    ASSERT_TRUE(reread.CadLoad(path, -1, -1, 0));
    EXPECT_EQ(reread.Shapes.size(), 2u);
    EXPECT_NE(EventsLog().find("Auto-saved: " + path), std::string::npos);
}

TEST_F(NavigationDocuments, SaveAfterMidnightStaysInTheStartUpDayFolder)
{
    SetClock(2025, 3, 8, 0, 10, 0, 0);
    FNav->Save1Click(FNav);
    const String path = String(Root.string()) + "/2025-03-07/XQM/2025-03-08 0010.xqm";
    EXPECT_TRUE(fs::exists(std::string(path)));
    EXPECT_EQ(LastFileSaved(), path);
}

TEST_F(NavigationDocuments, OpenAddsTheFileAndEmptiesVesselAndGrid)
{
    // A project holding a user line and, as an old program might have stored them, a vessel and a grid line.
    const std::string project = (Folder / "plan.xqm").string();
    {
        TQuarexCanvas source(nullptr);
        source.DrawLine(0, 0, 100, 100, source.LayerOpen("survey"));
        source.DrawLine(1, 1, 2, 2, source.LayerOpen(VesselLayerName));
        source.DrawLine(3, 3, 4, 4, source.LayerOpen(GridLayerName));
        ASSERT_TRUE(source.CadSave(project, -1));
    }
    for (int i = 0; i < 2; ++i) {
        Answerer::QueueAnswer(TDialogAnswer(mrOk, project));
        FNav->Open1Click(FNav);
    }
    EXPECT_EQ(ShapesOn("survey"), 2) << "each open adds the file's shapes";
    EXPECT_EQ(ShapesOn(VesselLayerName), 0);
    EXPECT_EQ(ShapesOn(GridLayerName), 0);
    EXPECT_EQ(VesselLayerId, FNav->fcad->LayerFindByName(VesselLayerName));
    EXPECT_EQ(FNav->fcad->GetLayerAction(UserShapeLayerId), 15);
    EXPECT_EQ(CurrentFilePath, project);
    EXPECT_NE(EventsLog().find("Opened file: " + project), std::string::npos);
    for (const TDialogRequest& request : Answerer::Requests()) {
        if (request.Kind == TDialogKind::OpenFile) {
            EXPECT_EQ(request.Filter, "Tarvanel [*.xqm]|*.xqm|All Files [*.*]|*.*");
            EXPECT_EQ(request.Caption, "Open");
        }
    }

    // Files that cannot be opened: each said with why, and not logged as opened.
    const std::string broken = (Folder / "broken.xqm").string();
    survey_test::WriteBytes(broken, std::string("\0\1\2 not a project", 17));
    const std::string folder = (Folder / "folder.xqm").string();
    std::filesystem::create_directory(folder);
    // A good shape and then one that is not: nothing of the file is drawn.
    const std::string damaged = (Folder / "damaged.xqm").string();
    survey_test::WriteBytes(damaged, "LAYER hostile\nLINE 0 0 5 5 0 0 1\nPOINT nan 2 0 0 1 0\n");
    // What is no project file: a point list, a note, a FIFO without a writer (which would hold the window until
    // another program writes to it), an endless device and a sparse file of 2 GiB (read whole, they would fill
    // the memory or take many seconds): each refused at once, unread.
    const std::string points = (Folder / "points.xqm").string();
    survey_test::WriteBytes(points, "500007 4500007 10\n500008 4500008 11\n");
    const std::string note = (Folder / "note.xqm").string();
    survey_test::WriteBytes(note, "unread\n");
    const std::string fifo = (Folder / "fifo.xqm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = (Folder / "sparse.xqm").string();
    survey_test::WriteBytes(sparse, "");
    fs::resize_file(sparse, std::uintmax_t{2} << 30);
    const char* const noProject = "It is not a project file: it holds no record of a drawing.";
    const size_t shapes = FNav->fcad->Shapes.size();
    const std::pair<std::string, const char*> failures[] = {
        {broken, "It is no project file: neither a compressed drawing nor text."},
        {damaged, "Line 3: the POINT record holds \"nan\", which is no number the drawing can hold."},
        {folder, "Is a directory"},
        {(Folder / "missing.xqm").string(), "No such file or directory"},
        {points, noProject},
        {note, noProject},
        {fifo, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {sparse, "The file is larger than 537395200 bytes, more than a project file holds."},
    };
    for (const auto& [path, reason] : failures) {
        Answerer::QueueAnswer(TDialogAnswer(mrOk, path));
        FNav->Open1Click(FNav);
        EXPECT_EQ(EventsLog().find("Opened file: " + path), std::string::npos);
        EXPECT_EQ(Messages().back(), "Failed to open file: " + path + "\n" + reason);
    }
    EXPECT_EQ(FNav->fcad->Shapes.size(), shapes);
    EXPECT_LT(FNav->fcad->LayerFindByName("hostile"), 0);
    EXPECT_EQ(CurrentFilePath, project);
}

TEST_F(NavigationDocuments, NewClearsOnlyWhenConfirmed)
{
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "Yes" : "No");
        TQuarexCanvas* canvas = FNav->fcad;
        canvas->DrawLine(0, 0, 1, 1, UserShapeLayerId);
        canvas->AddDepthLabel(5, 5, 12.5);
        canvas->AddEventLabel(6, 6, 1);
        const size_t shapes = canvas->Shapes.size();
        Answerer::QueueAnswer(answer);
        FNav->New1Click(FNav);
        const TDialogRequest& question = Answerer::Requests().back();
        EXPECT_EQ(question.Text, "Entire layout will be cleared! Continue?");
        EXPECT_EQ(question.Type, mtWarning);
        const bool cleared = answer == mrYes;
        EXPECT_EQ(canvas->Shapes.size(), cleared ? 0u : shapes);
        EXPECT_EQ(canvas->DepthLabels.empty(), cleared);
        EXPECT_EQ(canvas->EventLabels.empty(), cleared);
        EXPECT_EQ(EventsLog().find("New layout - cleared all shapes") != std::string::npos, cleared);
        EXPECT_GE(canvas->LayerFindByName("quarex_usershape"), 0) << "layers stay";
    }
}

TEST_F(NavigationDocuments, SaveAsNamesTheFileInTheCaptionOnly)
{
    const std::string path = (Folder / "copy.xqm").string();
    Answerer::QueueAnswer(TDialogAnswer(mrOk, path));
    FNav->SaveAs1Click(FNav);
    EXPECT_EQ(Answerer::Requests().back().Caption, "Save As");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(String(FNav->Caption), "Velmora  <" + path + ">");
    EXPECT_EQ(LastFileSaved(), "");
    EXPECT_NE(EventsLog().find("Saved As: " + path), std::string::npos);
}

// While the profile is in use each Save keeps its four memos in the SVP day folder, also when the drawing
// could not be written.
TEST_F(NavigationDocuments, SaveKeepsTheProfileMemosWhileTheProfileIsUsed)
{
    // The names the sound velocity window reads at start-up.
    const std::pair<TMemo*, const char*> memos[] = {{fSVP->mRawSVData, " mRawSVData.ini"},
                                                    {fSVP->mRawSVExtracted, " mRawSVExtracted.ini"},
                                                    {fSVP->mSortedAveragedSV, " mSortedAveragedSV.ini"},
                                                    {fSVP->mSVPColumn, " mSVPColumn.ini"}};
    for (const auto& [memo, suffix] : memos)
        memo->Lines->SetText(String("1.0 1500.2\r\n") + suffix);
    const auto file = [](const char* suffix) { return std::string(DataPaths.SvpFolder) + "2025-03-07" + suffix; };

    fSVP->cUseSVP->Checked = false;
    FNav->Save1Click(FNav);
    for (const auto& [memo, suffix] : memos)
        EXPECT_FALSE(fs::exists(file(suffix))) << suffix;

    fSVP->cUseSVP->Checked = true;
    DataPaths.XqmFolder = DataPaths.XqmFolder + "missing/";
    FNav->Save1Click(FNav);
    EXPECT_NE(EventsLog().find("Auto-save failed: "), std::string::npos);
    for (const auto& [memo, suffix] : memos)
        EXPECT_EQ(ReadBytes(file(suffix)), "1.0 1500.2\r\n" + std::string(suffix) + "\r\n") << suffix;
}

// A profile in use, kept by Save alone: after a restart of the program the same profile is in use, and the
// offsets window shows it in force instead of the single sound velocity.
TEST_F(NavigationDocuments, ProfileKeptBySaveIsInUseAfterARestart)
{
    const char* const texts[] = {"raw 1\r\n", "0,1480.000\r\n", "0,1480.000,1\r\n", "1480.00\r\n1481.50\r\n"};
    const auto memos = [] {
        return std::vector<TMemo*>{fSVP->mRawSVData, fSVP->mRawSVExtracted, fSVP->mSortedAveragedSV,
                                   fSVP->mSVPColumn};
    };
    for (size_t i = 0; i < 4; ++i)
        memos()[i]->Text = texts[i];
    fSVP->cUseSVP->Checked = true;
    EXPECT_FALSE(Offsets->SV->Enabled);
    FNav->Save1Click(FNav);

    CloseMainWindow();
    FreeForms();
    Start();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(String(memos()[i]->Text), texts[i]) << i;
    EXPECT_TRUE(fSVP->cUseSVP->Checked);
    EXPECT_FALSE(Offsets->SV->Enabled) << "the single sound velocity is not in force";
    EXPECT_EQ(String(Offsets->bSVP->Caption), fSVP->Turkish ? "Ses Hızı Profili Devrede" : "SVP Profile Used");
}

// A save that cannot reach the disk is said and logged as failed; the previous file, the INI entry and the
// caption stay as the last good save left them.
TEST_F(NavigationDocuments, FailedSavesKeepThePreviousFileIniAndCaption)
{
    TQuarexCanvas* canvas = FNav->fcad;
    canvas->DrawLine(0, 0, 10, 10, UserShapeLayerId);
    FNav->Save1Click(FNav);
    const String saved = LastFileSaved();
    const std::string before = ReadBytes(std::string(saved));
    const String caption = FNav->Caption;
    ASSERT_FALSE(before.empty());
    canvas->DrawLine(50, 50, 60, 60, UserShapeLayerId);

    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        int reason;  // errno of the failed write
    };
    const TDataPaths good = DataPaths;
    const std::string blocker = (Folder / "blocker").string();
    survey_test::WriteBytes(blocker, "a file where the folder should be");
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const std::string xqm = std::string(ExcludeTrailingPathDelimiter(DataPaths.XqmFolder));
    const std::string elsewhere = (Folder / "elsewhere").string();
    fs::create_directory(elsewhere);
    const std::vector<Case> cases{
        {"folder that cannot hold the file", [&] { DataPaths.XqmFolder = blocker + "/XQM/"; },
         [&] { DataPaths = good; }, ENOTDIR},
        // The disk fills up during the write and is freed while the message is on screen.
        {"write error", [] { SimulateDiskFull(0); }, [] {}, ENOSPC},
        // A file-size limit (ulimit -f) below the drawing, lifted while the message is on screen: the program
        // ignores SIGXFSZ, which would end it, and the write fails.
        {"file-size limit",
         [&] {
             Application->Initialize();
             rlimit limited = unlimited;
             limited.rlim_cur = 64;
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
         },
         [] {}, EFBIG},
        // The day's folder replaced by a link to another user's folder is not written through.
        {"folder replaced by a link",
         [&] {
             fs::rename(xqm, xqm + ".real");
             fs::create_directory_symlink(elsewhere, xqm);
         },
         [&] {
             fs::remove(xqm);
             fs::rename(xqm + ".real", xqm);
         },
         LinkInPathError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const String target = DataPaths.XqmFolder + "2025-03-07 1423.xqm";
        Answerer::SetResponder([&unlimited](const TDialogRequest&) {
            SimulateDiskFull(-1);
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            return TDialogAnswer(mrOk);
        });
        FNav->Save1Click(FNav);
        c.mend();
        const String said = "Auto-save failed: " + target + ": " + SysErrorMessage(c.reason);
        EXPECT_EQ(Messages().back(), said);
        EXPECT_NE(EventsLog().find(said), std::string::npos);
        EXPECT_EQ(ReadBytes(std::string(saved)), before);
        EXPECT_EQ(LastFileSaved(), saved);
        EXPECT_EQ(String(FNav->Caption), caption);
    }

    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";

    // Save As and Export say theirs in the same way, with the file and the system's reason.
    SimulateDiskFull(0);
    const std::string copy = (Folder / "copy.xqm").string();
    const std::string drawing = (Folder / "plan.dxf").string();
    Answerer::QueueAnswer(TDialogAnswer(mrOk, copy));
    FNav->SaveAs1Click(FNav);
    SimulateDiskFull(0);
    Answerer::QueueAnswer(TDialogAnswer(mrOk, drawing));
    FNav->Export1Click(FNav);
    SimulateDiskFull(-1);
    EXPECT_EQ(String(FNav->Caption), caption);
    const std::string full = std::string(": ") + SysErrorMessage(ENOSPC);
    EXPECT_NE(EventsLog().find("Save As failed: " + copy + full), std::string::npos);
    EXPECT_NE(EventsLog().find("Export failed: " + drawing + full), std::string::npos);
    const std::vector<String> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Export failed: " + drawing + full), messages.end());
    EXPECT_EQ(EventsLog().find("Saved As: "), std::string::npos);
}

}  // namespace
