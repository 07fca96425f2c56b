#pragma once
// Runs a shell command for a test that compares with an outside tool (ezdxf, ogrinfo): its output and status.
#include <cstdio>
#include <cstdlib>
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

// True where the outside tools must be there: in CI and under scripts/test.sh (XQM_REQUIRE_TOOLS=1), both of
// which install them first, so that a missing one is a fault of the set-up and not a quiet pass.
inline bool ToolsRequired()
{
    const char* ci = std::getenv("CI");
    const char* required = std::getenv("XQM_REQUIRE_TOOLS");
    return (ci && *ci) || (required && std::string(required) == "1");
}

// In a test body: without the tool (`present` false), skips the test with the package that has it, or fails it
// where the tools are required.
#define XQM_SKIP_WITHOUT_TOOL(present, package)                                                              \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (ToolsRequired())                                                                             \
                FAIL() << package << " is missing, though the set-up installs it (scripts/install-deps.sh)"; \
            GTEST_SKIP() << package << " is missing: install it with scripts/install-deps.sh";              \
        }                                                                                                    \
    } while (0)
