#pragma once
// Velmora's windows created as the program creates them, in a scratch data root and INI folder, and freed
// after each test.
#include <string>

#include "tests/surveycore/SurveyTesting.h"

#include "daylogs/DataPaths.h"
#include "gnss/uNTRIPSettings.h"
#include "gnss/uRTCMParsing.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "survey/Bathymetry.h"
#include "survey/Latency.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/UMsg.h"
#include "survey/URunlines.h"
#include "survey/UShape.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraForms.h"
#include "survey/VelmoraIni.h"
#include "survey/uAbout.h"
#include "survey/uCanvas.h"
#include "survey/uJoystick.h"
#include "survey/uSVPGraph.h"
#include "survey/uTheme.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace survey_test {

// The settings window's grid: WGS-84 to itself (no shift) and Transverse Mercator with UTM's scale and false
// easting on the given central meridian, north.
inline void UseWgs84Utm(const char* centralMeridian)
{
    const std::pair<TLabeledEdit*, const char*> datum[] = {
        {FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"},      {FGPS->edPPM, "0"}, {FGPS->edRX, "0"},
        {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},             {FGPS->edSX, "0"},  {FGPS->edSY, "0"},
        {FGPS->edSZ, "0"},        {FGPS->edCM, centralMeridian}, {FGPS->edRL, "0"},  {FGPS->edSF, "0.9996"},
        {FGPS->edFE, "500000"},   {FGPS->edFN, "0"}};
    for (const auto& [edit, text] : datum)
        edit->Text = text;
}

// The offsets window's draft 0.5 m, antenna height 2 m, tide 0 and the given sound velocity.
inline void UseOffsets(const char* soundVelocity)
{
    Offsets->OffsetA->Text = "0.5";
    Offsets->SV->Text = soundVelocity;
    Offsets->OffsetC->Text = "2.0";
    Offsets->TideHt->Text = "0";
}

// The settings window's ports: the GNSS receiver on COM<gnss> without gyro, a sounder giving NMEA DPT on
// COM<sounder>.
inline void UseGnssAndDptSounder(int gnss, int sounder)
{
    FGPS->Port->Text = "COM" + std::to_string(gnss);
    FGPS->GyroEnabled->Checked = false;
    FGPS->SPort->Text = "COM" + std::to_string(sounder);
    FGPS->SensorEnabled->Checked = true;
    FGPS->cSBESMessage->Text = "NMEA DPT";
    FGPS->cSBESMessageChange(FGPS);
}

// The NTRIP window connects to mount point MP1 of a caster on 127.0.0.1.
inline void ConnectNtrip(int port)
{
    frmNTRIPSettings->edtServer->Text = "127.0.0.1";
    frmNTRIPSettings->edtPort->Text = IntToStr(port);
    frmNTRIPSettings->boxMountpoint->Items->Add("MP1");
    frmNTRIPSettings->boxMountpoint->ItemIndex = 0;
    frmNTRIPSettings->btnConnect->Click();
}

class VelmoraTest : public SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        InitDataPaths();
        ResetNavigationGlobals();
    }

    void TearDown() override
    {
        FreeForms();
        TStyleManager::TrySetStyle("Windows");
        SurveyFolderTest::TearDown();
    }

    // The seventeen windows, as the program entry creates them; the main window shown as the message loop
    // shows it.
    void Start()
    {
        CreateVelmoraForms();
        FNav->Show();
    }

    // The main window's close, as the window's close button asks it (without ending the test program).
    void CloseMainWindow() { ASSERT_TRUE(FNav->CloseQuery()); }

    void FreeForms()
    {
        while (Application->ComponentCount() > 0)
            delete Application->Components(Application->ComponentCount() - 1);
        FNav = nullptr;
        Navset = nullptr;
        FShape = nullptr;
        FGPS = nullptr;
        FGPSLinks = TFGPSLinks();
        fRealtime = nullptr;
        FMsg = nullptr;
        Offsets = nullptr;
        formAbout = nullptr;
        fSVP = nullptr;
        fRunline1 = nullptr;
        fLatency = nullptr;
        fCanvas = nullptr;
        fTheme = nullptr;
        fJoystick = nullptr;
        fSVPGraph = nullptr;
        frmNTRIPSettings = nullptr;
        fRTCMParsing = nullptr;
    }

    TIniFile Ini() const { return TIniFile(VelmoraIniFileName()); }
};

}  // namespace survey_test
