#pragma once
// UTF-8 encoding of one code point, for readers that decode other encodings into the UTF-8 strings we hold.
#include <string>

// Appends the code point as UTF-8 (one to four bytes).
void AppendUtf8(std::string& out, char32_t cp);
