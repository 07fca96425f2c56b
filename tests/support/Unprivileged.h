#pragma once
// Permissions do not stop the superuser, and the tests run as the superuser in CI. A test that needs an
// unreadable file or an unwritable folder runs its check in a child process that drops to the user nobody
// when it has the privileges; the files it touches must be reachable by that user.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `check` in a child process, as nobody when the test runs as the superuser, else as the test's user.
// True when the check returned true there. The check must not rely on threads of the parent.
template <class Check>
bool CheckedWithoutPrivileges(Check check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
