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

    // Thrust of motors A and B, kept for the run and never stored.
    int ThrustA = 1;
    int ThrustB = 1;

    void bUpClick(TObject* Sender);
    void bBottomClick(TObject* Sender);
    void bRightClick(TObject* Sender);
    void bLeftClick(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);
    // Hides the window while the sounder message type is not "Quarex SMT".
    void Timer1Timer(TObject* Sender);

private:
    // Writes the text through the main window's GNSS port; dropped while that port is closed.
    void Send(const AnsiString& text);
};

// One motor command: "<", the motor letter, "+" or "-", the absolute value in at least three digits, ">" and
// LF. MotorCommand('A', 2) is "<A+002>\n", MotorCommand('B', -15) "<B-015>\n".
AnsiString MotorCommand(char motor, int value);

extern TfJoystick* fJoystick;
