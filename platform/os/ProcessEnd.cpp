/*
 * Holds one replaceable ender; EndProcess calls it when set, otherwise ends at once through _exit.
 */
#include "platform/os/ProcessEnd.h"

#include <unistd.h>

#include <utility>

namespace {
std::function<void(int)> CustomEnder;
}

void SetProcessEnder(std::function<void(int code)> ender)
{
    CustomEnder = std::move(ender);
}

void EndProcess(int code)
{
    if (CustomEnder) {
        CustomEnder(code);
        return;
    }
    ::_exit(code);
}
