#pragma once
// The datum definition window "Datum Definition" (`fd`): Zentova's two user datums as twenty edits.
//
// Datum A (Blue, left panel, edits aqua) is `TargetDatumName` with `WGSa` ... `WGSdz`; datum B (Green, right
// panel, edits lime) is `SourceDatumName` with `LOCa` ... `LOCdz`. Each is a name (upper case), an ellipsoid
// (a in m, inverse flattening) and its seven parameters to WGS-84 (scale difference in ppm, rotations in
// arc-seconds, shifts in m). The edits hold the texts as typed; every conversion reads them when it runs
// (ComposeDatumPair, ComposeEllipsoidPair). Each datum is loaded from and saved to a datum file
// (transform/DatumFile.h) by its open and save buttons.
//
// Any change of any of the twenty edits puts the datum selectors of the conversion tabs 0 to 3 back to
// "[CLICK TO SELECT DATUM]" in red, so that the user chooses the datums of every conversion again.
#include <array>
#include <vector>

#include "geodesy/ParameterTexts.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "transformcore/DatumFile.h"

// What a datum selector shows until a datum is chosen.
inline const String DatumSelectorPlaceholder = "[CLICK TO SELECT DATUM]";

// Puts a datum selector back to the placeholder, in red.
void ResetDatumEdit(TEdit* edit);

class Tfd : public TForm {
public:
    explicit Tfd(TComponent* AOwner);

    TPanel* TargetPanel;
    TPanel* SourcePanel;
    TEdit* TargetDatumName;
    TEdit* WGSa;
    TEdit* WGSf_1;
    TEdit* WGSm;
    TEdit* WGSrx;
    TEdit* WGSry;
    TEdit* WGSrz;
    TEdit* WGSdx;
    TEdit* WGSdy;
    TEdit* WGSdz;
    TEdit* SourceDatumName;
    TEdit* LOCa;
    TEdit* LOCf_1;
    TEdit* LOCm;
    TEdit* LOCrx;
    TEdit* LOCry;
    TEdit* LOCrz;
    TEdit* LOCdx;
    TEdit* LOCdy;
    TEdit* LOCdz;
    TSpeedButton* Datum1Open;
    TSpeedButton* Datum1Save;
    TSpeedButton* Datum2Open;
    TSpeedButton* Datum2Save;
    TBitBtn* BitBtn1; // "&Close"
    TOpenDialog* OpenDatum;
    TSaveDialog* SaveDatum;

    // The selectors `Datum1` ... `Datum8` of the main window's conversion tabs 0 to 3, which every datum change
    // resets. The window is created right after the main window, which hands them over here; the first call
    // runs ToggleDatumName once on each, as the window's creation does.
    void AttachTabSelectors(std::vector<TEdit*> selectors);

    // The ten edits of a datum in the order of a datum file: name, ppm, rx, ry, rz, dx, dy, dz, a, 1/f.
    std::array<TEdit*, DatumFileLineCount> DatumFileEdits(DatumChoice datum) const;

    // `OnChange` of all twenty datum edits: resets the tab selectors in order.
    void TargetDatumNameChange(TObject* Sender);
    // Load datum A / datum B from a datum file chosen with `OpenDatum`.
    void Datum1OpenClick(TObject* Sender);
    void Datum2OpenClick(TObject* Sender);
    // Save datum A / datum B to a datum file chosen with `SaveDatum`, which proposes the datum's name.
    void Datum1SaveClick(TObject* Sender);
    void Datum2SaveClick(TObject* Sender);
    // "&Close": warns when both datums bear the same name (not refused), then closes.
    void BitBtn1Click(TObject* Sender);

private:
    void LoadDatum(DatumChoice datum);
    void SaveDatumAs(DatumChoice datum);

    std::vector<TEdit*> FTabSelectors;
};

extern Tfd* fd;
