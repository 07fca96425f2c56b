#include "platform/vcl/TextFileBounds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

[[noreturn]] void Refuse(const String& path, const String& why)
{
    throw EFOpenError("Cannot open file \"" + path + "\": " + why);
}

[[noreturn]] void RefuseSize(const String& path, const TTextFileBounds& bounds)
{
    Refuse(path, "it is larger than " + std::to_string(bounds.MaxBytes) + " bytes, the limit for this kind of file.");
}

// Counts the bytes and the line lengths of the file a block at a time; refuses at the first byte past a
// bound.
void CheckBlocks(std::FILE* file, const String& path, const TTextFileBounds& bounds)
{
    std::uint64_t total = 0;
    std::size_t lineBytes = 0;
    std::uint64_t line = 1;
    bool afterCarriageReturn = false;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        total += n;
        if (total > bounds.MaxBytes)
            RefuseSize(path, bounds);
        if (bounds.MaxLineBytes == 0)
            continue;
        // A byte-order mark is no part of the first line.
        const bool mark = total == n && n >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0;
        for (size_t i = mark ? 3 : 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n') {
                // CR LF is one line end.
                if (!(c == '\n' && afterCarriageReturn))
                    ++line;
                lineBytes = 0;
            } else if (++lineBytes > bounds.MaxLineBytes) {
                Refuse(path, "line " + std::to_string(line) + " is longer than " +
                                 std::to_string(bounds.MaxLineBytes) + " bytes.");
            }
            afterCarriageReturn = c == '\r';
        }
    }
    if (std::ferror(file))
        throw FileOpenError(path);
}

} // namespace

void CheckTextFileWithin(const String& path, const TTextFileBounds& bounds)
{
    int error = 0;
    const TReadingFile file =
        bounds.RegularOnly ? OpenReadingFile(path, error, bounds.MaxBytes) : OpenCountedReadingFile(path, error);
    if (!file) {
        if (error == EFBIG)
            RefuseSize(path, bounds);
        errno = error;
        throw FileOpenError(path);
    }
    // A regular file is refused by its size unread; only its lines need reading. A pipe or a device says no
    // size, and a file of /proc says 0 whatever it holds: those are counted as they are read.
    struct stat status {};
    const bool sized = fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    if (sized && static_cast<std::uint64_t>(status.st_size) > bounds.MaxBytes)
        RefuseSize(path, bounds);
    if (!sized || bounds.MaxLineBytes != 0)
        CheckBlocks(file.get(), path, bounds);
}

String ReadTextFileWithin(const String& path, const TTextFileBounds& bounds)
{
    CheckTextFileWithin(path, bounds);
    String bytes;
    errno = 0;
    if (!ReadFileBytes(path, bytes))
        throw FileOpenError(path);
    return bytes;
}

void LoadLinesWithin(TStrings& lines, const String& path, const TTextFileBounds& bounds)
{
    CheckTextFileWithin(path, bounds);
    lines.LoadFromFile(path);
}
