// The acoustic waterfall of the realtime run: the echogram timer watches the sounder for silence and draws
// each new depth into the waterfall window.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "surveycore/EchogramHistory.h"
#include "survey/uCanvas.h"
#include "survey/unavigation.h"

namespace {

// A sounder silent this long (ms) is reported once and its waterfall hidden.
constexpr unsigned SounderSilenceLimit = 5000;

} // namespace

void TFNav::BindEchogramEvents()
{
    tEchogram->OnTimer = [this](TObject* Sender) { tEchogramTimer(Sender); };
    Echogram1->OnClick = [this](TObject* Sender) { Echogram1Click(Sender); };
}

void TFNav::tEchogramTimer(TObject*)
{
    if (!SounderSilenceReported && SounderStartTick != 0) {
        // Unsigned differences stay right across the tick counter's wrap.
        const unsigned since = SounderLastLineTick != 0 ? SounderLastLineTick : SounderStartTick;
        if (GetTickCount() - since > SounderSilenceLimit) {
            SounderSilenceReported = true;
            if (fCanvas)
                fCanvas->Hide();
            WaterfallShown = false;
            ZSENSORTimeout(ZSENSOR);
        }
    }
    // A depth grows old on every display while the sounder is silent, whatever the receiver does.
    ShowSourceAges();
    // A spell of not recording is said when it is due, even between lines.
    SayRecordingSpell();
    if (fCanvas && fCanvas->Visible && NewDepthForEchogram && ZSENSOR && ZSENSOR->Active)
        DrawEchogram(SoundedDepth(), 0.0, 50.0, fCanvas->DataWidth);
    NewDepthForEchogram = false;
}

void TFNav::DrawEchogram(double NewDepth, double DefaultTop, double DefaultBottom, int N)
{
    if (!fCanvas)
        return;
    DrawEchogramOn(*fCanvas->Canvas, fCanvas->ClientWidth, fCanvas->ClientHeight, EchogramHistory, NewDepth,
                   DefaultTop, DefaultBottom, N);
    fCanvas->Invalidate();
}

void TFNav::Echogram1Click(TObject*)
{
    if (ZSENSOR && ZSENSOR->Active && fCanvas)
        fCanvas->Show();
    else
        ShowMessage("Sensor is not connected. Connect sensor to view waterfall.");
}
