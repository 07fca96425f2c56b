#pragma once
// The bound a reader puts on a text file before it puts it into a memo or a grid, where it takes many times
// its size: a file past the bound is refused with the file and the limit, before it is read whole.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/vcl/StringList.h"

struct TTextFileBounds {
    std::uint64_t MaxBytes = std::numeric_limits<std::uint64_t>::max(); // the whole file
    std::size_t MaxLineBytes = 0; // one line without its end (LF, CR or CR LF); 0: any
    // Only a regular file, refused otherwise before it is opened (see OpenReadingFile); else a pipe or a device
    // is read and counted against the bounds.
    bool RegularOnly = false;
};

// Raises EFOpenError naming the file and the limit when the file is beyond `bounds`, and the file and the
// system's reason when it cannot be read. Holds a block of the file at a time, never the whole of it.
void CheckTextFileWithin(const String& path, const TTextFileBounds& bounds);

// The file's bytes, or its lines as TStrings::LoadFromFile reads them, after CheckTextFileWithin.
String ReadTextFileWithin(const String& path, const TTextFileBounds& bounds);
void LoadLinesWithin(TStrings& lines, const String& path, const TTextFileBounds& bounds);
