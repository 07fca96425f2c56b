#pragma once
// The window "Navigation Settings": colours and pen widths of the vessel symbol and the track layers, the
// canvas background, the distance between track points, lines or dots for tracks and the shallow-water
// alert depth, kept in section "NAVIGATION_SETTINGS" and read by the main window at each use.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TNavset : public TForm {
public:
    explicit TNavset(TComponent* AOwner);

    TGroupBox* GroupBox1; // " Vessel "
    TColorBox* VesselColor;
    TEdit* VesselWidth;
    TUpDown* UpDown1;
    TGroupBox* GroupBox2; // " Canvas "
    TColorBox* fcadColor; // the canvas background
    TGroupBox* GroupBox3; // " Tracklines "
    TColorBox* ColorTracklines1; // RTK fixed track
    TColorBox* ColorTracklines0; // float and differential track
    TCheckBox* cLineOrDot;
    TEdit* TrackWidth;
    TUpDown* UpDown2;
    TEdit* TrackDistance; // metres between track points
    TUpDown* UpDown3;
    TGroupBox* GroupBox4; // " Alerts && Grid "
    TEdit* edDepthAlert1; // shallow-water limit, metres
    TColorBox* GridColor; // track without fix

    // Restores the position, then reads every key into its control.
    void FormShow(TObject* Sender);
    // Writes every key, then the placement; the close is always allowed.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormHide(TObject* Sender);
    void fcadColorChange(TObject* Sender);
    void VesselWidthChange(TObject* Sender);
    void TrackWidthChange(TObject* Sender);
    void TrackDistanceChange(TObject* Sender);
    void edDepthAlert1Change(TObject* Sender);
};

extern TNavset* Navset;
