/*
 * Maps settings-combo texts to serial-port values: parity names to parity constants, port names to
 * port numbers.
 */
#include "gnss/PortSettings.h"

#include <algorithm>
#include <array>

#include "platform/os/SerialPort.h"
#include "platform/vcl/SysUtils.h"

int ParityCode(const String& text)
{
    struct TParityItem {
        const char* Text;
        int Code;
    };
    static constexpr std::array<TParityItem, 5> items{{{"None", NOPARITY},
                                                       {"Odd", ODDPARITY},
                                                       {"Even", EVENPARITY},
                                                       {"Mark", MARKPARITY},
                                                       {"Space", SPACEPARITY}}};
    // Matching is exact and case-sensitive, so "none" falls through to the NOPARITY default.
    for (const TParityItem& item : items)
        if (text == item.Text)
            return item.Code;
    return NOPARITY;
}

int ListedPortNumber(const String& name)
{
    String number = UpperCase(name);
    if (number.compare(0, 3, "COM") == 0)
        number.erase(0, 3);
    // An unparsable remainder gives 1, and zero or negative numbers are raised to 1, so "COM0"
    // gives 1.
    return std::max(1, StrToIntDef(number, 1));
}
