#pragma once
// Characters beyond ASCII in DXF texts. DXF values are byte strings; the canvas holds UTF-8.
#include <string>

// The text as well-formed UTF-8: each byte that starts no well-formed sequence becomes U+FFFD.
std::string RepairUtf8(const std::string& text);

// The text with its "\U+XXXX" escapes (four hex digits, a UTF-16 code unit; two for a surrogate pair) as
// UTF-8, the form in which R12 drawings carry characters beyond ASCII. Other backslashes stay.
std::string DecodeUnicodeEscapes(const std::string& text);

// The UTF-8 text with every character beyond ASCII as "\U+XXXX" (upper-case hex, UTF-16 code units), the
// form that AutoCAD, ezdxf and GDAL read in R12 files; malformed bytes as U+FFFD.
std::string EscapeUnicode(const std::string& text);
