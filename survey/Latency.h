#pragma once
// The window "Latency": how long the main window's map tick takes against the operator's tolerance
// (section "LATENCY", key "eLatencyTol"). The main window writes the current and averaged values while the
// window is visible.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfLatency : public TForm {
public:
    explicit TfLatency(TComponent* AOwner);

    TGroupBox* gLatency;           // lime while the current value is below the tolerance, else red
    TLabeledEdit* eCurrentLatency; // written by the main window
    TLabeledEdit* eLatencyAveraged;
    TLabeledEdit* eLatencyTol;     // ms

    // Reads the stored tolerance (default 500) into eLatencyTol.
    void FormCreate(TObject* Sender);
    // Stores the tolerance text as typed, at every change.
    void eLatencyTolChange(TObject* Sender);
    // Lime while the current value is below the tolerance, else red; a text that is no whole number keeps the
    // colour.
    void eCurrentLatencyChange(TObject* Sender);
};

extern TfLatency* fLatency;
