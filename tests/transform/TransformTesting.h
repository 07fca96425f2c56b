#pragma once
// Helpers of the tests of Zentova's windows: a scratch folder per test and whole-file reads.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "transform/UnitOutput.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uProgressBar.h"
#include "transform/uTMParameters.h"

namespace transform_test {

// A folder of its own for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        FPath = std::filesystem::temp_directory_path()
                / ("xqm-transform-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~ScratchFolder() { std::filesystem::remove_all(FPath); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return FPath.string(); }
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

inline std::string ReadBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& fileName, const std::string& bytes)
{
    std::ofstream(fileName, std::ios::binary) << bytes;
}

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
