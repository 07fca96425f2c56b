#pragma once
// Texts in the Windows Turkish code page (1254), the 8-bit form of Velmora's Turkish reports.
#include "platform/vcl/Types.h"

// The UTF-8 text in code page 1254: ASCII unchanged, the Latin-1 letters and the six Turkish letters
// Ğ ğ İ ı Ş ş at their places; a character the code page lacks, or a byte that is no UTF-8, becomes '?'.
AnsiString Utf8ToCp1254(const String& text);
