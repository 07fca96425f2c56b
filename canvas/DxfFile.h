#pragma once
// An ASCII DXF file read one line at a time, as bytes, from its start as often as needed: the lines, the
// group-code/value pairs of a record and the seek of a section.
#include <cstdio>
#include <string>

#include "platform/vcl/Types.h"

class TDxfFile {
public:
    // Longest line kept, in bytes; the rest of a longer line is read and dropped, so that a binary file or
    // one without line feeds is never held in memory.
    static constexpr size_t MaxLineBytes = 1 << 20;

    TDxfFile() = default;
    TDxfFile(const TDxfFile&) = delete;
    TDxfFile& operator=(const TDxfFile&) = delete;
    ~TDxfFile();

    // Opens the file for reading in binary mode; false when it cannot be opened.
    bool Open(const UnicodeString& path);
    // Goes past a UTF-8 byte-order mark at the start; without one, back to the first byte.
    void SkipByteOrderMark();
    // Back to the first byte, where the next pass starts (a byte-order mark is then part of the first line).
    void Rewind();

    // The bytes up to, not including, the next line feed; false at the end of the file. A last line without a
    // line feed is a line.
    bool ReadLine(std::string& line);
    // ReadLine followed by TrimBlanks.
    bool ReadTrimmedLine(std::string& line);

    // The pair loop: reads a code line and, unless it reads "0", its value line, both trimmed. False when the
    // record ended (the "0" line is consumed; the next line is the next record's type) or the file ended.
    bool ReadPair(int& code, std::string& value);

    // Reads on to the first section of that name ("0", "SECTION", any line, the name) and stops just after
    // its name line; false when the file ends first.
    bool SeekSection(const char* name);

private:
    std::FILE* File = nullptr;
};
