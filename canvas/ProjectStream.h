#pragma once
// The frame of a project file: the magic "XQM1" followed by a zlib stream of the keyword text. A file that
// does not begin with the magic is the keyword text itself.
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "platform/vcl/Types.h"

// The four bytes that open a compressed project file.
inline constexpr char ProjectFileMagic[] = "XQM1";

// Largest keyword text a project file may inflate to (512 MiB, some ten million shapes). A stream that would
// inflate beyond it is refused rather than allowed to exhaust memory.
inline constexpr size_t MaxProjectTextSize = size_t{512} << 20;

// The bytes of a compressed project file for `text`: the magic, then `text` deflated with zlib's default
// level (6), the zlib wrapper (window bits 15), memory level 8 and the default strategy. The text is
// deflated in pieces of 1 MiB on as many threads as the machine has cores (up to 8), each piece primed with
// the 32 KiB before it, into one zlib stream. Each piece of bytes in order goes to `write`; false as soon as
// `write` fails. `progress` (when given) is told the part of the text done after each round of pieces; both
// are called on the calling thread. Throws std::bad_alloc when zlib has no memory.
bool PackProjectText(std::string_view text, const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress = {});
// The same into `bytes`, whole.
bool PackProjectText(const String& text, String& bytes);

// The keyword text of a project file as the reader takes it: the file's bytes themselves when they are
// plain text, else the inflated text in a block of its own, which grows in place (realloc) as it is inflated
// rather than being copied each time it doubles.
class TProjectText {
public:
    TProjectText() = default;
    TProjectText(const TProjectText&) = delete;
    TProjectText& operator=(const TProjectText&) = delete;
    ~TProjectText() { std::free(FBlock); }
    std::string_view View() const { return FBlock ? std::string_view(FBlock, FSize) : std::string_view(FPlain); }

private:
    friend bool UnpackProjectText(String&& bytes, TProjectText& text, size_t limit, String* reason);
    String FPlain;
    char* FBlock = nullptr;
    size_t FSize = 0;
};

// The keyword text held in a project file's `bytes`: inflated when they begin with the magic, else the bytes
// unchanged (so a file shorter than four bytes is text). False, with `text` untouched, when the stream is
// damaged, fails its checksum, ends before its end-of-stream mark, is followed by other bytes, or would
// inflate to more than `limit` bytes; and when bytes without the magic are no text either (four bytes or
// more holding a control byte other than TAB, CR and LF: a damaged frame header or any binary file), which
// would otherwise load as an empty drawing. `reason` (when given) is told which of these it was. Plain bytes
// are moved into `text`; throws std::bad_alloc when there is no memory for the text.
bool UnpackProjectText(String&& bytes, TProjectText& text, size_t limit = MaxProjectTextSize,
                       String* reason = nullptr);
// The same into a string.
bool UnpackProjectText(const String& bytes, String& text, size_t limit = MaxProjectTextSize,
                       String* reason = nullptr);
