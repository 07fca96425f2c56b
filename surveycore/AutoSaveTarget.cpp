/*
 * Picks the path an auto-save writes: the given one when nothing stands there or this program
 * wrote it, else the first numbered variant that is free or its own. Existence is tested with
 * lstat, so a dangling link also blocks a name.
 */
#include "surveycore/AutoSaveTarget.h"

#include <string>

#include <sys/stat.h>

#include "platform/vcl/SysUtils.h"

namespace {

// Whether anything stands at `path`, a link to nowhere included.
bool Taken(const String& path)
{
    struct stat status {};
    // lstat, unlike stat, does not follow a link, so a link to nowhere still returns 0 and counts
    // as taken.
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

String AutoSaveTarget(const String& path, const std::set<String>& own)
{
    if (own.contains(path) || !Taken(path))
        return path;
    const String extension = ExtractFileExt(path);
    // For "day/0931.xqm" the extension is ".xqm" and the stem "day/0931", giving "day/0931
    // (2).xqm", then "(3)".
    const String stem = path.substr(0, path.size() - extension.size());
    // There is no upper bound: the loop ends only at a free or own name.
    for (int copy = 2;; ++copy) {
        const String candidate = stem + " (" + std::to_string(copy) + ")" + extension;
        if (own.contains(candidate) || !Taken(candidate))
            return candidate;
    }
}
