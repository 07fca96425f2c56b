#pragma once
// Zentova started as the program starts it, the main window shown, its settings file in a scratch folder and
// the answerer scripted; everything freed afterwards as the end of the program frees it.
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
        Application->Initialize();
        Folder = std::make_unique<ScratchFolder>();
        setenv("XQM_INI_DIR", Folder->Path().c_str(), 1);
        Answerer::UseScript();
        CreateZentovaForms();
        GeoForm->Show();
        Application->ProcessMessages();
        Answerer::UseScript();
    }
    void TearDown() override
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
        unsetenv("XQM_INI_DIR");
        Folder.reset();
    }

    std::unique_ptr<ScratchFolder> Folder;
};

} // namespace transform_test
