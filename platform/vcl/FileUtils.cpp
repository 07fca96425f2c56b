// Files, folders and path names. Both '/' and '\' separate path parts, since the programs' paths were
// written with '\'; new paths are composed with '/'.
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/SysError.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/LargeText.h"
#include "platform/vcl/LinkFreeRoot.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Index just past the last separator, 0 when there is none.
size_t NameStart(const String& path)
{
    const size_t last = path.find_last_of("/\\");
    return last == String::npos ? 0 : last + 1;
}

// Index of the extension's dot within the file name, or npos.
size_t ExtensionDot(const String& path)
{
    const size_t dot = path.rfind('.');
    return dot == String::npos || dot < NameStart(path) ? String::npos : dot;
}

bool StatIs(const String& path, mode_t type)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Makes a rename in `dir` durable. Best effort: some file systems cannot sync a folder.
void SyncDirectory(const String& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Temporary files of a save of `name` are "." + name + ".tmp-" + process id + "-" + serial number.
const char* const TemporaryMark = ".tmp-";

String TemporaryPrefix(const String& name)
{
    return "." + name + TemporaryMark;
}

// The process id of a file name of that form; 0 when the name is not one.
pid_t TemporaryOwner(const String& file)
{
    const size_t mark = file.rfind(TemporaryMark);
    if (file.empty() || file[0] != '.' || mark == String::npos || mark < 2)
        return 0;
    const char* digits = file.c_str() + mark + std::strlen(TemporaryMark);
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || !std::isdigit(static_cast<unsigned char>(*digits)) || *end != '-' || errno != 0 ||
        pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return 0;
    const char* serial = end + 1;
    if (*serial == '\0' || std::strspn(serial, "0123456789") != std::strlen(serial))
        return 0;
    return static_cast<pid_t>(pid);
}


}  // namespace

