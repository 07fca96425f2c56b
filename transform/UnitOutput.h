#pragma once
// The output precision window "Units" (`FormUnits`): the decimals of every metre, degree, minute and second
// value that Zentova writes. The edits hold them as texts; the engine reads them when it writes, as every typed
// number is read (TypedNumbers.h), so a change takes effect at the next conversion, and a text that is no whole
// number from 0 to 18 stops that conversion with ETypedNumber naming the edit and the reason. Each edit has an
// up-down that moves it within 0 to 10; typed text is taken as it is. Nothing is stored: every run starts with
// 3, 8, 6 and 4.
//
// Creating the window installs the geodetic engine's settings (geodesy/EngineSettings.h) with providers that
// read these edits at every call; freeing it brings back the engine's own defaults.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFormUnits : public TForm {
public:
    explicit TFormUnits(TComponent* AOwner);
    ~TFormUnits() override;

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TEdit* UDist;     // decimals of metre values
    TEdit* UDeg;      // decimals of decimal-degree values
    TEdit* UMin;      // decimals of the minutes of DM texts
    TEdit* USec;      // decimals of the seconds of DMS texts
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TUpDown* UpDown3;
    TUpDown* UpDown4;
    // Closes the window: a tool window has no other way out on every desktop.
    TButton* bClose;
};

extern TFormUnits* FormUnits;
