#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "platform/vcl/SysUtils.h"

TFormatSettings DesktopFormatSettings()
{
    TFormatSettings settings;
    // The environment's locale, read on its own: the process's C locale stays "C" for the runtime's number
    // conversions.
    const locale_t desktop = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!desktop)
        return settings;
    // One-byte separators only; a separator such as a narrow no-break space keeps the default.
    const char* decimal = ::nl_langinfo_l(RADIXCHAR, desktop);
    if (decimal && std::strlen(decimal) == 1)
        settings.DecimalSeparator = decimal[0];
    const char* thousands = ::nl_langinfo_l(THOUSEP, desktop);
    if (thousands && std::strlen(thousands) == 1 && thousands[0] != settings.DecimalSeparator)
        settings.ThousandSeparator = thousands[0];
    ::freelocale(desktop);
    return settings;
}
