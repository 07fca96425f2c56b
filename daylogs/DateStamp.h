#pragma once
// The date text of the day folders and log names, shared by Velmora and Brisko.
#include "platform/vcl/Types.h"

// Today's local date (the class library's clock, Now()) as year-month-day: the year in plain decimal, month
// and day with a leading zero below 10. 7 March 2025 gives "2025-03-07".
AnsiString DateStamp();
// The same text for the local date of When, for a caller that takes one reading of the clock for several
// names.
AnsiString DateStamp(TDateTime When);
// The current local hour and minute, two digits each, run together: 09:05:59 gives "0905". The name of the
// project auto-save.
AnsiString HourMinuteStamp();
AnsiString HourMinuteStamp(TDateTime When);
