// Dates and times: encoding, the formats the programs use, the settable clock and time zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/vcl/SysUtils.h"

namespace {

class DateTimeTest : public testing::Test {
protected:
    void TearDown() override
    {
        FormatSettings = TFormatSettings();
        SetNowClock({});
    }
    // 2024-03-07 14:23:05.123, a Thursday.
    const TDateTime FStamp = EncodeDate(2024, 3, 7) + EncodeTime(14, 23, 5, 123);
};

TEST_F(DateTimeTest, CountsDaysFrom18991230)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(1970, 1, 1), 25569);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
}

TEST_F(DateTimeTest, DecodesBackToTheMillisecond)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(FStamp, y, mo, d);
    DecodeTime(FStamp, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}), (std::vector<int>{2024, 3, 7, 14, 23, 5, 123}));

    // A value a hair below midnight rounds to the next day's midnight, not to 24:00.
    DecodeDate(EncodeDate(2024, 12, 31) + 0.99999999999, y, mo, d);
    DecodeTime(EncodeDate(2024, 12, 31) + 0.99999999999, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}), (std::vector<int>{2025, 1, 1, 0, 0, 0, 0}));
}

TEST_F(DateTimeTest, Formats)
{
    const struct {
        const char* Format;
        const char* Expected;
    } cases[] = {
        {"yyyy-mm-dd", "2024-03-07"},
        {"YYYY-MM-DD", "2024-03-07"},
        {"hhnnsszzz", "142305123"},
        {"hh:nn:ss.zzz", "14:23:05.123"},
        {"yyyy-mm-dd hhnnsszzz", "2024-03-07 142305123"},
        {"yyyy-mm-dd hhnnss", "2024-03-07 142305"},
        {"hh:mm", "14:23"},        // "mm" after "hh" is minutes
        {"HHmm", "1423"},
        {"mm:ss", "23:05"},        // and before "ss"
        {"dd/mm/yyyy", "07-03-2024"},  // '/' is the date separator of the settings
        {"d.m.yy", "7.3.24"},
        {"'Day' d 'of' mmmm", "Day 7 of March"},
        {"\"hh\"hh", "hh14"},
        {"ddd dddd mmm", "Thu Thursday Mar"},
        {"h:nn am/pm", "2:23 pm"},
        {"hh AMPM", "02 PM"},
        {"z", "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, FStamp), c.Expected) << c.Format;
    EXPECT_EQ(FormatDateTime("h:nn a/p", EncodeTime(0, 5, 0, 0)), "12:05 a");
}

TEST_F(DateTimeTest, ProgramSettingsGiveDateBlankAndNineDigitTime)
{
    FormatSettings.DateSeparator = ':';
    FormatSettings.ShortDateFormat = "YYYY-MM-DD";
    FormatSettings.LongTimeFormat = "hhnnsszzz";
    EXPECT_EQ(DateTimeToStr(FStamp), "2024-03-07 142305123");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 7)), "2024-03-07") << "no time part at exactly midnight";
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 7) + EncodeTime(0, 0, 0, 1)), "2024-03-07 000000001");
    EXPECT_EQ(DateToStr(FStamp), "2024-03-07");
    EXPECT_EQ(TimeToStr(FStamp), "142305123");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", FStamp), "14:23:05");
    FormatSettings.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("hh:nn", FStamp), "14.23");
}

TEST_F(DateTimeTest, NowReadsTheSettableClock)
{
    SetNowClock([this] { return FStamp; });
    EXPECT_EQ(Now(), FStamp);
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 7));
    EXPECT_NEAR(Time(), EncodeTime(14, 23, 5, 123), 1e-9);

    SetNowClock({});
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    EXPECT_NEAR(Now(), expected, 5.0 / 86400) << "the system clock, in local time";
}

// Fixed zones through TZ, restored afterwards.
class TimeZoneTest : public DateTimeTest {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        FHadTz = tz != nullptr;
        FTz = tz ? tz : "";
    }
    void TearDown() override
    {
        if (FHadTz)
            setenv("TZ", FTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        DateTimeTest::TearDown();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    bool FHadTz = false;
    String FTz;
};

TEST_F(TimeZoneTest, ConvertsBetweenLocalTimeAndUtc)
{
    UseZone("XQM-3");  // three hours east of Greenwich, no daylight saving
    const TDateTime local = EncodeDate(2024, 1, 1) + EncodeTime(1, 30, 0, 250);
    const TDateTime utc = EncodeDate(2023, 12, 31) + EncodeTime(22, 30, 0, 250);
    EXPECT_NEAR(LocalTimeToUTC(local), utc, 1e-9);
    EXPECT_NEAR(UTCToLocalTime(utc), local, 1e-9);

    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_NEAR(LocalTimeToUTC(EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0)),
                EncodeDate(2024, 7, 1) + EncodeTime(10, 0, 0, 0), 1e-9);
    EXPECT_NEAR(UTCToLocalTime(EncodeDate(2024, 1, 15) + EncodeTime(12, 0, 0, 0)),
                EncodeDate(2024, 1, 15) + EncodeTime(13, 0, 0, 0), 1e-9);
}

}  // namespace
