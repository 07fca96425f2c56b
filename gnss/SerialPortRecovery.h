#pragma once
// TSerialPortRecovery: brings a serial component back after its device went away (adapter unplugged, far end
// of a pseudo-terminal closed). When the component reports its port lost, OnLost is raised, the component is
// closed and the port is tried again every ReopenTimer interval (0.5 s: a replugged sounder loses few lines)
// until it opens, which raises OnBack.
// The component keeps every setting of its last Open, so the same port comes back with the same settings.
#include "gnss/QuarexSerialGPS.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Timer.h"

class TSerialPortRecovery : public TComponent {
public:
    // Takes the component's OnPortLost.
    TSerialPortRecovery(TComponent* AOwner, TQuarexSerialGPS* Serial);

    // Ends waiting for the device (the host closed the port itself): nothing more is tried or raised.
    void Stop();
    // True from a loss until the port is open again or Stop.
    bool Lost() const { return ReopenTimer->Enabled; }

    TTimer* ReopenTimer;     // 500 ms; owned; tests raise its ticks directly
    TNotifyEvent OnLost;     // before the component is closed, so the host still sees what was lost
    TNotifyEvent OnBack;     // after the component opened again

private:
    void ReopenTimerTick(TObject* Sender);
    TQuarexSerialGPS* const FSerial;
};
