#include "survey/DayFolders.h"

#include <filesystem>
#include <system_error>

#include "daylogs/DateStamp.h"
#include "platform/os/DataRoot.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

bool EnsureDayFolders()
{
    const String dayFolder = DataRoot() + DateStamp() + "/";
    String missing;
    for (const char* sub : {"XQM/", "LOG/", "SVP/"}) {
        // The data root may lie several levels deep, so the whole chain is made, not one level.
        const String folder = dayFolder + sub;
        if (!ForceDirectories(folder) && missing.empty())
            missing = folder;
    }
    if (missing.empty())
        return true;
    // Without its folders the day's logs would be lost without a word.
    ShowMessage("Cannot create log folder " + missing +
                ". Check if you are authorized create folder at this address.");
    return false;
}

void RemoveTemporariesOfEndedSaves()
{
    namespace fs = std::filesystem;
    const String root = DataRoot();
    RemoveStaleTemporaries(root);
    // Two levels: the day folders and their XQM, LOG, SVP, XYZ, ... folders; links are not followed.
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        if (entry.depth() >= 1)
            entry.disable_recursion_pending();
        std::error_code kind;
        if (entry->is_directory(kind) && !entry->is_symlink(kind))
            RemoveStaleTemporaries(entry->path().string() + "/");
    }
}
