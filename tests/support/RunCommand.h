#pragma once
// Runs a shell command for a test that compares with an outside tool (ezdxf, ogrinfo): its output and status.
#include <cstdio>
#include <string>
#include <utility>

// The standard output of the command and its exit status (-1 when it could not be started).
inline std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {output, -1};
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    return {output, pclose(pipe)};
}

// Whether the Python of the system can import ezdxf.
inline bool HaveEzdxf()
{
    return RunCommand("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").second == 0;
}

// Whether GDAL's ogrinfo is there.
inline bool HaveOgrinfo()
{
    return RunCommand("command -v ogrinfo >/dev/null").second == 0;
}
