#pragma once
// The report window "RTCM Message Parser": shows the RTCM parsing report of the NTRIP settings window's
// "RTCM Parsing" button; "Save & Close" keeps the report in the day's LOG folder.
#include "gnss/RtcmReport.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfRTCMParsing : public TForm {
public:
    explicit TfRTCMParsing(TComponent* AOwner);

    TMemo* MemoRTCM;
    TButton* btnClear;
    TButton* btnClose;

    // Appends one line to the report.
    void AddLine(const String& Text);
    // Empties the report.
    void ClearReport();
    void btnClearClick(TObject* Sender);
    // Saves a report of at least one line to RTCMReportPath (the LOG folder and its parents are created when
    // missing; a file of that name is replaced), then closes (hides) the window. A save that fails is said in a
    // message ("Cannot create file ...") and the window closes all the same.
    void btnCloseClick(TObject* Sender);

private:
    // The memo and the buttons keep their distances to the window's edges when it is resized.
    void PlaceControls();
};

extern TfRTCMParsing* fRTCMParsing;

// DataRoot() + "yyyy-mm-dd/LOG/yyyy-mm-dd Quarex RTCM Parsing.log" for the day of `when`.
String RTCMReportPath(TDateTime when);

// The body of the settings window's "RTCM Parsing" button. `receiveBuffer` is a copy of the client's
// ReceiveBuffer (pass an empty one when there is no client): with fewer than 6 bytes AddLog gets "No RTCM data
// to parse" and nothing else happens. Otherwise the report window is created when fRTCMParsing is empty
// (owner: the application), cleared, shown (not modal) and filled with BuildRTCMReport at Now(), which also
// updates `base` and may log a changed base station.
void ShowRTCMParsingReport(const String& receiveBuffer, const TRtcmVesselPosition& vessel, TRtcmBaseStation& base,
                           const TRtcmLogEvent& AddLog);
