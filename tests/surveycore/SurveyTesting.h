#pragma once
// A scratch data root and INI folder for the shared survey helpers, the program-wide format settings of
// Velmora's main window, a settable clock and a scripted answerer.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/SysUtils.h"

namespace survey_test {

inline std::string ReadBytes(const std::filesystem::path& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& fileName, const std::string& bytes)
{
    std::ofstream(fileName, std::ios::binary) << bytes;
}

class SurveyFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path() /
                 ("xqm-survey-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "ini");
        Root = Folder / "root";
        ::setenv("XQM_ROOT", Root.c_str(), 1);
        ::setenv("XQM_INI_DIR", (Folder / "ini").c_str(), 1);
        Answerer::UseScript();
        SavedSettings = FormatSettings;
        // As Velmora's main window sets them: a date-time text reads "YYYY-MM-DD hhnnsszzz".
        FormatSettings.ShortDateFormat = "YYYY-MM-DD";
        FormatSettings.LongTimeFormat = "hhnnsszzz";
        SetClock(2025, 3, 7, 14, 23, 5, 123);
    }

    void TearDown() override
    {
        SetNowClock({});
        FormatSettings = SavedSettings;
        ::unsetenv("XQM_ROOT");
        ::unsetenv("XQM_INI_DIR");
        std::filesystem::remove_all(Folder);
    }

    void SetClock(int year, int month, int day, int hour, int minute, int second, int ms)
    {
        const TDateTime when = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, ms);
        SetNowClock([when] { return when; });
    }

    std::filesystem::path Folder;
    std::filesystem::path Root;
    TFormatSettings SavedSettings;
};

// The parts of a text between its separators (a log's lines at "\r\n", a row's fields at ",").
inline std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace survey_test