void RemoveStaleTemporaries(const String& dir)
{
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

bool FileExists(const String& path)
{
    return StatIs(path, S_IFREG);
}

bool DirectoryExists(const String& path)
{
    return StatIs(path, S_IFDIR);
}

bool ForceDirectories(const String& path)
{
    const String dir = ExcludeTrailingPathDelimiter(path);
    if (dir.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (DirectoryExists(dir))
        return true;
    // The reason of the failed creation, for the caller's message; not what the check above left.
    errno = error ? error.value() : ENOTDIR;
    return false;
}

bool CreateDir(const String& path)
{
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool DeleteFile(const String& path)
{
    return FileExists(path) && ::unlink(path.c_str()) == 0;
}

// Fails when the new name exists already, as renaming does on the programs' home system.
bool RenameFile(const String& oldName, const String& newName)
{
    struct stat info {};
    if (newName.empty() || ::lstat(newName.c_str(), &info) == 0)
        return false;
    return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

String ExtractFileName(const String& path)
{
    return path.substr(NameStart(path));
}

String ExtractFilePath(const String& path)
{
    return path.substr(0, NameStart(path));
}

String ExtractFileDir(const String& path)
{
    const size_t start = NameStart(path);
    // The root keeps its separator: "/" stays "/".
    return start <= 1 ? path.substr(0, start) : path.substr(0, start - 1);
}

String ExtractFileExt(const String& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == String::npos ? String() : path.substr(dot);
}

String ChangeFileExt(const String& path, const String& ext)
{
    const size_t dot = ExtensionDot(path);
    return (dot == String::npos ? path : path.substr(0, dot)) + ext;
}

String IncludeTrailingPathDelimiter(const String& path)
{
    return !path.empty() && IsSeparator(path.back()) ? path : path + "/";
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    return path.size() > 1 && IsSeparator(path.back()) ? path.substr(0, path.size() - 1) : path;
}

String GetCurrentDir()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

bool AppendTextLine(const String& path, const String& line)
{
    TAppendFile file(path);
    return file.IsOpen() && file.Append(line + "\r\n");
}

// The temporary file sits beside the target so that the rename stays on one file system and replaces the
// target in one step: a reader sees the old or the new contents, never a part.
TReplacingFile::TReplacingFile(const String& path) : FPath(path)
{
    static std::atomic<unsigned> serial{0};
    const String dir = ExtractFilePath(path);
    const String name = ExtractFileName(path);
    if (name.empty())
        return;
    if (PathHasLinkBelowRoot(path)) {
        errno = LinkInPathError;
        return;
    }
    RemoveStaleTemporaries(dir);
    // A replaced file keeps its permissions, and the temporary file has them from its creation: a file that
    // holds a password is never readable by others, not even for a moment. A symbolic link in its place is
    // replaced, never written through, by a file of its owner alone: what it pointed at is no one's to judge.
    struct stat existing {};
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;
    // A file its owner made read-only is kept from every writer alike, as the system keeps it from a write in
    // place; the rename would replace it whatever its mode.
    if (replacing && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR)) {
        errno = EACCES;
        return;
    }
    const mode_t mode = !replacing ? 0666 : S_ISLNK(existing.st_mode) ? 0600 : (existing.st_mode & 0777);
    for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
        FTemporary = dir + TemporaryPrefix(name) + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        FHandle = ::open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FHandle < 0 && errno != EEXIST)
            return;
    }
    if (FHandle < 0 || !replacing)
        return;
    // The creation mode lost the bits of the umask; those come back here, and a mode that did not take fails
    // the save rather than widen or narrow who may read the file.
    struct stat created {};
    FFailed = !(::fchmod(FHandle, mode) == 0 && ::fstat(FHandle, &created) == 0 && (created.st_mode & 0777) == mode);
}

TReplacingFile::~TReplacingFile()
{
    if (FHandle >= 0) {
        ::close(FHandle);
        ::unlink(FTemporary.c_str());
    }
}

bool TReplacingFile::Write(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (!FFailed && FHandle >= 0 && done < size) {
        const ssize_t n = WriteToFile(FHandle, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            FFailed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    return !FFailed && FHandle >= 0;
}

bool TReplacingFile::SyncWritten()
{
    return FHandle >= 0 && ::fdatasync(FHandle) == 0;
}

bool TReplacingFile::Commit()
{
    if (FHandle < 0)
        return false;
    // The data reaches the disk before the rename makes it the file, so a power cut on board leaves either the
    // old file or the new one, never an empty one.
    const bool written = !FFailed && ::fsync(FHandle) == 0;
    const bool closed = ::close(FHandle) == 0;
    FHandle = -1;
    if (!written || !closed || ::rename(FTemporary.c_str(), FPath.c_str()) != 0) {
        ::unlink(FTemporary.c_str());
        return false;
    }
    const String dir = ExtractFilePath(FPath);
    SyncDirectory(dir.empty() ? String(".") : dir);
    return true;
}

bool WriteFileAtomically(const String& path, const String& contents)
{
    return WriteFileAtomically(path, [&contents](const TWritePiece& write) { return write(contents); });
}

bool WriteFileAtomically(const String& path, const std::function<bool(const TWritePiece& write)>& produce)
{
    int error = 0;
    {
        TReplacingFile file(path);
        const TWritePiece write = [&file](std::string_view piece) { return file.Write(piece.data(), piece.size()); };
        if (file.IsOpen() && produce(write) && file.Commit())
            return true;
        error = errno;
    }
    // The temporary file has gone meanwhile; the reason is that of the step that failed.
    errno = error;
    return false;
}

String FileFailureText(const String& what, const String& fileName)
{
    const int error = errno;
    return what + " \"" + fileName + "\": " + (error != 0 ? SysErrorMessage(error) : String("the system gave no reason"));
}

String SysErrorMessage(int errorCode)
{
    if (errorCode == NotRegularFileError)
        return "Not a regular file";
    if (errorCode == LinkInPathError)
        return "A folder of its path is a symbolic link";
    // strerror follows LC_MESSAGES; the description table does not.
    const char* text = strerrordesc_np(errorCode);
    return text ? String(text) : "Unknown error " + std::to_string(errorCode);
}

EFOpenError FileOpenError(const String& fileName)
{
    return EFOpenError(FileFailureText("Cannot open file", fileName));
}

EFCreateError FileCreateError(const String& fileName)
{
    return EFCreateError(FileFailureText("Cannot create file", fileName));
}

bool ReadFileBytes(const String& path, String& contents, std::uint64_t maxBytes)
{
    int error = 0;
    const TReadingFile file = OpenReadingFile(path, error, maxBytes);
    if (!file) {
        errno = error;
        return false;
    }
    // Read straight into room for the whole file: a large file is not copied again each time the text grows.
    String data;
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) == 0 && status.st_size > 0)
        ReserveLargeText(data, static_cast<size_t>(status.st_size));
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // A file that grows while it is read is held to the bound all the same.
        if (n > maxBytes - data.size()) {
            errno = EFBIG;
            return false;
        }
        data.append(buffer, n);
    }
    if (std::ferror(file.get()) != 0)
        return false;
    contents = std::move(data);
    return true;
}
