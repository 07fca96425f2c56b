// The main window's drawing as a document: New, Open, Save, Save As, Export, and its current file.
#include <atomic>
#include <cerrno>
#include <cstring>

#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/WorkWhilePainting.h"
#include "survey/CanvasJob.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"
#include "survey/unavigation.h"
#include "surveycore/AutoSaveTarget.h"

namespace {

// The key as the settings file has always held it: padded with blanks to 22 characters.
const char* const LastFileSavedKey = "Last File Saved       ";

const char* const ProjectFilter = "Tarvanel [*.xqm]|*.xqm|All Files [*.*]|*.*";
const char* const DxfFilter = "AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*";

// The user-shape layer takes every action of the canvas's mouse tools.
const int AllLayerActions = 15;

// A save that did not reach the disk: said to the user with the system's reason (`error`, errno of the failed
// write) and kept in the events log. The caller leaves everything that would name the file (INI, caption) as it
// was.
void ReportFailedSave(const AnsiString& what, const String& path, int error)
{
    const String text = what + path + ": " + SysErrorMessage(error);
    ShowMessage(text);
    AppendEventLog(text, EventsLogFileName());
}

} // namespace

int TFNav::SaveDrawing(const AnsiString& path)
{
    // The grid and the vessel are drawn afresh by the map timer; a project never stores them.
    fcad->CadClearShapes(GridLayerId);
    fcad->CadClearShapes(VesselLayerId);
    // Written on a thread of its own while the window keeps painting; the job keeps the drawing as it is. The
    // bar runs without an end until the first piece of the file is written, then shows the part written.
    TCanvasJob job(this);
    job.Show(-1);
    std::atomic<double> written{-1};
    return RunWhilePainting([&] {
        errno = 0;
        return fcad->CadSave(path, -1, [&written](double part) { written = part; }) ? 0 : errno != 0 ? errno : EIO;
    }, [&] { job.Show(written); });
}

void TFNav::New1Click(TObject*)
{
    if (MessageDlg("Entire layout will be cleared! Continue?", mtWarning, TMsgDlgButtons() << mbYes << mbNo, 0) !=
        mrYes)
        return;
    fcad->CadClearShapes(-1);
    fcad->ClearDepthLabels();
    fcad->ClearEventLabels();
    AppendEventLog("New layout - cleared all shapes", EventsLogFileName());
    EnsureNavigationLayers(fcad);
    fcad->SetLayerAction(UserShapeLayerId, AllLayerActions);
}

void TFNav::Open1Click(TObject*)
{
    OpenDialog1->Filter = ProjectFilter;
    if (!OpenDialog1->Execute())
        return;
    const String path = OpenDialog1->FileName;
    // Mode 2 adds the file's layers and shapes to the drawing.
    bool opened = false;
    {
        TCanvasJob job(this);
        opened = fcad->CadLoad(path, -1, -1, 2, job.Progress());
    }
    if (opened) {
        SetCurrentFileStatus(path);
        AppendEventLog("Opened file: " + path, EventsLogFileName());
    } else {
        ShowMessage("Failed to open file: " + path + "\n" + fcad->LoadFailure);
    }
    // Whatever the file put on the vessel and grid layers is stale: the map timer draws them afresh.
    VesselLayerId = fcad->LayerFindByName(VesselLayerName);
    GridLayerId = fcad->LayerFindByName(GridLayerName);
    for (const int layer : {VesselLayerId, GridLayerId})
        if (layer >= 0)
            fcad->CadClearShapes(layer);
    fcad->SetLayerAction(UserShapeLayerId, AllLayerActions);
    EnsureNavigationLayers(fcad);
}

void TFNav::Save1Click(TObject*)
{
    const String path =
        AutoSaveTarget(DataPaths.XqmFolder + DateStamp() + " " + HourMinuteStamp() + ".xqm", AutoSavedPaths);
    if (const int error = SaveDrawing(path); error == 0) {
        AutoSavedPaths.insert(path);
        AppendEventLog("Auto-saved: " + path, EventsLogFileName());
        TIniFile(VelmoraIniFileName()).WriteString("FILE", LastFileSavedKey, path);
        Caption = "Velmora - " + path;
    } else {
        ReportFailedSave("Auto-save failed: ", path, error);
    }

    // The profile is kept whether or not the drawing could be written.
    if (fSVP)
        fSVP->StoreProfile();
}

void TFNav::SaveAs1Click(TObject*)
{
    SaveDialog1->Filter = ProjectFilter;
    if (!SaveDialog1->Execute())
        return;
    const String path = SaveDialog1->FileName;
    if (const int error = SaveDrawing(path); error == 0) {
        Caption = "Velmora  <" + path + ">";
        AppendEventLog("Saved As: " + path, EventsLogFileName());
    } else {
        ReportFailedSave("Save As failed: ", path, error);
    }
}

void TFNav::Export1Click(TObject*)
{
    SaveDialog1->Filter = DxfFilter;
    if (!SaveDialog1->Execute())
        return;
    const String path = SaveDialog1->FileName;
    if (!fcad->DXFSave(path))
        ReportFailedSave("Export failed: ", path, errno);
}

void TFNav::SetCurrentFileStatus(const AnsiString& path)
{
    CurrentFilePath = path;
    if (sStatusBar->Panels->Count() <= 3)
        return;
    const String folder = ExtractFilePath(path);
    String shown = ExtractFilePath(ExcludeTrailingPathDelimiter(folder));
    if (shown.empty())
        shown = folder;
    TStatusPanel* panel = sStatusBar->Panels->Items[3];
    panel->Text = shown;
    panel->Width = sStatusBar->Canvas->TextWidth(shown) + 20;
}
