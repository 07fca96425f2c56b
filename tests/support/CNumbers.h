#pragma once
// Numbers in the texts that tests build and read (sentences, rows, a tool's output) take '.' as the decimal
// point. A pass of the suite sets LC_NUMERIC to a decimal comma at the start of every test, and std::stod,
// std::to_string and snprintf follow it, so a test reads and writes its numbers through these.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/vcl/CLocaleScope.h"

// The number at the start of the text, as std::stod reads it in the "C" locale.
inline double CNumber(const std::string& text)
{
    const TCLocaleScope c;
    return std::stod(text);
}

// The text printf gives for the format and arguments in the "C" locale.
[[gnu::format(printf, 1, 2)]] inline std::string CFormat(const char* format, ...)
{
    const TCLocaleScope c;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}
