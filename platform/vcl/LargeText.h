#pragma once
// Room for long texts and large arrays. On a virtual machine most of the cost of filling many megabytes is one
// page fault per 4 KiB page, so such room asks the system for huge pages (2 MiB each).
#include <cstddef>

#include "platform/vcl/Types.h"

inline constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

// Asks for huge pages for the whole huge pages inside [start, start + bytes). Only a wish: without them the
// memory fills page by page.
void AskHugePages(void* start, std::size_t bytes);

// Room for `bytes` bytes of text made in one step, with huge pages asked for.
void ReserveLargeText(String& text, std::size_t bytes);

// Gives the whole pages inside [start, start + bytes) back to the system, for a long text that a reader has
// passed and will not read again: they read as zeros afterwards. The room itself stays the text's.
void GiveBackPages(const char* start, std::size_t bytes);
