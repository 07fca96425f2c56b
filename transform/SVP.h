#pragma once
// The sound velocity profile window "Sound Velocity Profile" (`fSV`) of the sounding merge: one line per
// whole metre of depth, "depth velocity", the line index being the depth. The profile lives only in the memo
// `mSVP`, for the run of the program; "Close" hides the window.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfSV : public TForm {
public:
    explicit TfSV(TComponent* AOwner);

    TSpeedButton* SpeedButton55; // "Load D,SV"
    TMemo* mSVP;
    TMemo* Memo1; // the expected format
    TButton* Button1; // "Check Data"
    TButton* Close;
    TOpenDialog* dlg1;

    void SpeedButton55Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CloseClick(TObject* Sender);
};

extern TfSV* fSV;
