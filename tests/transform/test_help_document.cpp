// The help document that the build makes beside Zentova: a PDF whose text tells every tab of the main window,
// the files the program reads and writes, and its limits.
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/transform/ZentovaShown.h"

namespace transform_test {

namespace {

using HelpDocument = ZentovaShown;

TEST_F(HelpDocument, TellsEveryTabTheFilesAndTheLimits)
{
    const std::string pdf = XQM_ZENTOVA_HELP;
    ASSERT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-") << pdf;
    XQM_SKIP_WITHOUT_TOOL(RunCommand("command -v pdftotext >/dev/null").second == 0, "pdftotext (poppler-utils)");
    const auto [layout, status] = RunCommand("pdftotext -enc UTF-8 '" + pdf + "' - 2>&1");
    ASSERT_EQ(status, 0) << layout;
    // Phrases are looked for across the line breaks of the page.
    const std::string text = std::regex_replace(layout, std::regex("\\s+"), " ");

    std::vector<std::string> phrases;
    for (int page = 0; page < GeoForm->TabDatum->PageCount(); ++page)
        phrases.push_back(GeoForm->TabDatum->Pages(page)->Caption);
    for (const char* phrase :
         {"Zentova Help", "(Click to Edit)", "TM Parameters", "Datum...", "Output Presicion...", ".datum",
          "KML and KMZ", "DXF (ASCII)", "rich text (RTF)", "500,000 lines", "Zentova.INI",
          "take the datum step at height 0", "6° of longitude"})
        phrases.push_back(phrase);
    for (const std::string& phrase : phrases)
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
}

} // namespace

} // namespace transform_test
