// The port tabs: applying a device's selectors to its serial component, and the monitor memos.
#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "gnss/PortSettings.h"
#include "gnss/QuarexSerialGPS.h"
#include "platform/vcl/SysUtils.h"
#include "survey/UGPS.h"

namespace {

enum TSelector { sPort, sBaudRate, sDataWidth, sStopBits, sParity, sPriority, sDelay, sNMEALog, sLogTime,
                 sEnableDTR, sEnableRTS };

// The chosen item is "True" (a typed text that names no item chooses none).
bool ChoseTrue(const TComboBox* combo)
{
    return combo->ItemIndex >= 0 && combo->Items->Strings(combo->ItemIndex) == "True";
}

// A monitor memo keeps at most 100 lines: beyond that it starts again empty.
void TrimMonitor(TMemo* memo)
{
    if (memo->Lines->Count() > 100)
        memo->Clear();
}

} // namespace

// The component takes the values at its next Open. A baud rate or delay that is not a whole number, or a
// log switch that is not a Boolean, stops here without a word: the fields before it are set, the later ones
// (the log name among them) keep what the previous apply gave them.
void TFGPS::ApplyPortSettings(bool sounder, TQuarexSerialGPS* gps)
{
    TPortSelectors& s = Selectors(sounder);
    // The listed name's own number: a port above COM20 opens that port.
    gps->Port = ListedPortNumber(s[sPort]->Text);
    int number = 0;
    if (!TryStrToInt(s[sBaudRate]->Text, number))
        return;
    gps->BaudRate = TQuarexSerialGPS::ValidBaudRate(number);
    gps->DataWidth = s[sDataWidth]->ItemIndex + 1;
    gps->StopBits = s[sStopBits]->ItemIndex + 1;
    gps->Parity = ParityCode(s[sParity]->Text);
    gps->Priority = static_cast<std::uint8_t>(s[sPriority]->ItemIndex + 1);
    if (!TryStrToInt(s[sDelay]->Text, number))
        return;
    gps->Delay = number;
    bool flag = false;
    if (!TryStrToBool(s[sNMEALog]->Text, flag))
        return;
    gps->NMEALog = flag;
    if (!TryStrToBool(s[sLogTime]->Text, flag))
        return;
    gps->LogTime = flag;
    gps->EnableDTR = ChoseTrue(s[sEnableDTR]);
    gps->EnableRTS = ChoseTrue(s[sEnableRTS]);
    gps->LogFileName = DataPaths.LogFolder + DateStamp() + (sounder ? " JXQ_SBES_V3.log" : " JXQ_GNSS_V3.log");
}

void TFGPS::GPSSetClick(TObject*)
{
    if (FGPSLinks.ZGPS1)
        ApplyPortSettings(false, FGPSLinks.ZGPS1);
}

void TFGPS::SensorSetClick(TObject*)
{
    if (FGPSLinks.ZSENSOR)
        ApplyPortSettings(true, FGPSLinks.ZSENSOR);
}

void TFGPS::MemoGPSChange(TObject*)
{
    TrimMonitor(MemoGPS);
}

void TFGPS::MemoSensorChange(TObject*)
{
    TrimMonitor(MemoSensor);
}

// Lines echoed while another tab was open are not in sight: the tab opens on the newest line of each memo.
void TFGPS::ShowNewestMonitorLines()
{
    MemoGPS->ScrollToEnd();
    MemoSensor->ScrollToEnd();
}

// While a mouse button is held in either memo no line is added, so the operator can select and read.
void TFGPS::MemoGPSMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    if (FGPSLinks.MemoEchoEnabled)
        *FGPSLinks.MemoEchoEnabled = 0;
}

void TFGPS::MemoGPSMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (FGPSLinks.MemoEchoEnabled)
        *FGPSLinks.MemoEchoEnabled = 1;
}
