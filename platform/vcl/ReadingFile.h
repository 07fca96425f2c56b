#pragma once
// A file opened for reading, or the system's reason why it cannot be. A folder is refused with EISDIR: fopen
// opens one on Linux, and its first read fails far from the name the user gave.
#include <cstdio>
#include <memory>

#include "platform/vcl/Types.h"

using TReadingFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The open file, or an empty one with `error` set to the errno of the failure (0 when it opened).
TReadingFile OpenReadingFile(const String& fileName, int& error);
