// Line, pair and section reading of an ASCII DXF file.
#include "canvas/DxfFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "canvas/DxfValues.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"

namespace {
// Bytes read from the file at a time.
constexpr size_t BlockBytes = 1 << 18;

// The group code of a trimmed code line as DxfInteger reads it; the digits alone of nearly every code line are
// read here, without the general reader's sign and range checks.
int GroupCode(std::string_view line)
{
    if (line.empty() || line.size() > 9)
        return DxfInteger(line);
    int code = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return DxfInteger(line);
        code = code * 10 + (c - '0');
    }
    return code;
}
} // namespace

TDxfFile::~TDxfFile()
{
    if (File)
        std::fclose(File);
}

bool TDxfFile::Open(const UnicodeString& path)
{
    int error = 0;
    TReadingFile file = OpenReadingFile(path, error);
    if (!file) {
        errno = error;
        return false;
    }
    File = file.release();
    struct stat status {};
    if (fstat(fileno(File), &status) == 0)
        Bytes = static_cast<std::uint64_t>(status.st_size);
    return true;
}

String DxfLoadFailureText(const UnicodeString& path, const String& reason)
{
    return "Failed to load DXF file: " + path + "\n" + reason;
}

std::string TDxfFile::Fault() const
{
    if (FirstLongLine != 0)
        return "Line " + std::to_string(FirstLongLine) + " is longer than " + std::to_string(MaxLineBytes) +
               " bytes.";
    return Error != 0 ? SysErrorMessage(Error) : std::string();
}

void TDxfFile::Rewind()
{
    std::clearerr(File);
    std::fseek(File, 0, SEEK_SET);
    Begin = End = 0;
    Consumed = Lines = FirstLongLine = 0;
    Error = 0;
    AtEnd = false;
    Refill();
    // A byte-order mark is no part of the first line, in whichever pass.
    if (End >= 3 && std::memcmp(Buffer.data(), "\xEF\xBB\xBF", 3) == 0)
        Begin = 3;
}

bool TDxfFile::IsBinary() const
{
    static constexpr char Sentinel[] = "AutoCAD Binary DXF\r\n\x1a";
    return End - Begin >= sizeof Sentinel && std::memcmp(Buffer.data() + Begin, Sentinel, sizeof Sentinel) == 0;
}

bool TDxfFile::Refill()
{
    if (AtEnd)
        return false;
    const size_t unread = End - Begin;
    // No larger a block than what is left of a file whose size is known: a small drawing costs a small buffer.
    const std::uint64_t readSoFar = Consumed + End;
    const size_t block = Bytes > 0 ? static_cast<size_t>(std::min<std::uint64_t>(
                                         BlockBytes, (Bytes > readSoFar ? Bytes - readSoFar : 0) + 1))
                                   : BlockBytes;
    if (Buffer.size() < unread + block)
        Buffer.resize(unread + block);
    std::memmove(Buffer.data(), Buffer.data() + Begin, unread);
    Consumed += Begin;
    Begin = 0;
    End = unread;
    // Short reads of a pipe or a slow device are read on until a block is full or the file ends.
    while (End < Buffer.size()) {
        const size_t got = std::fread(Buffer.data() + End, 1, Buffer.size() - End, File);
        if (got == 0) {
            if (std::ferror(File))
                Error = errno;
            AtEnd = true;
            break;
        }
        End += got;
    }
    return End > unread;
}

const char* TDxfFile::FindLineEnd() const
{
    const char* start = Buffer.data() + Begin;
    const size_t unread = End - Begin;
    if (!CarriageReturnEndsLine)
        return unread > 0 ? static_cast<const char*>(std::memchr(start, '\n', unread)) : nullptr;
    const char* end = start + unread;
    for (const char* at = start; at < end; ++at)
        if (*at == '\n' || *at == '\r')
            return *at == '\r' && at + 1 == end && !AtEnd ? nullptr : at;
    return nullptr;
}

void TDxfFile::TakeLineEnd(const char* stop)
{
    const size_t next = static_cast<size_t>(stop - Buffer.data()) + 1;
    Begin = *stop == '\r' && next < End && Buffer[next] == '\n' ? next + 1 : next;
    ++Lines;
}

bool TDxfFile::ReadLineAcrossBlocks(std::string_view& line)
{
    for (;;) {
        if (const char* stop = FindLineEnd()) {
            line = std::string_view(Buffer.data() + Begin, static_cast<size_t>(stop - (Buffer.data() + Begin)));
            TakeLineEnd(stop);
            if (line.size() > MaxLineBytes) {
                line = line.substr(0, MaxLineBytes);
                if (FirstLongLine == 0)
                    FirstLongLine = Lines;
            }
            return true;
        }
        if (End - Begin >= MaxLineBytes)
            break;
        if (!Refill() && !FindLineEnd()) {
            if (Begin == End)
                return false;
            line = std::string_view(Buffer.data() + Begin, End - Begin); // the last line, without a line end
            Begin = End;
            ++Lines;
            return true;
        }
    }
    // A line longer than kept: its start is copied aside and the rest dropped up to the line end.
    LongLine.assign(Buffer.data() + Begin, MaxLineBytes);
    if (FirstLongLine == 0)
        FirstLongLine = Lines + 1;
    for (;;) {
        if (const char* stop = FindLineEnd()) {
            TakeLineEnd(stop);
            break;
        }
        // A carriage return at the end of the bytes read may have its line feed still to come.
        Begin = End - (End > Begin && Buffer[End - 1] == '\r' ? 1 : 0);
        if (!Refill()) {
            Begin = End;
            ++Lines;
            break;
        }
    }
    line = LongLine;
    return true;
}

bool TDxfFile::ReadTrimmedLine(std::string_view& line)
{
    if (!ReadLine(line))
        return false;
    line = TrimmedBlanks(line);
    return true;
}

bool TDxfFile::ReadPair(int& code, std::string_view& value)
{
    std::string_view codeLine;
    if (!ReadTrimmedLine(codeLine) || codeLine == "0")
        return false;
    // Read before the value line, which may move the buffer under the code line.
    code = GroupCode(codeLine);
    if (!ReadLine(Untrimmed))
        return false;
    if (Untrimmed.ends_with('\r'))
        Untrimmed.remove_suffix(1);
    value = TrimmedBlanks(Untrimmed);
    return true;
}

bool TDxfFile::SeekSection(std::string_view name)
{
    std::string_view line;
    for (;;) {
        if (!ReadTrimmedLine(line))
            return false;
        const bool recordStart = line == "0";
        if (!ReadTrimmedLine(line))
            return false;
        if (!recordStart || line != "SECTION")
            continue;
        // The pair 2 and the name; a code line is not tested.
        if (!ReadLine(line) || !ReadTrimmedLine(line))
            return false;
        if (line == name)
            return true;
    }
}
