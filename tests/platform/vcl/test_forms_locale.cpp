// Qt sets the desktop's locale when the application starts; number parsing must stay with the '.' decimal.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/Forms.h"

namespace {

// In a child process, so that the locale is in the environment before anything of Qt starts.
int ReadUnderDecimalCommaDesktop()
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return 2;  // the locale is missing: the test would prove nothing
    std::setlocale(LC_ALL, "C");
    Application->Initialize();
    double value = 0;
    if (std::sscanf("1.5", "%lf", &value) != 1 || value != 1.5)
        return 1;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    return String(text) == "2.5" ? 0 : 1;
}

TEST(FormsLocale, ScanfReadsPointDecimalsAfterTheApplicationStartsUnderADecimalCommaLocale)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(ReadUnderDecimalCommaDesktop());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
