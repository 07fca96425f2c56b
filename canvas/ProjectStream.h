#pragma once
// The frame of a project file: the magic "XQM1" followed by a zlib stream of the keyword text. A file that
// does not begin with the magic is the keyword text itself.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/vcl/Types.h"

// The four bytes that open a compressed project file.
inline constexpr char ProjectFileMagic[] = "XQM1";

// Largest keyword text a project file may inflate to (512 MiB, some ten million shapes). A stream that would
// inflate beyond it is refused rather than allowed to exhaust memory.
inline constexpr size_t MaxProjectTextSize = size_t{512} << 20;
// Largest project file: the text of MaxProjectTextSize bytes plain, or compressed, which deflate keeps within
// a few bytes per block of the text even when nothing could be compressed. A larger file is refused unread.
inline constexpr size_t MaxProjectFileBytes = MaxProjectTextSize + MaxProjectTextSize / 1024;

// Makes piece `index` of a text: writes it into `room` (empty, its capacity kept from an earlier piece) and
// returns it, or returns a piece of a text the maker holds. Called on worker threads, several at once, in any
// order; a piece is at most MaxProjectTextSize bytes (std::length_error otherwise).
using TTextPieceMaker = std::function<std::string_view(size_t index, String& room)>;

// The bytes of a compressed project file for the text of `count` pieces made by `make`: the magic, then the
// text deflated with zlib's default level (6), the zlib wrapper (window bits 15), memory level 8 and the
// default strategy. The pieces are made and deflated on as many threads as the machine has cores (up to 8),
// each piece primed with the 32 KiB before it, into one zlib stream; the room of a piece is used again for a
// later one, so the text is never held whole. Each piece of bytes in order goes to `write`; false as soon as
// `write` fails. `progress` (when given) is told the part of the pieces done after each one; both are called on
// the calling thread. Throws what `make` throws, and std::bad_alloc when zlib has no memory.
bool PackProjectText(size_t count, const TTextPieceMaker& make,
                     const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress = {});
// The same for a text at hand, in pieces of 1 MiB.
bool PackProjectText(std::string_view text, const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress = {});
// The same into `bytes`, whole.
bool PackProjectText(const String& text, String& bytes);

// Bytes of inflated text in one piece: the inflating hands its text over in pieces of this size, each cut
// back to its last line feed (a line longer than a piece makes its piece longer).
inline constexpr size_t ProjectTextPieceSize = size_t{1} << 19;

// Whether `bytes` are a compressed project file: they begin with the magic.
bool IsPackedProjectText(std::string_view bytes);

// Why plain `bytes` (without the magic) cannot be the keyword text of a project file: longer than `limit`, or
// four bytes or more holding a control byte other than TAB, CR and LF (a damaged frame header or any binary
// file, which would otherwise load as an empty drawing); empty when they can.
String PlainProjectTextFault(std::string_view bytes, size_t limit);

// A piece of inflated keyword text: whole lines (the last piece of the text may end without its line feed) at
// the start of a block of Capacity bytes, and how many bytes of the file were inflated up to its end.
struct TInflatedText {
    std::unique_ptr<char[]> Text;
    size_t Size = 0;
    size_t Capacity = 0;
    size_t BytesTaken = 0;
};

// Inflates the compressed project file `bytes` (see IsPackedProjectText), handing its text in order to
// `take` piece by piece as it comes; `take` returns false to stop the inflating. False, with `reason` (when
// given) telling why, when the stream is damaged, fails its checksum, ends before its end-of-stream mark, is
// followed by other bytes, would inflate to more than `limit` bytes, or was stopped: the pieces handed over
// before are then no sound text. `spare` (when given) may return a block of ProjectTextPieceSize bytes that
// a piece taken before no longer needs, or none: the text is inflated into memory at hand rather than into
// fresh pages. Throws std::bad_alloc when there is no memory for the text.
bool InflateProjectText(const String& bytes, size_t limit, const std::function<bool(TInflatedText&&)>& take,
                        String* reason = nullptr, const std::function<std::unique_ptr<char[]>()>& spare = {});

// The keyword text held in a project file's `bytes`: inflated when they begin with the magic, else the bytes
// unchanged (so a file shorter than four bytes is text). False, with `text` untouched and `reason` (when
// given) telling why, when InflateProjectText refuses the stream or PlainProjectTextFault the plain bytes.
// Throws std::bad_alloc when there is no memory for the text.
bool UnpackProjectText(const String& bytes, String& text, size_t limit = MaxProjectTextSize,
                       String* reason = nullptr);
