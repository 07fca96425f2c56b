#pragma once
// The remote-boat window "Battery": the battery value of a remote survey boat that reports through the
// "Quarex SMT" sounder sentence, above the thrust buttons (kept hidden, as designed).
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"

class TfJoystick : public TForm {
public:
    explicit TfJoystick(TComponent* AOwner);

    TPanel* pBattery; // its caption is the battery value
    TPanel* Panel1;   // the thrust buttons; designed invisible and 1 pixel high
    TBitBtn* bUp;
    TBitBtn* bLeft;
    TBitBtn* BitBtn5;
    TBitBtn* bRight;
    TBitBtn* BitBtn1;
    TBitBtn* bBottom;
    TBitBtn* BitBtn2;
    TTimer* Timer1; // 1000 ms
};

extern TfJoystick* fJoystick;
