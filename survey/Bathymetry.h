#pragma once
// The offsets window "Offsets Essential for Post Processing / Recovery": the vessel offsets and survey
// metadata that post-processing needs. Its "Realtime" button checks them, appends a report to the day's
// "Offsets.log", stores them in section "ECHOSOUNDER_OFFSETS" and starts realtime. The main window reads
// the draft, sound velocity, antenna height and tide from its edits.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "surveycore/OffsetsCheck.h"

class TOffsets : public TForm {
public:
    explicit TOffsets(TComponent* AOwner);

    TEdit* OffsetA;    // transducer draft A, m
    TEdit* OffsetB;    // transducer to GNSS antenna B, m
    TEdit* OffsetC;    // antenna height above water C, m
    TEdit* SV;         // sound velocity, m/s
    TEdit* TideHt;     // manual tide height, m
    TEdit* Location;
    TEdit* SurveyBoat;
    TEdit* Surveyor;
    TLabel* time;      // the computer's date and time, refreshed every second
    TPanel* pSketch;
    TCustomControl* Image1; // the sketch of A, B and C
    TButton* bSVP;     // "Sound Velocity Profile"
    TBitBtn* BitBtn1;  // "Realtime"
    TButton* bNTRIPShow; // "NTRIP Client"
    TBitBtn* BitBtn3;  // "Cancel"
    TTimer* Timer1;    // 1000 ms

    // Reads the stored values, binds the keyboards to the edits and restores the position.
    void FormShow(TObject* Sender);
    // Checks, reports, stores and starts realtime; a failed check says so, focuses its edit and ends.
    void BitBtn1Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDblClick(TObject* Sender);
    void bSVPClick(TObject* Sender);
    void bNTRIPShowClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void OffsetAExit(TObject* Sender);
    void OffsetBExit(TObject* Sender);
    void OffsetCExit(TObject* Sender);
    void SVExit(TObject* Sender);
    void TideHtExit(TObject* Sender);
    void NumericEditClick(TObject* Sender);
    void TextEditClick(TObject* Sender);

    // The texts of the edits.
    TOffsetsEntry Entry() const;

private:
    // The edit of a checked field.
    TEdit* EditOf(TOffsetsField field) const;
    // Converts the edit's text; when it is no number says why and puts the focus back.
    void CheckNumberOnExit(TEdit* edit);
    // Puts the focus into the edit without the exit check of the edit that loses it.
    void FocusEdit(TEdit* edit);
    bool Turkish() const;
    const char* Text(const char* english, const char* turkish) const;
    void AppendReport();
    void StoreValues();

    // The edit and text that an exit check has just reported, so that the Realtime button that took the
    // focus from it does not report the same text again.
    TEdit* FReportedEdit = nullptr;
    String FReportedText;
    bool FFocusing = false;
};

extern TOffsets* Offsets;
