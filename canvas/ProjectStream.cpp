// zlib framing of project files, with every inflate result checked and the output bounded.
#include "canvas/ProjectStream.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/vcl/SysError.h"

namespace {
constexpr size_t MagicSize = sizeof ProjectFileMagic - 1;
// Output block of the deflate and inflate loops.
constexpr size_t ZlibBlock = 64 * 1024;
// zlib counts in 32-bit units; longer inputs are fed in slices of this size.
constexpr size_t MaxSlice = UINT_MAX / 2;

Bytef* BytesOf(const String& s) { return reinterpret_cast<Bytef*>(const_cast<char*>(s.data())); }
} // namespace

bool PackProjectText(const String& text, String& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    String out(ProjectFileMagic, MagicSize);
    char block[ZlibBlock];
    size_t consumed = 0;
    int flush = Z_NO_FLUSH;
    int status = Z_OK;
    do {
        const size_t slice = std::min(text.size() - consumed, MaxSlice);
        stream.next_in = BytesOf(text) + consumed;
        stream.avail_in = static_cast<uInt>(slice);
        flush = consumed + slice == text.size() ? Z_FINISH : Z_NO_FLUSH;
        // Deflate takes all of its input while it has room to write.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(block);
            stream.avail_out = sizeof block;
            status = deflate(&stream, flush);
            out.append(block, sizeof block - stream.avail_out);
        } while (stream.avail_out == 0 && status != Z_STREAM_ERROR);
        consumed += slice;
    } while (flush != Z_FINISH && status != Z_STREAM_ERROR);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return false;
    bytes = std::move(out);
    return true;
}

namespace {
// Whether the bytes hold no control byte but TAB, CR and LF (bytes of UTF-8 sequences are text).
bool IsText(const String& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
    });
}
} // namespace

bool UnpackProjectText(const String& bytes, String& text, size_t limit, String* reason)
{
    const auto refuse = [reason](const String& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const String tooLarge = "Its drawing is larger than " + std::to_string(limit) + " bytes of text.";
    if (bytes.size() < MagicSize || std::memcmp(bytes.data(), ProjectFileMagic, MagicSize) != 0) {
        if (bytes.size() > limit)
            return refuse(tooLarge);
        if (bytes.size() >= MagicSize && !IsText(bytes))
            return refuse("It is no project file: neither a compressed drawing nor text.");
        text = bytes;
        return true;
    }
    const String damaged = "Its compressed drawing is damaged.";
    z_stream stream{};
    if (inflateInit2(&stream, 15) != Z_OK)
        return refuse(SysErrorMessage(ENOMEM));
    String out;
    size_t consumed = MagicSize;
    int status = Z_OK;
    char block[ZlibBlock];
    while (status != Z_STREAM_END) {
        const size_t slice = std::min(bytes.size() - consumed, MaxSlice);
        stream.next_in = BytesOf(bytes) + consumed;
        stream.avail_in = static_cast<uInt>(slice);
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += slice - stream.avail_in;
        const size_t produced = sizeof block - stream.avail_out;
        // Z_BUF_ERROR: no progress possible, the input ended before the end of the stream.
        if ((status != Z_OK && status != Z_STREAM_END) || out.size() + produced > limit) {
            inflateEnd(&stream);
            return refuse(status != Z_OK && status != Z_STREAM_END ? damaged : tooLarge);
        }
        out.append(block, produced);
    }
    inflateEnd(&stream);
    if (consumed != bytes.size())
        return refuse(damaged); // bytes after the end of the stream: not a file this program wrote
    text = std::move(out);
    return true;
}
