#pragma once
// Zentova's main window for the tests of the tab "KMZ DXF Tools": the windows as the program makes them, the
// settings file in a scratch folder, the answerer scripted and the desktop's launcher recorded.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/Shell.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timer.h"
#include "tests/support/RunCommand.h"
#include "tests/transform/TransformTesting.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"

namespace transform_test {

inline const std::string KmlData = std::string(XQM_TEST_DATA) + "/kml/";
inline const std::string DxfData = std::string(XQM_TEST_DATA) + "/dxf/";

class ZentovaKmzDxf : public ZentovaShown {
protected:
    void SetUp() override
    {
        UseScratchSettings();
        SetShellLauncher([this](const std::vector<String>& argv) {
            Launched.push_back(argv);
            return true;
        });
        StartZentova();
    }
    void TearDown() override
    {
        StopZentova();
        SetShellLauncher({});
        DropScratchSettings();
    }

    // The texts of the messages shown since the last call.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        const auto& requests = Answerer::Requests();
        for (; FSeen < requests.size(); ++FSeen)
            if (requests[FSeen].Kind == TDialogKind::Message)
                texts.push_back(requests[FSeen].Text);
        return texts;
    }

    // Datum A "WGS84" (WGS 84, no shift) and datum B "ED50" (International 1924 with its usual shift), the
    // UTM zone 35 north parameters, and the tab's selector on datum A.
    void UseWgs84Utm35()
    {
        fd->TargetDatumName->Text = "WGS84";
        fd->WGSa->Text = "6378137";
        fd->WGSf_1->Text = "298.257223563";
        for (TEdit* edit : {fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz})
            edit->Text = "0";
        fd->SourceDatumName->Text = "ED50";
        fd->LOCa->Text = "6378388";
        fd->LOCf_1->Text = "297";
        for (TEdit* edit : {fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz})
            edit->Text = "0";
        fd->LOCdx->Text = "-87";
        fd->LOCdy->Text = "-98";
        fd->LOCdz->Text = "-121";
        fTMParameters->CM->Text = "27";
        fTMParameters->RL->Text = "0";
        fTMParameters->SF->Text = "0.9996";
        fTMParameters->FE->Text = "500000";
        fTMParameters->FN->Text = "0";
        GeoForm->eDatum7->Text = "WGS84";
    }

    // Reads a KML or KMZ file through the button, as the user picks it in the dialog.
    void OpenKmz(const std::string& path)
    {
        Answerer::QueueAnswer({mrOk, path});
        GeoForm->bKMZOpen->Click();
    }

    void OpenDxf(const std::string& path)
    {
        Answerer::QueueAnswer({mrOk, path});
        GeoForm->bDXFOpen->Click();
    }

    // From now on records, at each message, whether the progress window shows behind it.
    void WatchProgressAtMessages()
    {
        Answerer::SetResponder([this](const TDialogRequest& request) {
            if (request.Kind == TDialogKind::Message)
                ProgressAtMessages.push_back(fProgressBar->Visible);
            return TDialogAnswer(mrOk);
        });
    }

    std::vector<std::vector<String>> Launched;
    std::vector<bool> ProgressAtMessages;

private:
    size_t FSeen = 0;
};

// Presses "Cancel" of the progress window as soon as it offers it, while a job of the main thread runs.
class TCancelWhenOffered {
public:
    TCancelWhenOffered()
    {
        FPress.Interval = 1;
        FPress.OnTimer = [this](TObject*) {
            if (!Pressed && fProgressBar->Visible && fProgressBar->bCancel->Visible) {
                Pressed = true;
                fProgressBar->bCancel->Click();
            }
        };
    }
    bool Pressed = false;

private:
    TTimer FPress{nullptr};
};

// Lines of ogrinfo's summary that a test compares, such as "POINT (29.01 41.5043055555556 12.4)".
inline std::vector<std::string> OgrGeometries(const std::string& path)
{
    const auto [output, status] = RunCommand("ogrinfo -ro -al -q '" + path + "' 2>/dev/null");
    std::vector<std::string> geometries;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line = line.substr(start);
        for (const char* kind : {"POINT", "LINESTRING", "POLYGON", "MULTI"})
            if (line.rfind(kind, 0) == 0)
                geometries.push_back(line);
    }
    return geometries;
}

} // namespace transform_test
