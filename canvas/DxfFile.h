#pragma once
// An ASCII DXF file read one line at a time, as bytes, from its start as often as needed: the lines, the
// group-code/value pairs of a record and the seek of a section.
//
// The file is read in large blocks into one buffer and lines are handed out as views into it, so a pass over
// a large drawing neither locks the stream per byte nor copies a line. A view stays valid until the next read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

    // Opens the file for reading in binary mode; false, with errno set, when it cannot be opened or is no
    // regular file (see OpenReadingFile).
    bool Open(const UnicodeString& path);
    // Back to the first byte, where every pass starts, and past a UTF-8 byte-order mark there.
    void Rewind();
    // Whether the file starts as a binary DXF drawing does ("AutoCAD Binary DXF", CR LF, SUB, NUL); after
    // Rewind.
    bool IsBinary() const;
    // The size of the file as opened.
    std::uint64_t Size() const { return Bytes; }
    // Bytes of the file taken by the lines read so far in this pass.
    std::uint64_t Position() const { return Consumed + Begin; }
    // Lines read so far in this pass.
    std::uint64_t LineNumber() const { return Lines; }
    // The number of the first line of this pass longer than MaxLineBytes; 0 when none.
    std::uint64_t LongLineNumber() const { return FirstLongLine; }
    // The system's error number of a failed read (the file then ends there); 0 when none.
    int ReadError() const { return Error; }
    // Why this pass cannot be trusted whole: its first line longer than MaxLineBytes, else the system's
    // reason for a failed read; empty when neither.
    std::string Fault() const;

    // Lines end at a line feed; set, also at a carriage return alone and at the pair CR LF (the preview of
    // Zentova reads such drawings; the map canvas does not).
    bool CarriageReturnEndsLine = false;

    // The bytes up to, not including, the next line end; false at the end of the file. A last line without a
    // line end is a line.
    bool ReadLine(std::string_view& line)
    {
        // Inline for the common line: ended by a line feed among the bytes read, and not too long.
        if (!CarriageReturnEndsLine && End > Begin) {
            const char* start = Buffer.data() + Begin;
            const auto* stop = static_cast<const char*>(std::memchr(start, '\n', std::min(End - Begin, MaxLineBytes)));
            if (stop) {
                line = std::string_view(start, static_cast<size_t>(stop - start));
                Begin += line.size() + 1;
                ++Lines;
                return true;
            }
        }
        return ReadLineAcrossBlocks(line);
    }
    // ReadLine followed by TrimBlanks.
    bool ReadTrimmedLine(std::string_view& line);

    // The pair loop: reads a code line and, unless it reads "0", its value line, both trimmed. False when the
    // record ended (the "0" line is consumed; the next line is the next record's type) or the file ended.
    bool ReadPair(int& code, std::string_view& value);
    // The value line of the last pair without its carriage return but with its blanks: the chunks of a long
    // text are cut anywhere, also just before or after a blank. Valid until the next read.
    std::string_view UntrimmedValue() const { return Untrimmed; }

    // Reads pairs on to the first section of that name (the pairs 0 "SECTION" and 2 name) and stops just
    // after its name line; false when the file ends first.
    bool SeekSection(std::string_view name);

private:
    // ReadLine for any line: one that ends behind the bytes read, a long one, one ended by a carriage return.
    bool ReadLineAcrossBlocks(std::string_view& line);
    // Moves the unread bytes to the front and reads more behind them; false when nothing more came.
    bool Refill();
    // The byte that ends the line at Begin within the bytes read; null when there is none yet (a carriage
    // return as the last byte read, with more of the file to come, is none yet).
    const char* FindLineEnd() const;
    // Moves Begin past the line end at stop and counts the line.
    void TakeLineEnd(const char* stop);

    std::FILE* File = nullptr;
    std::vector<char> Buffer;
    size_t Begin = 0;          // first unread byte of Buffer
    size_t End = 0;            // end of the bytes read into Buffer
    std::uint64_t Bytes = 0;
    std::uint64_t Consumed = 0; // bytes of the file before Buffer[0]
    std::uint64_t Lines = 0;
    std::uint64_t FirstLongLine = 0;
    int Error = 0;
    bool AtEnd = false;        // the file has no more bytes behind End
    std::string LongLine;      // the kept start of a line longer than the buffer
    std::string_view Untrimmed;
};

// What the DXF readers of both programs say of a drawing they refuse.
String DxfLoadFailureText(const UnicodeString& path, const String& reason);
