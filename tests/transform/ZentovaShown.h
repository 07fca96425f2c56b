#pragma once
// Zentova started as the program starts it, the main window shown, its settings file in a scratch folder and
// the answerer scripted; everything freed afterwards as the end of the program frees it. Fixtures that need
// another order derive from it and call the helpers themselves.
#include <memory>

#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "tests/transform/TransformTesting.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uGeoForm.h"

namespace transform_test {

class ZentovaShown : public testing::Test {
protected:
    void SetUp() override
    {
        UseScratchSettings();
        StartZentova();
        Application->ProcessMessages();
        Answerer::UseScript();
    }
    void TearDown() override
    {
        StopZentova();
        DropScratchSettings();
    }

    // The settings file in a fresh scratch folder and the answerer scripted, before any window exists.
    void UseScratchSettings()
    {
        Application->Initialize();
        Folder = std::make_unique<ScratchFolder>();
        setenv("XQM_INI_DIR", Folder->Path().c_str(), 1);
        Answerer::UseScript();
    }
    void DropScratchSettings()
    {
        unsetenv("XQM_INI_DIR");
        Folder.reset();
    }

    // Creates the windows and shows the main window; a new start after StopZentova() is the next run, which
    // finds the application as a program that has not run yet.
    static void StartZentova()
    {
        Application->ResetForTesting();
        CreateZentovaForms();
        GeoForm->Show();
    }

    // Frees the windows as the end of the program does; does nothing when they are freed already.
    static void StopZentova()
    {
        delete fProgressBar;
        delete fTMParameters;
        delete fSV;
        delete formAbout;
        delete fc;
        delete FormUnits;
        delete fd;
        delete GeoForm;
        fProgressBar = nullptr;
        fTMParameters = nullptr;
        fSV = nullptr;
        formAbout = nullptr;
        fc = nullptr;
        FormUnits = nullptr;
        fd = nullptr;
        GeoForm = nullptr;
    }

    std::unique_ptr<ScratchFolder> Folder;
};

} // namespace transform_test
