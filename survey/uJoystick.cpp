/*
 * Builds the remote-boat window and turns its thrust buttons into motor commands sent through the
 * main window's GNSS port. ThrustA and ThrustB are the only state. The up and bottom buttons
 * change both motors before sending. The side buttons send one motor's current value and change it
 * afterwards. BitBtn5 resets both to 1 and sends zero thrust, and the timer hides the window
 * whenever the sounder message type is not the boat's sentence.
 */
#include "survey/uJoystick.h"

#include <cstdio>
#include <cstdlib>

#include "platform/vcl/ControlPlacement.h"
#include "survey/NavigationHost.h"
#include "survey/UGPS.h"

TfJoystick* fJoystick = nullptr;

TfJoystick::TfJoystick(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fJoystick";
    Caption = "Battery";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons();
    FormStyle = fsStayOnTop;
    // Wide enough for the title "Battery" beside the title bar's buttons.
    ClientWidth = 170;
    ClientHeight = 42;

    pBattery = new TPanel(this);
    pBattery->Parent = this;
    pBattery->Align = alTop;
    pBattery->Height = 41;
    pBattery->Font->Style = TFontStyles() << fsBold;
    Panel1 = new TPanel(this);
    Panel1->Parent = this;
    Panel1->Align = alClient;
    Panel1->Height = 1;
    Panel1->Visible = false;
    bUp = Place<TBitBtn>(Panel1, 45, 0, 40, 40);
    bLeft = Place<TBitBtn>(Panel1, 0, 45, 40, 40);
    BitBtn5 = Place<TBitBtn>(Panel1, 45, 45, 40, 40);
    bRight = Place<TBitBtn>(Panel1, 90, 45, 40, 40);
    BitBtn1 = Place<TBitBtn>(Panel1, 0, 90, 40, 40);
    bBottom = Place<TBitBtn>(Panel1, 45, 90, 40, 40);
    BitBtn2 = Place<TBitBtn>(Panel1, 90, 90, 40, 40);
    Timer1 = new TTimer(this);

    bUp->OnClick = [this](TObject* Sender) { bUpClick(Sender); };
    bBottom->OnClick = [this](TObject* Sender) { bBottomClick(Sender); };
    bRight->OnClick = [this](TObject* Sender) { bRightClick(Sender); };
    bLeft->OnClick = [this](TObject* Sender) { bLeftClick(Sender); };
    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    BitBtn5->OnClick = [this](TObject* Sender) { BitBtn5Click(Sender); };
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
}

AnsiString MotorCommand(char motor, int value)
{
    char text[32];
    // The sign is written apart from the magnitude, so -15 gives "-015" and not "0-15". %03lld
    // pads to three digits and widens for larger values, so 1234 gives "+1234".
    std::snprintf(text, sizeof text, "<%c%c%03lld>\n", motor, value >= 0 ? '+' : '-',
                  std::llabs(static_cast<long long>(value)));
    return text;
}

void TfJoystick::Send(const AnsiString& text)
{
    if (TNavigationHost* host = NavigationHost())
        host->SendToGnss(text);
}

void TfJoystick::bUpClick(TObject*)
{
    // Both motors go up by one before sending. From the start value 1 this sends
    // "<A+002>\n<B+002>\n".
    ++ThrustB;
    ++ThrustA;
    Send(MotorCommand('A', ThrustA) + MotorCommand('B', ThrustB));
}

void TfJoystick::bBottomClick(TObject*)
{
    --ThrustB;
    --ThrustA;
    Send(MotorCommand('A', ThrustA) + MotorCommand('B', ThrustB));
}

void TfJoystick::bRightClick(TObject*)
{
    // This is a post-increment: the command carries ThrustB as it was (1 at the start), and
    // ThrustB becomes 2 for the next press.
    Send(MotorCommand('B', ThrustB++));
}

void TfJoystick::bLeftClick(TObject*)
{
    Send(MotorCommand('A', ThrustA++));
}

void TfJoystick::BitBtn1Click(TObject*)
{
    // This sends ThrustA's current value, then lowers it by one for the next press.
    Send(MotorCommand('A', ThrustA--));
}

void TfJoystick::BitBtn5Click(TObject*)
{
    ThrustA = 1;
    ThrustB = 1;
    // Both motors are sent 0, while the kept thrust restarts at 1, its starting value.
    Send(MotorCommand('A', 0) + MotorCommand('B', 0));
}

void TfJoystick::Timer1Timer(TObject*)
{
    // Without the GPS window, the window stays as it is.
    if (FGPS && FGPS->cSBESMessage->Text != "Quarex SMT")
        Hide();
}
