// Files, folders and path names. Both '/' and '\' separate path parts, since the programs' paths were
// written with '\'; new paths are composed with '/'.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteAll(int fd, const String& contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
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

}  // namespace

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
    return DirectoryExists(dir);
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
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return false;
    const String text = line + "\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// The temporary file sits beside the target so that the rename stays on one file system and replaces the
// target in one step: a reader sees the old or the new contents, never a part. There is no fsync: the
// guarantee covers a crash of the program, not a power cut.
bool WriteFileAtomically(const String& path, const String& contents)
{
    static std::atomic<unsigned> serial{0};
    const String dir = ExtractFilePath(path);
    const String name = ExtractFileName(path);
    if (name.empty())
        return false;
    String temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = dir + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    // The data reaches the disk before the rename makes it the file, so a power cut on board leaves either the
    // old file or the new one, never an empty one.
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(dir.empty() ? String(".") : dir);
    return true;
}

bool ReadFileBytes(const String& path, String& contents)
{
    if (DirectoryExists(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    String data;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    contents = std::move(data);
    return true;
}
