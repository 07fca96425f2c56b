#include "platform/vcl/ReadingFile.h"

#include <cerrno>

#include <sys/stat.h>

TReadingFile OpenReadingFile(const String& fileName, int& error)
{
    TReadingFile file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    error = file ? 0 : errno;
    struct stat status {};
    if (file && ::fstat(::fileno(file.get()), &status) != 0) {
        error = errno;
        file.reset();
    } else if (file && S_ISDIR(status.st_mode)) {
        error = EISDIR;
        file.reset();
    }
    return file;
}
