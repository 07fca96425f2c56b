#pragma once
// Numbers read and written with the C library (sscanf "%lf", snprintf "%f") use '.' as the decimal point only
// in the "C" locale; a desktop or a library may set LC_NUMERIC to a decimal comma at any time. Such calls run
// inside a TCLocaleScope.
#include <locale.h>

// Switches the calling thread to the "C" locale while it lives; other threads keep theirs.
class TCLocaleScope {
public:
    TCLocaleScope() : FPrevious(::uselocale(CLocale())) {}
    ~TCLocaleScope() { ::uselocale(FPrevious); }
    TCLocaleScope(const TCLocaleScope&) = delete;
    TCLocaleScope& operator=(const TCLocaleScope&) = delete;

private:
    static locale_t CLocale()
    {
        static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale;
    }
    locale_t FPrevious;
};
