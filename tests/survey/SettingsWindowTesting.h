#pragma once
// The settings window on a scratch settings file, with the parts of the main window it works on: two serial
// components, a map canvas, the screenshot timer, the echo flag and the realtime window.
#include <memory>

#include "tests/surveycore/SurveyTesting.h"

#include "canvas/QuarexCanvas.h"
#include "daylogs/DataPaths.h"
#include "gnss/QuarexSerialGPS.h"
#include "survey/RealtimeData.h"
#include "survey/UGPS.h"
#include "survey/VelmoraIni.h"
#include "survey/unavigation.h"

namespace survey_test {

class SettingsWindowTest : public SurveyFolderTest {
protected:
    void SetUp() override
    {
        SurveyFolderTest::SetUp();
        InitDataPaths();
        ResetNavigationGlobals();
        std::filesystem::create_directories(std::string(DataPaths.LogFolder));
        Screenshot->Enabled = false;
        FGPSLinks = {Gps.get(), Sensor.get(), Map.get(), Screenshot.get(), &EchoEnabled, Realtime.get(), {}};
    }

    void TearDown() override
    {
        Window.reset();
        // What the window would have said to a main window, which these tests do not make.
        EndVelmoraSettingsRun();
        FGPSLinks = {};
        DepthLabelSettings = {};
        GridSettings = {};
        EventLabelFontSize = 24;
        EventLabelColor = clRed;
        SurveyFolderTest::TearDown();
    }

    // A new window that has read the settings file, as at start-up.
    TFGPS& Create()
    {
        Window.reset();
        Window = std::make_unique<TFGPS>(nullptr);
        Window->FormCreate(Window.get());
        return *Window;
    }

    // The user picks an item of a drop-down list (or types its text): the list's change event follows.
    static void Choose(TComboBox* combo, const String& text)
    {
        combo->Text = text;
        if (combo->OnChange)
            combo->OnChange(combo);
    }

    static void ChooseColor(TColorBox* box, TColor colour)
    {
        box->Selected = colour;
        if (box->OnChange)
            box->OnChange(box);
    }

    std::filesystem::path IniFile() const { return std::string(VelmoraIniFileName()); }
    void WriteIni(const std::string& text) const { WriteBytes(IniFile(), text); }
    std::string IniText() const { return ReadBytes(IniFile()); }
    std::filesystem::path EventsLog() const
    {
        return std::filesystem::path(std::string(DataPaths.LogFolder)) / "2025-03-07 Events.log";
    }

    bool SettingsTabsEnabled(bool expected) const
    {
        const TFGPS& w = *Window;
        return w.GPSTabSheet->Enabled == expected && w.SensorTabSheet->Enabled == expected &&
               w.ParametersTabSheet->Enabled == expected && w.tGlobalSetting->Enabled == expected;
    }

    std::unique_ptr<TQuarexSerialGPS> Gps = std::make_unique<TQuarexSerialGPS>(nullptr);
    std::unique_ptr<TQuarexSerialGPS> Sensor = std::make_unique<TQuarexSerialGPS>(nullptr);
    std::unique_ptr<TQuarexCanvas> Map = std::make_unique<TQuarexCanvas>(nullptr);
    std::unique_ptr<TTimer> Screenshot = std::make_unique<TTimer>(nullptr);
    std::unique_ptr<TfRealtime> Realtime = std::make_unique<TfRealtime>(nullptr);
    TGroupBox* const Frame = Realtime->DepthFrameLo;
    std::uint8_t EchoEnabled = 1;
    std::unique_ptr<TFGPS> Window;
};

}  // namespace survey_test
