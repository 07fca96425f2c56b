#include "platform/vcl/LinkFreeRoot.h"

#include <mutex>

#include <sys/stat.h>

namespace {

std::mutex RootMutex;
String Root;

} // namespace

void SetLinkFreeRoot(const String& root)
{
    const std::lock_guard lock(RootMutex);
    Root = root;
}

bool PathHasLinkBelowRoot(const String& path)
{
    String root;
    {
        const std::lock_guard lock(RootMutex);
        root = Root;
    }
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    for (size_t slash = path.find('/', root.size()); slash != String::npos; slash = path.find('/', slash + 1)) {
        struct stat status {};
        if (::lstat(path.substr(0, slash).c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return true;
    }
    return false;
}
