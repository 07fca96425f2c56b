#include "platform/os/DataRoot.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

String HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return "/tmp";
}

String WithTrailingSlash(String path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

String DataRoot()
{
    if (const char* root = std::getenv("XQM_ROOT"); root && *root)
        return WithTrailingSlash(root);
    return WithTrailingSlash(HomeFolder()) + "XQM/";
}
