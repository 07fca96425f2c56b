// Shell open and program start: paths travel as single arguments, and a program that cannot start says so.
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/Shell.h"

namespace {

TEST(Shell, PathsTravelAsSingleArguments)
{
    std::vector<std::vector<String>> launched;
    SetShellLauncher([&](const std::vector<String>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_TRUE(ShellOpen("/home/a b/XQM/2024-05-01/VZQ/"));
    EXPECT_TRUE(ShellOpen("https://www.quarex.example/?a=1&b=$(rm -rf ~)"));
    EXPECT_TRUE(StartProgram("/opt/xqm/Brisko"));
    EXPECT_TRUE(StartProgram("/opt/x q m/Zentova", {"one arg", "'two'"}));
    SetShellLauncher({});
    const std::vector<std::vector<String>> expected{
        {"xdg-open", "/home/a b/XQM/2024-05-01/VZQ/"},
        {"xdg-open", "https://www.quarex.example/?a=1&b=$(rm -rf ~)"},
        {"/opt/xqm/Brisko"},
        {"/opt/x q m/Zentova", "one arg", "'two'"}};
    EXPECT_EQ(launched, expected);
}

TEST(Shell, RealLauncherStartsProgramsAndReportsFailure)
{
    EXPECT_TRUE(StartProgram("true"));
    EXPECT_FALSE(StartProgram("/nonexistent/xqm-program"));
    EXPECT_FALSE(StartProgram(""));
}

} // namespace
