#include "platform/os/DataRoot.h"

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

// Stands in for a missing home folder: $TMPDIR/XQM-<user id> (else /tmp), made for this user alone. A shared
// folder would let other users read the logs or plant a mapping file that points a port elsewhere. When that
// name is taken by something else, a new folder is made for this run. Empty, with the system's reason in
// `reason`, when no folder of the user's own can be had.
String PrivateHomeFolder(String& reason)
{
    const char* tmp = std::getenv("TMPDIR");
    const String base = WithTrailingSlash(tmp && *tmp ? tmp : "/tmp");
    const String folder = base + "XQM-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), 0700);
    if (PrivateFolder(folder))
        return folder;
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

String HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir) {
        struct stat info {};
        if (::stat(user->pw_dir, &info) == 0 && S_ISDIR(info.st_mode))
            return user->pw_dir;
    }
    static std::once_flag once;
    static String folder;
    std::call_once(once, [] {
        String reason;
        folder = PrivateHomeFolder(reason);
        if (!folder.empty()) {
            std::fprintf(stderr, "There is no home folder: the data root is in %s/XQM/, readable by this user only.\n",
                         folder.c_str());
            return;
        }
        folder = NoFolder;
        std::fprintf(stderr,
                     "There is no home folder and no folder of this user's own could be made (%s). Nothing can be "
                     "written: set XQM_ROOT to a folder of your own.\n",
                     reason.c_str());
    });
    return folder;
}

}  // namespace

String DataRoot()
{
    if (const char* root = std::getenv("XQM_ROOT"); root && *root)
        return WithTrailingSlash(root);
    return WithTrailingSlash(HomeFolder()) + "XQM/";
}
