#pragma once
// The Transverse Mercator parameter window "TM Parameters" (`fTMParameters`). Its five edits are read by every
// TM conversion at the moment it runs (ComposeTmParameters) and kept in section "UTM" of the settings file
// (LoadTmParameters when the main window is shown, SaveTmParameters after this window was edited). The window
// has only the system menu and is closed with its close box or Escape.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfTMParameters : public TForm {
public:
    explicit TfTMParameters(TComponent* AOwner);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TEdit* CM; // central meridian, degrees: a D, DM or DMS text
    TEdit* RL; // reference latitude (latitude of origin), degrees: a D, DM or DMS text
    TEdit* SF; // scale factor on the central meridian
    TEdit* FE; // false easting, m
    TEdit* FN; // false northing, m

    // The caption of the main window's TM parameter label: "CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)"
    // with the edits' current texts.
    String ParameterCaption() const;
};

extern TfTMParameters* fTMParameters;
