// A process started without a display: its first message box must not wait for a user who is not there. On
// its own in this program, so that nothing has started Qt or the answerer before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/Dialogs.h"

namespace {

TEST(DialogsWithoutDisplay, AreAnsweredByScriptFromTheFirstRequest)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a box waiting for a click ends the child here
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        _exit(MessageDlg("Save the changes?", mtConfirmation, mbYesNo, 0) == mrNo ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the message box waited for a user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not the cancel answer of the script";
}

}  // namespace
