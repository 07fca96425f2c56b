#pragma once
// The one door through which the programs open a user's file for reading, or learn the system's reason why it
// cannot be. Only a regular file passes: a folder is refused with EISDIR (fopen opens one on Linux, and its
// first read fails far from the name the user gave), a FIFO, a device or a socket with NotRegularFileError
// before it is opened (a FIFO waits for a writer, /dev/zero never ends), and a file larger than the reader's
// bound with EFBIG before a byte is read (a sparse file of gigabytes takes no time).
#include <cstdint>
#include <cstdio>
#include <istream>
#include <limits>
#include <memory>

#include <ext/stdio_filebuf.h>

#include "platform/vcl/SysError.h"
#include "platform/vcl/Types.h"

using TReadingFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

inline constexpr std::uint64_t AnyFileSize = std::numeric_limits<std::uint64_t>::max();

// The open file, or an empty one with `error` set to the errno of the failure (0 when it opened).
TReadingFile OpenReadingFile(const String& fileName, int& error, std::uint64_t maxBytes = AnyFileSize);

// The same for the text readers that count what they read against their bound instead of trusting a size
// (TextFileBounds with `SizelessFiles`): folders are refused, a pipe or a device is opened as it is.
TReadingFile OpenCountedReadingFile(const String& fileName, int& error);

// A file opened by OpenReadingFile as a stream, for the readers of lines.
class TReadingStream {
public:
    TReadingStream(const String& fileName, int& error, std::uint64_t maxBytes = AnyFileSize);
    bool IsOpen() const { return FBuffer != nullptr; }
    std::istream& Stream() { return FStream; }

private:
    TReadingFile FFile;
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> FBuffer;
    std::istream FStream{nullptr};
};
