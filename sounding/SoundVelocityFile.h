#pragma once
// The bound on a sound velocity file read into a window's memo. A probe's cast is some thousands of short
// lines; a memo takes a dozen times its file's size, and one long line is laid out whole.
#include "platform/vcl/TextFileBounds.h"

inline constexpr TTextFileBounds SoundVelocityFileBounds{std::uint64_t{16} << 20, 4096, true};
