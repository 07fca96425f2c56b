// libFuzzer entry for the number and angle texts of the geodetic engine: reading numbers, degrees-minutes-
// seconds and angle forms. Nothing may crash or trip a sanitizer; a number read and written in the general
// form reads back to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "geodesy/AngleReading.h"
#include "geodesy/Dms.h"
#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        InstallEngineSettings(ZentovaEngineSettings());
        return true;
    }();
    (void)installed;
    const String text(reinterpret_cast<const char*>(data), size);
    for (const NumberWidth width : {NumberWidth::Double, NumberWidth::Extended}) {
        std::vector<long double> values(8);
        const int count = ReadNumbers(text, values, width);
        if (count < 0 || count > 8)
            std::abort();
        for (int i = 0; i < count; ++i) {
            // Beyond this the 15 digits of the general form may round past the largest value.
            if (!std::isfinite(values[i]) || std::fabs(values[i]) > 1e4000L)
                continue;
            const String general = GeneralText(values[i]);
            std::vector<long double> again(1);
            if (ReadNumbers(general, again, NumberWidth::Extended) != 1 || GeneralText(again[0]) != general)
                std::abort();
            FixedText(values[i], i % 19);
        }
    }
    ReadAngleText(text, AngleAxis::Either);
    AngleFieldCount(text);
    const size_t tab = text.find('\t');
    const String latitude = text.substr(0, tab);
    const String longitude = tab == String::npos ? String() : text.substr(tab + 1);
    if (const auto form = NextPairForm(latitude, longitude))
        AngleTextInForm(latitude, AngleAxis::Latitude, *form, 4);
    return 0;
}
