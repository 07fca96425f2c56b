// One recording program per data root: a second holder is refused and learns whose the root is; the claim of
// a program that ended without giving it up is taken over and said.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/RecordingLock.h"
#include "platform/vcl/SysUtils.h"

namespace {

class RecordingLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/xqm-lock-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Root = String(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    // Runs `claim` in a child process, which reports on a pipe whether it holds the root, then ends either
    // after giving the claim up or, with `killed`, as a killed program does: without a word.
    pid_t ChildClaims(bool killed, int& holds)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            TRecordingLock lock;
            const char held = lock.Claim(Root) ? '1' : '0';
            [[maybe_unused]] const ssize_t sent = ::write(ends[1], &held, 1);
            char go = 0;
            [[maybe_unused]] const ssize_t got = ::read(Wait[0], &go, 1);
            if (!killed)
                lock.Release();
            ::_exit(0);
        }
        char held = 0;
        EXPECT_EQ(::read(ends[0], &held, 1), 1);
        ::close(ends[0]);
        ::close(ends[1]);
        holds = held == '1';
        return child;
    }
    void LetChildEnd(pid_t child)
    {
        const char go = 1;
        ASSERT_EQ(::write(Wait[1], &go, 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }

    String Root;
    int Wait[2] = {-1, -1};
};

TEST_F(RecordingLockTest, ASecondProgramIsRefusedAndTheClaimOfAnEndedOneIsTakenOver)
{
    ASSERT_EQ(::pipe(Wait), 0);
    int holds = 0;
    const pid_t first = ChildClaims(true, holds);
    ASSERT_TRUE(holds);

    // While the first program records, this one may not, and learns its process id.
    TRecordingLock second;
    EXPECT_FALSE(second.Claim(Root));
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Holder(), first);
    EXPECT_EQ(second.Error(), "");

    // The first ends without giving its claim up (killed): the claim is taken over, naming it.
    LetChildEnd(first);
    ASSERT_TRUE(second.Claim(Root));
    EXPECT_EQ(second.TakenOver(), first);
    EXPECT_TRUE(second.Claim(Root)) << "a holder claims again without a fault";

    // Two holders in one program are two claims as well: the second is refused while the first holds.
    TRecordingLock third;
    EXPECT_FALSE(third.Claim(Root));
    EXPECT_EQ(third.Holder(), ::getpid());

    // A claim given up leaves no stale claim behind for the next holder to report.
    second.Release();
    ASSERT_TRUE(third.Claim(Root));
    EXPECT_EQ(third.TakenOver(), 0);
    third.Release();
    const pid_t orderly = ChildClaims(false, holds);
    EXPECT_TRUE(holds);
    LetChildEnd(orderly);
    TRecordingLock fourth;
    ASSERT_TRUE(fourth.Claim(Root));
    EXPECT_EQ(fourth.TakenOver(), 0);
    ::close(Wait[0]);
    ::close(Wait[1]);
}

TEST_F(RecordingLockTest, ALockThatCannotBeMadeSaysWhy)
{
    TRecordingLock lock;
    EXPECT_FALSE(lock.Claim(Root + "missing/"));
    EXPECT_EQ(lock.Error(), "No such file or directory");
    EXPECT_EQ(lock.Holder(), 0);
    // A link in the lock's place is not followed.
    std::filesystem::create_symlink(Root + "elsewhere", Root + RecordingLockName);
    EXPECT_FALSE(lock.Claim(Root));
    EXPECT_EQ(lock.Error(), "Too many levels of symbolic links");
    EXPECT_FALSE(FileExists(Root + "elsewhere"));
}

} // namespace
