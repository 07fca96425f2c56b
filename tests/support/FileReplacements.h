#pragma once
// Counts how often a file is put in place (renamed onto its name) while an action runs: a save that must be
// one replacement of the file shows as exactly one, where a save key by key shows as one per key.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

template <class Action>
int CountReplacements(const std::string& path, Action action)
{
    const std::filesystem::path file(path);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0) << std::strerror(errno);
    if (watch < 0)
        return -1;
    EXPECT_GE(inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO), 0) << std::strerror(errno);
    action();
    int count = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && file.filename() == event->name)
                ++count;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return count;
}
