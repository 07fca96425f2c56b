#include "gnss/SerialPortRecovery.h"

namespace {

constexpr int ReopenInterval = 500;

}  // namespace

TSerialPortRecovery::TSerialPortRecovery(TComponent* AOwner, TQuarexSerialGPS* Serial)
    : TComponent(AOwner), ReopenTimer(new TTimer(this)), FSerial(Serial)
{
    ReopenTimer->Enabled = false;
    ReopenTimer->Interval = ReopenInterval;
    ReopenTimer->OnTimer = [this](TObject* Sender) { ReopenTimerTick(Sender); };
    FSerial->OnPortLost = [this](TObject*) {
        if (OnLost)
            OnLost(this);
        // The dead handle is released, so that the device can be opened again when it is back.
        FSerial->Close();
        ReopenTimer->Enabled = true;
    };
}

void TSerialPortRecovery::Stop()
{
    ReopenTimer->Enabled = false;
}

void TSerialPortRecovery::ReopenTimerTick(TObject*)
{
    FSerial->Open();
    if (!FSerial->Active)
        return;
    ReopenTimer->Enabled = false;
    if (OnBack)
        OnBack(this);
}
