#include "platform/vcl/ReadingFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// EISDIR, NotRegularFileError or EFBIG for what `status` describes; 0 for a regular file within the bound.
int KindError(const struct stat& status, std::uint64_t maxBytes)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return NotRegularFileError;
    return static_cast<std::uint64_t>(status.st_size) > maxBytes ? EFBIG : 0;
}

TReadingFile NoFile(int& error, int reason)
{
    error = reason;
    return TReadingFile(nullptr, &std::fclose);
}

} // namespace

TReadingFile OpenReadingFile(const String& fileName, int& error, std::uint64_t maxBytes)
{
    // The path is judged before it is opened: opening a device can already act on it. O_NONBLOCK keeps the open
    // from waiting when a FIFO took the file's place meanwhile; the open file is judged again.
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0)
        return NoFile(error, errno);
    if (const int refused = KindError(status, maxBytes))
        return NoFile(error, refused);
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NoFile(error, errno);
    int refused = ::fstat(fd, &status) != 0 ? errno : KindError(status, maxBytes);
    if (refused == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = errno;
    std::FILE* file = refused == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        refused = refused != 0 ? refused : errno;
        ::close(fd);
        return NoFile(error, refused);
    }
    error = 0;
    return TReadingFile(file, &std::fclose);
}

TReadingFile OpenCountedReadingFile(const String& fileName, int& error)
{
    TReadingFile file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    error = file ? 0 : errno;
    struct stat status {};
    if (file && ::fstat(::fileno(file.get()), &status) != 0) {
        error = errno;
        file.reset();
    } else if (file && KindError(status, AnyFileSize) == EISDIR) {
        error = EISDIR; // a pipe or a device passes: the reader counts what it reads
        file.reset();
    }
    return file;
}

TReadingStream::TReadingStream(const String& fileName, int& error, std::uint64_t maxBytes)
    : FFile(OpenReadingFile(fileName, error, maxBytes))
{
    if (!FFile)
        return;
    FBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(FFile.get(), std::ios::in);
    FStream.rdbuf(FBuffer.get());
}
