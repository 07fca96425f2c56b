// Auto-saves are named by the minute: one program's auto-save never replaces another program's drawing of the
// same minute in the same day folder, and replaces its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/vcl/SysUtils.h"
#include "surveycore/AutoSaveTarget.h"
#include "tests/canvas/ProjectFileTesting.h"

namespace {

TEST(AutoSaveTarget, AnotherProgramsFileOfTheSameMinuteIsKept)
{
    TempFolder folder;
    const String minute = folder.File("2026-12-14 0931.xqm");
    std::set<String> own;
    EXPECT_EQ(AutoSaveTarget(minute, own), minute) << "a free name";
    own.insert(minute);
    WriteBytes(minute, "ours");
    EXPECT_EQ(AutoSaveTarget(minute, own), minute) << "our own file of this minute is replaced";

    // The same names as seen by a second program: none of them is its own.
    const std::set<String> none;
    const String second = folder.File("2026-12-14 0931 (2).xqm");
    EXPECT_EQ(AutoSaveTarget(minute, none), second);
    WriteBytes(second, "the second program's");
    EXPECT_EQ(AutoSaveTarget(minute, none), folder.File("2026-12-14 0931 (3).xqm"));
    EXPECT_EQ(AutoSaveTarget(minute, {second}), second);
    // A link to nowhere is a name taken all the same.
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("2026-12-14 0931 (3).xqm"));
    EXPECT_EQ(AutoSaveTarget(minute, none), folder.File("2026-12-14 0931 (4).xqm"));
}

} // namespace
