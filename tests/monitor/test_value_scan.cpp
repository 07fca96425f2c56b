// The quick value: which scan formats are safe to run, what a scan picks out of a line, and the a x + b scale.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "monitor/ValueScan.h"
#include "platform/vcl/SysUtils.h"

namespace {

TEST(ValueScan, FormatValidation)
{
    const struct {
        const char* Format;
        bool Valid;
    } cases[] = {
        {"%lf", true},
        {"%le", true},
        {"%lg", true},
        {"$SDDPT,%lf", true},
        {"%*[^,],%lf", true},
        {"%*[]x],%lf", true},            // ']' first in a scan set belongs to it
        {"%*[^]],%lf", true},
        {"%*s %*d %8lf", true},          // widths and suppressed fields
        {"%*llu %*hhd %*Lf %*c%lf", true},
        {"100%% %lf", true},             // a literal percent sign
        {"", false},
        {"DPT", false},                  // no conversion: nothing to scan
        {"%%", false},
        {"%f", false},                   // float, not double
        {"%Lf", false},                  // long double
        {"%d", false},
        {"%s", false},
        {"%lf %lf", false},              // two targets
        {"%lf%n", false},
        {"%*n%lf", false},
        {"%lf%*n", false},
        {"%1$lf", false},                // positional
        {"%*[abc", false},               // unfinished scan set
        {"%lf %", false},                // unfinished conversion
        {"%l", false},
        {"%*", false},
        {"%0lf", false},
        {"%mlf", false},
        {"%*ms", false},
        {"%'lf", false},
        {"%*5*d%lf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidScanFormat(c.Format), c.Valid) << c.Format;
}

TEST(ValueScan, ScanPicksTheValueOrNothing)
{
    const struct {
        const char* Line;
        const char* Format;
        bool Scanned;
        double Value;
    } cases[] = {
        {"$SDDPT,12.5,0.0", "$SDDPT,%lf", true, 12.5},
        {"$SDDPT,12.5,0.0", "%*[^,],%lf", true, 12.5},
        {"$SDDPT,12.5,0.0", "%*[^,],%*f,%lf", true, 0.0},
        {"T= 1.5e3 C", "T=%le", true, 1500},
        {"$SDDPT,,0.0", "$SDDPT,%lf", false, 0},      // empty field: nothing assigned
        {"$GPGGA,1", "$SDDPT,%lf", false, 0},         // literal text does not match
        {"$SDDPT,12.5", "$SDDPT,", false, 0},         // no '%'
        {"$SDDPT,12.5", "$SDDPT,%lf%n", false, 0},    // refused format
        {"$SDDPT,12.5", "", false, 0},
        {"1,5", "%lf", true, 1},                      // '.' is the decimal point, whatever the settings
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " | " + c.Format);
        double value = -7;
        EXPECT_EQ(ScanValue(c.Line, c.Format, value), c.Scanned);
        EXPECT_EQ(value, c.Scanned ? c.Value : -7);
    }
}

// The line is scanned on its first 1023 characters, the format on its first 255.
TEST(ValueScan, TextsAreCutToTheScanBuffers)
{
    double value = 0;
    const std::string pad1022(1022, 'x');
    EXPECT_TRUE(ScanValue(pad1022 + "7", "%*1022c%lf", value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(ScanValue(pad1022 + "x7", "%*1023c%lf", value));

    const std::string literal252(252, 'y');
    EXPECT_TRUE(ScanValue(literal252 + "9", literal252 + "%lf", value));
    EXPECT_EQ(value, 9);
    // Cut after 255 characters this format ends in an unfinished conversion and scans nothing.
    const std::string literal253(253, 'y');
    EXPECT_FALSE(ScanValue(literal253 + "9", literal253 + "%lf", value));
}

// A desktop with a decimal comma does not change how the scan reads numbers.
TEST(ValueScan, ScanReadsTheDecimalPointUnderADecimalCommaLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    double value = 0;
    const bool scanned = ScanValue("$SDDPT,12.5,0.0", "$SDDPT,%lf", value);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(scanned);
    EXPECT_EQ(value, 12.5);
}

TEST(ValueScan, ScaleByAxPlusB)
{
    const struct {
        double V;
        const char* A;
        const char* B;
        const char* Shown;
    } cases[] = {
        {12.5, "2", "1", "26"},
        {12.5, "", "", "12.5"},          // empty texts: a = 1, b = 0
        {12.5, "abc", "0.5", "13"},      // a text that is no number scales by 1
        {12.5, "2", "x", "25"},
        {0, "2", "-3.25", "-3.25"},      // nothing scanned shows b
        {0.1, "3", "0", "0.3"},          // extended precision, then 15 digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(ScaleValue(c.V, c.A, c.B)), c.Shown) << c.V << " " << c.A << " " << c.B;
}

TEST(ValueScan, ScaleTextsUseTheDecimalSeparatorOfTheSettingsOrAPoint)
{
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    EXPECT_EQ(FloatToStr(ScaleValue(2, "1,5", "0,25", comma), comma), "3,25");
    EXPECT_EQ(FloatToStr(ScaleValue(2, "1.5", "-0.25", comma), comma), "2,75");  // a point is read too
    EXPECT_EQ(FloatToStr(ScaleValue(2, "1,5", "")), "2");   // "1,5" is no number with a point: a = 1
}

} // namespace
