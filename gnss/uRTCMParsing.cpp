/*
 * Shows the RTCM parsing report in one reusable window and saves it to a dated log file when the
 * window is closed. ShowRTCMParsingReport creates the window on first use, clears it, shows it and
 * fills it line by line from BuildRTCMReport. "Save && Close" joins the memo lines with CRLF and
 * writes them to the path from RTCMReportPath for the moment of closing.
 */
#include "gnss/uRTCMParsing.h"

#include <cerrno>

#include "platform/os/DataRoot.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

// The single report window: created on the first report, owned by Application and reused for every
// later one.
TfRTCMParsing* fRTCMParsing = nullptr;

namespace {

constexpr int Margin = 8;
constexpr int ButtonBand = 40;  // below the memo, where the buttons sit
constexpr int ButtonHeight = 25;
constexpr int CloseButtonWidth = 128;
// A receive buffer shorter than this is treated as no data: it is logged, and no window is opened.
constexpr int MinimumReportBytes = 6;

}  // namespace

TfRTCMParsing::TfRTCMParsing(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "RTCM Message Parser";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    Font->Name = "Segoe UI";
    ClientWidth = 624;
    ClientHeight = 441;

    MemoRTCM = new TMemo(this);
    MemoRTCM->Parent = this;
    MemoRTCM->ReadOnly = true;
    MemoRTCM->ScrollBars = ssBoth;
    MemoRTCM->WordWrap = false;
    MemoRTCM->Font->Name = "Consolas";

    btnClear = new TButton(this);
    btnClear->Parent = this;
    btnClear->Caption = "Clear";
    btnClear->OnClick = [this](TObject* Sender) { btnClearClick(Sender); };

    btnClose = new TButton(this);
    btnClose->Parent = this;
    btnClose->Caption = "Save && Close";
    btnClose->OnClick = [this](TObject* Sender) { btnCloseClick(Sender); };

    OnResize = [this](TObject*) { PlaceControls(); };
    // Called once here so the controls have their bounds before any resize.
    PlaceControls();
}

void TfRTCMParsing::PlaceControls()
{
    const int width = ClientWidth, height = ClientHeight;
    MemoRTCM->SetBounds(Margin, Margin, width - 2 * Margin, height - Margin - ButtonBand);
    // With the 624 by 441 client area, the memo is 608 by 393 at (8, 8), both buttons sit at top
    // 408, and the close button's left edge is at 488.
    const int buttonTop = height - ButtonBand + (ButtonBand - ButtonHeight) / 2;
    btnClear->SetBounds(Margin, buttonTop, 75, ButtonHeight);
    btnClose->SetBounds(width - Margin - CloseButtonWidth, buttonTop, CloseButtonWidth, ButtonHeight);
}

void TfRTCMParsing::AddLine(const String& Text)
{
    MemoRTCM->Lines->Add(Text);
}

void TfRTCMParsing::ClearReport()
{
    MemoRTCM->Clear();
}

void TfRTCMParsing::btnClearClick(TObject*)
{
    ClearReport();
}

void TfRTCMParsing::btnCloseClick(TObject*)
{
    // An empty memo writes no file and simply closes.
    if (MemoRTCM->Lines->Count() > 0) {
        const String path = RTCMReportPath(Now());
        String text;
        for (int i = 0; i < MemoRTCM->Lines->Count(); ++i)
            text += MemoRTCM->Lines->Strings(i) + "\r\n";
        // A report that cannot be written is said, and the window closes all the same: the memo is not the
        // record the survey depends on, and a window that refuses to close helps nobody at sea.
        errno = 0;
        if (!ForceDirectories(ExtractFileDir(path)) || !WriteFileAtomically(path, text))
            ShowMessage(FileFailureText("Cannot create file", path) + ". The report was not saved.");
    }
    Close();
}

String RTCMReportPath(TDateTime when)
{
    const String date = FormatDateTime("yyyy-mm-dd", when);
    // The date appears twice: once as the data folder's day directory, which holds a LOG
    // subfolder, and again as the start of the file name.
    return DataRoot() + date + "/LOG/" + date + " Quarex RTCM Parsing.log";
}

void ShowRTCMParsingReport(const String& receiveBuffer, const TRtcmVesselPosition& vessel, TRtcmBaseStation& base,
                           const TRtcmLogEvent& AddLog)
{
    if (receiveBuffer.size() < MinimumReportBytes) {
        if (AddLog)
            AddLog("No RTCM data to parse");
        return;
    }
    if (fRTCMParsing == nullptr)
        fRTCMParsing = new TfRTCMParsing(Application);
    // Each report replaces the previous one rather than adding to it.
    fRTCMParsing->ClearReport();
    fRTCMParsing->Show();
    const String copy = receiveBuffer;
    // The base station is passed on by reference, so the report works with the caller's shared
    // station, not a copy.
    for (const String& line : BuildRTCMReport(copy, vessel, Now(), base, AddLog))
        fRTCMParsing->AddLine(line);
}
