// The settings file's place: beside the executable, or redirected.
#include "platform/vcl/IniPath.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/vcl/SysUtils.h"

namespace {

String Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? String(value) : String();
}

String UserConfigFolder()
{
    const String config = Environment("XDG_CONFIG_HOME");
    if (!config.empty())
        return IncludeTrailingPathDelimiter(config) + "xqm/";
    return IncludeTrailingPathDelimiter(Environment("HOME")) + ".config/xqm/";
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
    }
    ForceDirectories(folder);
    return folder + ExtractFileName(besideExecutable);
}
