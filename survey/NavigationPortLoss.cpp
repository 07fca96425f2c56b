// A serial device that goes away during a run (adapter unplugged), is said at once, its displays turn grey
// and its port is opened again when the device is back; the NTRIP window always writes to the GNSS port open
// now; the end of the NTRIP client's reconnecting is said here too.
#include <algorithm>

#include "canvas/CanvasGlobals.h"
#include "gnss/uNTRIPSettings.h"
#include "survey/RealtimeData.h"
#include "survey/unavigation.h"

namespace {

// After the status bar's position of a fix grown old.
const char* const NoCurrentFixMark = " (no current fix)";

String PortName(const TQuarexSerialGPS* serial)
{
    return TQuarexSerialGPS::PortNumberToName(serial->Port);
}

}  // namespace

void TFNav::BindPortRecovery()
{
    GnssRecovery = new TSerialPortRecovery(this, ZGPS1);
    GnssRecovery->OnLost = [this](TObject*) { GnssPortLost(); };
    GnssRecovery->OnBack = [this](TObject*) { GnssPortBack(); };
    SounderRecovery = new TSerialPortRecovery(this, ZSENSOR);
    SounderRecovery->OnLost = [this](TObject*) { SounderPortLost(); };
    SounderRecovery->OnBack = [this](TObject*) { SounderPortBack(); };
}

void TFNav::GnssPortLost()
{
    const String name = PortName(ZGPS1);
    PostPortMessage("GNSS port " + name + " lost", true);
    SetNtripGnssPort(false);
    // The last fix is no longer the vessel's: nothing converts or shows it as a fix, and the rows of lines read
    // from now on keep its position with GPS quality 0, as the displays say at once.
    RunFixes.Renew(Now(), 0);
    VesselPositionValid = false;
    GGAFixQuality = 0;
    GGAStatusText = "No Fix | GNSS port " + name + " lost";
    if (fRealtime)
        fRealtime->Fixed->Caption = "0";
    LiveSources.Fix = LiveSources.Speed = 0;
    ShowSourceAges();
    if (fcad)
        fcad->Invalidate();
}

void TFNav::GnssPortBack()
{
    PostPortMessage("GNSS port " + PortName(ZGPS1) + " open again", true);
    SetNtripGnssPort(true);
}

void TFNav::SounderPortLost()
{
    PostPortMessage("Sounder port " + PortName(ZSENSOR) + " lost", true);
    // The silence that follows has the same cause: it is not said again as a timeout.
    SounderSilenceReported = true;
    LiveSources.Depth = 0;
    ShowSourceAges();
}

void TFNav::SounderPortBack()
{
    PostPortMessage("Sounder port " + PortName(ZSENSOR) + " open again", true);
    // A sounder back but silent is a new cause, watched from now on.
    SounderStartTick = std::max(1u, GetTickCount());
    SounderLastLineTick = 0;
    SounderSilenceReported = false;
}

void TFNav::ShowGnssStale()
{
    // Repainted once when it turns old: the timers ask again and again while it stays old.
    if (fcad && !GGAStatusStale)
        fcad->Invalidate();
    GGAStatusStale = true;
    // The next live line colours the group by its fix quality, whatever it was before.
    LastShownFixQuality = -1;
    if (fRealtime)
        fRealtime->ShowGnssStale();
    // The last fix's position stays in the status bar, said to be no current fix; a hint shown there instead
    // is left alone. The next fix's tick writes the position afresh.
    for (int i = 0; sStatusBar && i < 2 && i < sStatusBar->Panels->Count(); ++i) {
        TStatusPanel* panel = sStatusBar->Panels->Items[i];
        if (StatusPositionTexts[i].empty() || panel->Text != StatusPositionTexts[i])
            continue;
        panel->Text = StatusPositionTexts[i] + NoCurrentFixMark;
        panel->Width = sStatusBar->Canvas->TextWidth(panel->Text) + 20;
    }
}

void TFNav::ShowGnssLive()
{
    GGAStatusStale = false;
    const int quality = ZGPS1->FixQuality();
    if (fRealtime)
        fRealtime->ShowFixQuality(quality);
    LastShownFixQuality = quality;
    if (fcad)
        fcad->Invalidate();
}

void TFNav::ShowDepthStale()
{
    if (fRealtime)
        fRealtime->ShowDepthStale();
}

void TFNav::ShowSourceAges()
{
    const TLiveStates live = LiveStates(LiveSources, Now());
    if (!live.Fix)
        ShowGnssStale();
    else if (GGAStatusStale)
        ShowGnssLive();
    if (!live.Depth)
        ShowDepthStale();
    const size_t depthAt = GGAStatusText.find(" | Depth: ");
    if (GGAStatusStaleFrom != (live.Depth ? AnsiString::npos : depthAt)) {
        GGAStatusStaleFrom = live.Depth ? AnsiString::npos : depthAt;
        if (fcad)
            fcad->Invalidate();
    }
    if (fcad)
        fcad->SetDepthSpeedStale(!live.Depth, !live.Speed);
}

void TFNav::SetNtripGnssPort(bool portOpen)
{
    if (!frmNTRIPSettings)
        return;
    if (portOpen && ZGPS1->Active)
        frmNTRIPSettings->SetGPSPort(ZGPS1->Handle, PortName(ZGPS1));
    else
        frmNTRIPSettings->SetGPSPort(INVALID_HANDLE_VALUE, "");
}

void TFNav::WatchCorrections()
{
    if (!frmNTRIPSettings || !frmNTRIPSettings->Client)
        return;
    TQuarexNTRIPClient* client = frmNTRIPSettings->Client;
    client->OnReconnectStopped = [this, client](TObject*) {
        PostPortMessage("NTRIP corrections have stopped: no connection to " + client->Server + ":" +
                            IntToStr(client->Port) + "/" + client->MountPoint + " after " +
                            IntToStr(client->MaxReconnectAttempts) + " reconnect attempts.",
                        true);
    };
}
