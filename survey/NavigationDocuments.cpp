// The main window's project Save and its current file.
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/DataPaths.h"
#include "survey/DateStamp.h"
#include "survey/EventLog.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"
#include "survey/unavigation.h"

namespace {

// The key as the settings file has always held it: padded with blanks to 22 characters.
const char* const LastFileSavedKey = "Last File Saved       ";

// The four memo files of the profile in the SVP day folder, in memo order.
const char* const ProfileFileSuffixes[4] = {" mRawSVData.INI", " mRawSVExtracted.INI", " mSortedAveragedSV.INI",
                                            " mSVPColumn.INI"};

} // namespace

void TFNav::Save1Click(TObject*)
{
    const String path = DataPaths.XqmFolder + DateStamp() + " " + HourMinuteStamp() + ".xqm";
    // The grid and the vessel are drawn afresh by the map timer; a project never stores them.
    fcad->CadClearShapes(GridLayerId);
    fcad->CadClearShapes(VesselLayerId);
    fcad->CadSave(path, -1);
    AppendEventLog("Auto-saved: " + path, EventsLogFileName());
    TIniFile(VelmoraIniFileName()).WriteString("FILE", LastFileSavedKey, path);
    Caption = "Velmora - " + path;

    if (fSVP && fSVP->cUseSVP->Checked) {
        TMemo* const memos[4] = {fSVP->mRawSVData, fSVP->mRawSVExtracted, fSVP->mSortedAveragedSV,
                                 fSVP->mSVPColumn};
        for (int i = 0; i < 4; ++i)
            memos[i]->Lines->SaveToFile(DataPaths.SvpFolder + DateStamp() + ProfileFileSuffixes[i]);
    }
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
