#pragma once
// The waterfall window "Acoustic Waterfall": the main window paints the depth waterfall on its client area.
// It keeps the waterfall's two settings, section "ECHOGRAM" of the INI file.
#include "platform/vcl/Forms.h"

class TfCanvas : public TForm {
public:
    explicit TfCanvas(TComponent* AOwner);

    int DataWidth = 50; // how many of the latest depths the waterfall spreads across the width
    int Interval = 100; // ms, the main window's echogram timer while the waterfall is shown

    // Reads both settings, sets the main window's echogram timer, takes the background colour of the
    // navigation settings and, at the first showing, restores the placement with size; a failure leaves what
    // was set before.
    void FormShow(TObject* Sender);
    // Writes both settings and the placement.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    bool PlacementLoaded = false;
};

extern TfCanvas* fCanvas;
