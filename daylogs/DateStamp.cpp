#include "daylogs/DateStamp.h"

#include <cstdio>

#include "platform/vcl/SysUtils.h"

AnsiString DateStamp()
{
    return DateStamp(Now());
}

AnsiString DateStamp(TDateTime When)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(When, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year, month, day);
    return text;
}

AnsiString HourMinuteStamp()
{
    return HourMinuteStamp(Now());
}

AnsiString HourMinuteStamp(TDateTime When)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int ms = 0;
    DecodeTime(When, hour, minute, second, ms);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", hour, minute);
    return text;
}
