// The settings file's place: beside the executable, or redirected.
#include "platform/vcl/IniPath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/vcl/SysUtils.h"

namespace {

String Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? String(value) : String();
}

bool Absolute(const String& path)
{
    return !path.empty() && path[0] == '/';
}

// The user's settings folder; empty when the user has none. Only absolute places count: a relative one would
// put the settings wherever the program happened to be started.
String UserConfigFolder()
{
    const String config = Environment("XDG_CONFIG_HOME");
    if (Absolute(config))
        return IncludeTrailingPathDelimiter(config) + "xqm/";
    String home = Environment("HOME");
    if (!Absolute(home)) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? String(user->pw_dir) : String();
    }
    return Absolute(home) ? IncludeTrailingPathDelimiter(home) + ".config/xqm/" : String();
}

}  // namespace

String ProgramIniFileName(const String& executablePath)
{
    const String besideExecutable = ChangeFileExt(executablePath, ".INI");
    const String redirect = Environment("XQM_INI_DIR");
    String folder;
    if (!redirect.empty())
        folder = IncludeTrailingPathDelimiter(redirect);
    else {
        const String executableDir = ExtractFileDir(besideExecutable);
        if (::access(executableDir.empty() ? "." : executableDir.c_str(), W_OK) == 0)
            return besideExecutable;
        folder = UserConfigFolder();
        // Without a settings folder of the user's the file stays beside the executable: its writes fail and
        // are said, as for any settings file that cannot be written.
        if (folder.empty())
            return besideExecutable;
    }
    ForceDirectories(folder);
    return folder + ExtractFileName(besideExecutable);
}
