#pragma once
// Room for a long text (a whole file read at once) made in one step. On a virtual machine most of the cost of
// filling many megabytes is one page fault per 4 KiB page, so such room asks the system for huge pages.
#include <cstddef>

#include "platform/vcl/Types.h"

void ReserveLargeText(String& text, std::size_t bytes);
