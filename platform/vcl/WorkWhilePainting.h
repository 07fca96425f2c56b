#pragma once
// Work that runs on a thread of its own while the main thread's message queue keeps running, so that the
// windows keep painting and answering during a long job:
//
//     const bool saved = RunWhilePainting([&] { return WriteTheFile(); }, [&] { bar->Position = done.load(); });
//
// The work must touch no window (it is not on the main thread); `poll`, called on the main thread every few
// hundredths of a second and once more at the end, is the place to show its progress. Gives the work's result,
// or throws again what the work threw, once its thread has ended.
#include <chrono>
#include <functional>
#include <future>
#include <utility>

// Application->ProcessMessages, for callers that do not include the application's header.
void LetMessagesRun();

template <class Work>
auto RunWhilePainting(Work&& work, const std::function<void()>& poll = {}) -> decltype(work())
{
    auto result = std::async(std::launch::async, std::forward<Work>(work));
    while (result.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) {
        if (poll)
            poll();
        LetMessagesRun();
    }
    if (poll)
        poll();
    return result.get();
}
