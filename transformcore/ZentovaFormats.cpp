/*
 * Sets the class library's process-wide FormatSettings; formatting and parsing through it after
 * this call use these values.
 */
#include "transformcore/ZentovaFormats.h"

#include "platform/vcl/SysUtils.h"

void ApplyFormatSettings()
{
    FormatSettings.LongTimeFormat = "hhnnsszzz";
    FormatSettings.ShortDateFormat = "yyyy-MM-dd";
    FormatSettings.DateSeparator = ':';
    FormatSettings.ListSeparator = ',';
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
}
