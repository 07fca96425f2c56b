#pragma once
// The calculation-details window "Zentova Calculation Details" (`FormOutput`): the report of a fit in the rich
// edit `HelmertMemo`, saved to and opened from files, with cut, copy and paste.
//
// Each estimate of the fit tabs creates one, fills `HelmertMemo`, shows it modally when the tab's report box
// is ticked and frees it. Showing the window marks the text unsaved, so closing it asks "The data will be
// lost. Save it now?". A report saved under the text filter or with a ".txt" name is plain text (CR LF, TABs
// kept); every other save is rich text. A save that fails says why, keeps the file that was there and keeps the
// text unsaved; when it was meant to make room for a close or an open, that close or open does not happen.
#include <functional>
#include <optional>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TFormOutput : public TForm {
public:
    explicit TFormOutput(TComponent* AOwner);

    TPanel* SpeedBar;
    TSpeedButton* OpenButton;
    TSpeedButton* SaveButton;
    TSpeedButton* CutButton;
    TSpeedButton* CopyButton;
    TSpeedButton* PasteButton;
    TRichEdit* HelmertMemo;
    TStatusBar* StatusBar;
    TMainMenu* MainMenu;
    TMenuItem* File1;
    TMenuItem* New1;
    TMenuItem* FileOpen;
    TMenuItem* FileSaveAs;
    TMenuItem* FileExit;
    TMenuItem* Edit1;
    TMenuItem* EditCut;
    TMenuItem* EditCopy;
    TMenuItem* EditPaste;
    TMenuItem* EditFont;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog;

    // Marks the text modified and sizes the window for the report (FitToReport).
    void FormShow(TObject* Sender);
    // Sizes the window so that the whole report shows, never below its designed 485 x 236 nor beyond nine
    // tenths of the screen's work area. Uses the width that MeasureReport found, else measures the lines now.
    void FitToReport();
    // Measures the report's widest line ahead of FitToReport, some thousand lines at a time: a long report
    // would keep the window's thread busy for a long while. After each slice `between(lines measured)` runs
    // (the messages may run there; the lines must not change); a false from it leaves the measuring unfinished
    // and gives false.
    bool MeasureReport(const std::function<bool(int linesMeasured)>& between);
    // The save prompt: with unsaved text asks whether to save it. Yes saves (a cancelled or failed save ends
    // the calling action silently, after the failure's message), No empties the text, Cancel ends the calling
    // action (EAbort).
    void New1Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Unticks the "Report" boxes of the three fit tabs and lets the user tick them again.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FileOpenClick(TObject* Sender);
    void FileSaveAsClick(TObject* Sender);
    void FileExitClick(TObject* Sender);
    void EditCutClick(TObject* Sender);
    void EditCopyClick(TObject* Sender);
    void EditPasteClick(TObject* Sender);

private:
    // Runs SaveDialog and saves the text; false when the dialog was cancelled or the save failed (said).
    bool SaveReport();

    std::optional<int> FReportWidth; // the widest line measured ahead, for the next FitToReport
};

extern TFormOutput* FormOutput;
