#include "survey/DateStamp.h"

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
