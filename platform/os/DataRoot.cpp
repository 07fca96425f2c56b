#include "platform/os/DataRoot.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

String WithTrailingSlash(String path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Whether `path` is a real folder (not a link) of this user that no one else may enter.
bool PrivateFolder(const String& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0077) == 0;
}

// The first (by name) folder in `base` whose name starts with `prefix` and that is private to this user; empty
// when there is none.
String EarlierPrivateFolder(const String& base, const String& prefix)
{
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return {};
    String first;
    while (const dirent* entry = ::readdir(dir)) {
        const String name = entry->d_name;
        if (name.rfind(prefix, 0) == 0 && (first.empty() || name < first) && PrivateFolder(base + name))
            first = name;
    }
    ::closedir(dir);
    return first.empty() ? String() : base + first;
}

// Stands in for a missing home folder: $TMPDIR/XQM-<user id> (else /tmp), made for this user alone. A shared
// folder would let other users read the logs or plant a mapping file that points a port elsewhere. When that
// name is taken by something else, the folder of this user's own made beside it at an earlier start is used,
// else a new one is made, so that the starts of a day keep their logs together. Empty, with the system's
// reason in `reason`, when no folder of the user's own can be had.
String PrivateHomeFolder(String& reason)
{
    const char* tmp = std::getenv("TMPDIR");
    const String base = WithTrailingSlash(tmp && *tmp ? tmp : "/tmp");
    const String name = "XQM-" + std::to_string(::geteuid());
    const String folder = base + name;
    ::mkdir(folder.c_str(), 0700);
    if (PrivateFolder(folder))
        return folder;
    if (String earlier = EarlierPrivateFolder(base, name + "-"); !earlier.empty())
        return earlier;
    String unique = folder + "-XXXXXX";
    if (::mkdtemp(unique.data()))
        return unique;
    const int error = errno;
    reason = folder + " belongs to another user or is open to others, and no other folder could be made in " +
             base + ": " + std::strerror(error);
    return {};
}

// Where nothing can ever be made: every write below it fails and is said with its file, rather than going
// to a folder that another user controls.
constexpr const char* NoFolder = "/dev/null";

bool IsFolder(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// What the choice of a folder without a home said on the error output, for the programs to say it too.
String& Notice()
{
    static String notice;
    return notice;
}

String HomeFolder()
{
    // $HOME naming a folder that is not there, or one the user cannot enter, is no home folder: nothing could
    // be written below it.
    String missing;
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (IsFolder(home) && ::access(home, X_OK) == 0)
            return home;
        missing = String(" (HOME names ") + home + (IsFolder(home) ? ", which this user cannot enter)" : ", which is no folder)");
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && IsFolder(user->pw_dir)) {
        return user->pw_dir;
    }
    static std::once_flag once;
    static String folder;
    std::call_once(once, [&missing] {
        String reason;
        folder = PrivateHomeFolder(reason);
        if (!folder.empty())
            Notice() = "There is no home folder" + missing + ": the data root is in " + folder +
                       "/XQM/, readable by this user only.";
        else {
            folder = NoFolder;
            Notice() = "There is no home folder" + missing + " and no folder of this user's own could be made (" +
                       reason + "). Nothing can be written: set XQM_ROOT to a folder of your own.";
        }
        std::fprintf(stderr, "%s\n", Notice().c_str());
    });
    return folder;
}

}  // namespace

String DataRootNotice()
{
    return Notice();
}

String DataRoot()
{
    if (const char* root = std::getenv("XQM_ROOT"); root && *root)
        return WithTrailingSlash(root);
    return WithTrailingSlash(HomeFolder()) + "XQM/";
}
