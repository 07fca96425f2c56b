#pragma once
// The code page of an R12 drawing's texts. R12 values are bytes in the code page that the header names in
// $DWGCODEPAGE ("ANSI_1252"); readers such as GDAL and ezdxf decode the texts by it, while "\U+XXXX" escapes
// are read back raw by them. So a drawing's texts go in a Windows code page that holds them, and only a
// character that the chosen page lacks is escaped.
#include <string>
#include <string_view>
#include <vector>

// The Windows code page for the UTF-8 texts: the first of 1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257 and
// 1258 that holds every character of them, else the one that lacks the fewest.
int DrawingCodePage(const std::vector<std::string>& texts);

// The header's name of the code page: "ANSI_1252".
std::string CodePageName(int codePage);

// The code page of a header's name ("ANSI_1252" gives 1252); 0 for any other name.
int CodePageOfName(std::string_view name);

// A text read from a drawing whose header names the code page: a text that is well-formed UTF-8 stays as it is
// (writers that put UTF-8 in R12 files), any other is taken as bytes of the code page. Code page 0 changes
// nothing.
std::string TextFromCodePage(const std::string& text, int codePage);

// The UTF-8 text in the code page: ASCII as it is, each other character the page holds as its byte, each one it
// lacks as "\U+XXXX" escapes (malformed bytes as U+FFFD).
std::string EncodeInCodePage(const std::string& text, int codePage);
