#include "platform/os/UsableCores.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <sched.h>

std::size_t UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnUsableCores(const std::function<void()>& work)
{
    std::vector<std::jthread> others;
    for (std::size_t i = 1; i < UsableCores(); ++i)
        others.emplace_back(work);
    work();
}
