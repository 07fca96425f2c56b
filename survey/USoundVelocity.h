#pragma once
// The window "Sound Velocity": turns a raw sound velocity profiler file into the sound velocity column with
// which the main window corrects echo-sounder depths, in three steps over four memos (raw lines, samples,
// 1 m bins, the cumulative-mean column). The memos are the only store of the stages; they are kept as text
// files in the settings folder and in the SVP day folder, the parameters in INI section "SVP".
#include <functional>

#include "platform/vcl/Types.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TfSVP : public TForm {
public:
    explicit TfSVP(TComponent* AOwner);

    TGroupBox* gParameters;
    TBitBtn* BitBtn1;
    TButton* bGraph;
    TLabeledEdit* eSearchString;
    TLabeledEdit* eMaxDepth;
    TRadioButton* rSVFirst;
    TRadioButton* rDFirst;
    TGroupBox* gRawSVData;
    TGroupBox* gRawSVExtracted;
    TGroupBox* gSortedAveragedSV;
    TGroupBox* gSVPColumn;
    TMemo* mRawSVData;
    TMemo* mRawSVExtracted;
    TMemo* mSortedAveragedSV;
    TMemo* mSVPColumn;
    TSpeedButton* bRawToSVV;
    TSpeedButton* bSVVtoAveragedSV;
    TSpeedButton* bAveragedSVtoSVP;
    TCheckBox* cUseSVP;
    TButton* bSaveClose;
    TOpenDialog* oSVP;
    TPopupMenu* mDefault;
    TMenuItem* Defaults1;
    TMenuItem* AutoDedetct1;

    // Messages in Turkish instead of English; the main window sets it from its language label.
    bool Turkish = false;
    // The main window's Save, run first by "Save && Close"; nothing while no main window has set it.
    TNotifyEvent OnSaveProject;
    // Told on every change of cUseSVP: whether the offsets window's single sound velocity edit is enabled, and
    // the caption of its profile button.
    std::function<void(bool singleSVEnabled, const String& caption)> OnProfileSwitched;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BitBtn1Click(TObject* Sender);
    void bRawToSVVClick(TObject* Sender);
    void bSVVtoAveragedSVClick(TObject* Sender);
    void bAveragedSVtoSVPClick(TObject* Sender);
    void cUseSVPClick(TObject* Sender);
    void eSearchStringDblClick(TObject* Sender);
    void eSearchStringExit(TObject* Sender);
    void Defaults1Click(TObject* Sender);
    void AutoDedetct1Click(TObject* Sender);
    void bGraphClick(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    // Whether the profile is in use, into the settings, and while it is, the four memos into today's files of
    // the SVP day folder: what FormCreate takes at the next start. The main window's Save calls it.
    void StoreProfile();

private:
    // The four memos into today's files of the SVP day folder.
    void SaveDayFiles();
    // The graph editor of the averaged bins: shown modally on mSortedAveragedSV; true when it wrote its
    // edited points back over the memo.
    bool EditBinsInGraph();
    // The four memo groups share the width below the parameters and stretch with the window.
    void LayoutMemos();
    int MaxDepth() const;
    const char* Text(const char* english, const char* turkish) const;
    // Whether eSearchString holds a scan format that reads two numbers (the shared check); when it does not,
    // says so and puts the last accepted one back.
    bool AcceptSearchString();

    // The last search string that passed the check.
    String AcceptedSearchString;
};

extern TfSVP* fSVP;

// Names of the four memo files, in memo order; in the SVP day folder each is prefixed by the date and a blank.
extern const char* const SVPMemoFileNames[4];
// The deepest accepted "Max Depth" (m): deeper bins than any sea holds would only fill memory.
constexpr int MaxProfileDepth = 12000;
