#pragma once
// Helpers of the tests of Zentova's windows, beside those of its engine (FileTesting.h).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "tests/transformcore/FileTesting.h"
#include "transform/UnitOutput.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uProgressBar.h"
#include "transform/uTMParameters.h"

namespace transform_test {

// Zentova's small windows as the program creates them, their globals set, the settings file in a scratch
// folder of the test (XQM_INI_DIR) and the answerer scripted. Selector() gives edits that stand for the
// datum selectors of the main window.
class ZentovaWindows : public testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::make_unique<ScratchFolder>();
        setenv("XQM_INI_DIR", Folder->Path().c_str(), 1);
        Answerer::UseScript();
        fd = new Tfd(nullptr);
        FormUnits = new TFormUnits(nullptr);
        fc = new Tfc(nullptr);
        fTMParameters = new TfTMParameters(nullptr);
        fProgressBar = new TfProgressBar(nullptr);
        Host = new TForm(nullptr);
    }
    void TearDown() override
    {
        delete Host;
        delete fProgressBar;
        delete fTMParameters;
        delete fc;
        delete FormUnits;
        delete fd;
        fd = nullptr;
        FormUnits = nullptr;
        fc = nullptr;
        fTMParameters = nullptr;
        fProgressBar = nullptr;
        unsetenv("XQM_INI_DIR");
        Folder.reset();
    }

    TEdit* Selector()
    {
        TEdit* edit = new TEdit(Host);
        edit->Parent = Host;
        edit->ReadOnly = true;
        edit->Text = DatumSelectorPlaceholder;
        return edit;
    }

    // Sets a datum's edits, given in the order of a datum file.
    static void FillDatum(const std::array<TEdit*, 10>& edits, const std::array<const char*, 10>& texts)
    {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->Text = texts[i];
    }

    std::unique_ptr<ScratchFolder> Folder;
    TForm* Host = nullptr;
};

} // namespace transform_test
