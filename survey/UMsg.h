#pragma once
// The message window "Message Window": a memo in which other windows post connection messages. It hides
// itself 4 seconds after it is shown; a click in the memo hides it and empties the memo.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

class TFMsg : public TForm {
public:
    explicit TFMsg(TComponent* AOwner);

    TMemo* Msg;
    TTimer* Timer1; // 4000 ms, runs while the window is shown

    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void MsgClick(TObject* Sender);
};

extern TFMsg* FMsg;
