// libFuzzer entry for the user's scan formats: the first line of the input is the format, the rest the line
// it scans. The shared check and the scans of the sound velocity profile and of Brisko's quick value must
// neither crash nor trip a sanitizer (a format that writes past its doubles would), and a format the check
// refuses scans nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "monitor/ValueScan.h"
#include "sounding/ScanFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const String format = input.substr(0, newline);
    const String line = newline == std::string::npos ? String() : input.substr(newline + 1);
    for (int targets = 0; targets <= MaxScanTargets + 1; ++targets) {
        // The scan reads the format up to its first NUL byte, as the C library sees it.
        const bool valid = ValidScanFormat(String(format.c_str()), targets);
        if (valid && (targets < 1 || targets > MaxScanTargets))
            std::abort();
        double values[MaxScanTargets] = {};
        const int assigned = targets >= 1 && targets <= MaxScanTargets ? ScanDoubles(line, format, values, targets) : 0;
        if (assigned < 0 || assigned > targets || (!valid && assigned != 0))
            std::abort();
    }
    double value = 12345.5;
    if (!ScanValue(line, format, value) && value != 12345.5)
        std::abort();
    return 0;
}
