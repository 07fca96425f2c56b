// The engine's number writers against the class library's plain reference, byte for byte, on a large
// deterministic set of values, under a decimal-comma FormatSettings that the engine must not follow.
#include <gtest/gtest.h>

#include "geodesy/NumberText.h"
#include "tests/platform/vcl/FloatTextReference.h"

namespace {

TEST(NumberTextPaths, GeneralAndFixedTextsAgreeWithTheReference)
{
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    TFormatSettings dot;
    dot.DecimalSeparator = '.';
    dot.ThousandSeparator = ',';

    int disagreements = 0;
    auto check = [&](const String& engine, const String& plain, long double value, const char* what) {
        if (engine != plain && ++disagreements <= 12)
            ADD_FAILURE() << what << " of " << reference::Describe(value) << ": \"" << engine << "\", plain \""
                          << plain << "\"";
    };
    int decimals = 0;
    for (long double value : reference::FloatTextTestValues(6000)) {
        // The writers drop the sign of a negative zero: +0 does the same to the reference's input.
        check(GeneralText(value), reference::FloatToStr(value + 0.0L, dot), value, "GeneralText");
        decimals = (decimals + 7) % 19;
        check(FixedText(value, decimals), reference::FloatToStrF(value + 0.0L, ffFixed, 20, decimals, dot), value,
              ("FixedText " + std::to_string(decimals)).c_str());
    }
    FormatSettings = saved;
    EXPECT_EQ(disagreements, 0) << "disagreements in all";
}

}  // namespace
