#pragma once
// Runs an action with the process's files limited in size, so that a write fails with EFBIG as on a full disk.
// Works for the superuser too, where folder permissions would not stop a write.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

// Runs `action` with files limited to `bytes` bytes; SIGXFSZ is ignored meanwhile, so the write only fails.
template <class Action>
void WithFileSizeLimit(rlim_t bytes, Action action)
{
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}
