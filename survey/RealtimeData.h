#pragma once
// The window "Realtime Data": the GNSS status and the two depth read-outs that the main window writes, and a
// tool bar with the map-only view, zoom, the offsets window and the log folder.
#include <utility>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

class TfRealtime : public TForm {
public:
    explicit TfRealtime(TComponent* AOwner);

    TPanel* Panel1;
    TToolBar* ToolBar1;
    TToolButton* btHide;          // image index 0 in the normal view, 1 in the map-only view
    TToolButton* ToolButton2;     // "Navigation Settings"
    TToolButton* ToolButton3;     // "GPS Settings"
    TToolButton* btOpenLogFolder;
    TToolButton* btShowOffsets;

    TGroupBox* GPSGroupBox;       // coloured by fix quality and GNSS events
    TLabel* Fixed;                // fix quality
    TLabel* Speed;                // knots, one decimal
    TLabel* SatelliteLabel;
    TLabel* LAntennaH;            // RTK elevation
    TLabel* LTideHt;              // RTK tide
    TGroupBox* DepthFrameHi;
    TLabel* lDepthHi;
    TGroupBox* DepthFrameLo;      // visible while the low-frequency depth is in use
    TLabel* lDepthLo;

    TTimer* Timer1;               // 10000 ms, once after start-up

    // Fills the GNSS group (by fix quality and GNSS events); its coloured values turn black or white where
    // their own colour would not read on the fill.
    void ShowGPSFill(TColor fill);
    // Restores the window's position or maximised state, not its size.
    void FormShow(TObject* Sender);
    // Once, ten seconds after start-up: the settings window's message type settles its scan format.
    void Timer1Timer(TObject* Sender);
    // Map-only view (image 0 to 1): the main window without bars, border and menu, this window hidden; and back.
    void btHideClick(TObject* Sender);
    void ToolButton2Click(TObject* Sender); // the main window's Zoom In
    void ToolButton3Click(TObject* Sender); // the main window's Zoom Out
    void btShowOffsetsClick(TObject* Sender);
    // Opens the day folder: the parent of the folder of the GNSS raw log (the start-up day's folder while the
    // log has no name), made first when missing.
    void btOpenLogFolderClick(TObject* Sender);

    // The GNSS group filled by the GGA fix quality: red without a usable fix (0, 1), aqua for DGPS (2), lime
    // for RTK fixed (4), yellow for the rest.
    void ShowFixQuality(int quality);
    // Old values (realtime stopped, a fix or depth older than the live limit, a lost port): the GNSS group or
    // the depth frames grey, their values kept and readable; their colours come back with the next live value.
    void ShowGnssStale();
    void ShowDepthStale();

    // Shows the low-frequency frame (client height 387) when it is hidden.
    void ShowLowFrequencyDepth();
    // Hides the low-frequency frame (client height 289) when it is visible.
    void HideLowFrequencyDepth();

private:
    // The GNSS value labels with their live colours.
    std::vector<std::pair<TLabel*, TColor>> FGnssValues;
};

extern TfRealtime* fRealtime;
