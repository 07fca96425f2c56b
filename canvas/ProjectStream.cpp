// zlib framing of project files, with every inflate result checked and the output bounded.
#include "canvas/ProjectStream.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/SysError.h"

namespace {
constexpr size_t MagicSize = sizeof ProjectFileMagic - 1;
// zlib counts in 32-bit units; longer inputs are fed in slices of this size.
constexpr size_t MaxSlice = UINT_MAX / 2;

Bytef* BytesOf(const String& s) { return reinterpret_cast<Bytef*>(const_cast<char*>(s.data())); }
} // namespace

namespace {
// Text compressed by one thread at a time. A piece is deflated on its own with the end of the text before it
// as its dictionary and ends on a byte boundary, so the pieces one after the other are the one deflate stream
// of the whole text (as pigz writes it).
constexpr size_t PieceSize = size_t{1} << 20;
constexpr size_t WindowSize = size_t{1} << 15;

// The deflate data of `text`'s piece [begin, end) and the piece's Adler-32, at zlib's default level (6),
// memory level 8 and the default strategy; throws std::bad_alloc when zlib has no memory.
struct TDeflatedPiece {
    String Bytes;
    uLong Adler = 1;
};

TDeflatedPiece DeflatePiece(std::string_view text, size_t begin, size_t end)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const size_t window = std::min(begin, WindowSize);
    if (window > 0)
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(text.data() + begin - window),
                             static_cast<uInt>(window));
    TDeflatedPiece piece;
    // Room for the piece whatever its content, and the marks of the flush or of the end.
    piece.Bytes.resize(deflateBound(&stream, static_cast<uLong>(end - begin)) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + begin));
    stream.avail_in = static_cast<uInt>(end - begin);
    stream.next_out = reinterpret_cast<Bytef*>(piece.Bytes.data());
    stream.avail_out = static_cast<uInt>(piece.Bytes.size());
    const bool last = end == text.size();
    const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.Bytes.resize(piece.Bytes.size() - stream.avail_out);
    deflateEnd(&stream);
    if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
        throw std::bad_alloc();
    piece.Adler = adler32(1, reinterpret_cast<const Bytef*>(text.data() + begin), static_cast<uInt>(end - begin));
    return piece;
}
} // namespace

bool PackProjectText(std::string_view text, const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress)
{
    // The zlib header of the default level and window: 0x78 0x9C.
    if (!write(std::string_view("XQM1\x78\x9C", MagicSize + 2)))
        return false;
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // An empty text is one empty piece, which holds the end of the stream.
    const size_t count = std::max<size_t>(1, (text.size() + PieceSize - 1) / PieceSize);
    // A text of one piece is deflated on this thread.
    const auto launch = count == 1 ? std::launch::deferred : std::launch::async;
    uLong adler = 1;
    size_t launched = 0;
    // Pieces in flight, written in order as they come while the next ones are made.
    std::deque<std::future<TDeflatedPiece>> pieces;
    for (size_t piece = 0; piece < count; ++piece) {
        for (; launched < count && pieces.size() < threads; ++launched)
            pieces.push_back(std::async(launch, DeflatePiece, text, launched * PieceSize,
                                        std::min(text.size(), (launched + 1) * PieceSize)));
        const TDeflatedPiece deflated = pieces.front().get();
        pieces.pop_front();
        if (!write(deflated.Bytes))
            return false;
        const size_t end = std::min(text.size(), (piece + 1) * PieceSize);
        adler = adler32_combine(adler, deflated.Adler, static_cast<z_off_t>(end - piece * PieceSize));
        if (progress)
            progress(text.empty() ? 1.0 : static_cast<double>(end) / static_cast<double>(text.size()));
    }
    const char trailer[4] = {static_cast<char>(adler >> 24), static_cast<char>(adler >> 16),
                             static_cast<char>(adler >> 8), static_cast<char>(adler)};
    return write(std::string_view(trailer, sizeof trailer));
}

bool PackProjectText(const String& text, String& bytes)
{
    String out;
    PackProjectText(text, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    bytes = std::move(out);
    return true;
}

namespace {
// Whether the bytes hold no control byte but TAB, CR and LF (bytes of UTF-8 sequences are text).
bool IsText(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
    });
}

String TooLarge(size_t limit) { return "Its drawing is larger than " + std::to_string(limit) + " bytes of text."; }

// inflateEnd whatever way the inflating ends.
struct TInflateStream {
    z_stream Stream{};
    bool Open = false;
    ~TInflateStream()
    {
        if (Open)
            inflateEnd(&Stream);
    }
};
} // namespace

bool IsPackedProjectText(std::string_view bytes)
{
    return bytes.size() >= MagicSize && std::memcmp(bytes.data(), ProjectFileMagic, MagicSize) == 0;
}

String PlainProjectTextFault(std::string_view bytes, size_t limit)
{
    if (bytes.size() > limit)
        return TooLarge(limit);
    if (bytes.size() >= MagicSize && !IsText(bytes))
        return "It is no project file: neither a compressed drawing nor text.";
    return {};
}

bool InflateProjectText(const String& bytes, size_t limit, const std::function<bool(TInflatedText&&)>& take,
                        String* reason, const std::function<std::unique_ptr<char[]>()>& spare)
{
    const auto refuse = [reason](const String& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const String damaged = "Its compressed drawing is damaged.";
    TInflateStream inflating;
    z_stream& stream = inflating.Stream;
    if (inflateInit2(&stream, 15) != Z_OK)
        return refuse(SysErrorMessage(ENOMEM));
    inflating.Open = true;
    const auto newBlock = [&spare](size_t size) {
        std::unique_ptr<char[]> block;
        if (size == ProjectTextPieceSize && spare)
            block = spare();
        return block ? std::move(block) : std::make_unique_for_overwrite<char[]>(size);
    };
    // Each piece is inflated straight into a block of its own; the unfinished line at its end starts the next
    // block. At most limit + 1 bytes are inflated, so a stream that gets there would inflate beyond the limit.
    TInflatedText piece;
    size_t produced = 0; // bytes in the piece's block
    size_t total = 0;    // bytes of text before it
    size_t consumed = MagicSize;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (produced == piece.Capacity) {
            // A new block, or a longer one for a line that fills the whole block.
            const size_t grown = std::max(ProjectTextPieceSize, 2 * piece.Capacity);
            auto block = newBlock(grown);
            if (produced > 0)
                std::memcpy(block.get(), piece.Text.get(), produced);
            piece.Text = std::move(block);
            piece.Capacity = grown;
        }
        const size_t slice = std::min(bytes.size() - consumed, MaxSlice);
        const size_t room = std::min({piece.Capacity - produced, MaxSlice, limit + 1 - total - produced});
        stream.next_in = BytesOf(bytes) + consumed;
        stream.avail_in = static_cast<uInt>(slice);
        stream.next_out = reinterpret_cast<Bytef*>(piece.Text.get() + produced);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += slice - stream.avail_in;
        produced += room - stream.avail_out;
        // Z_BUF_ERROR: no progress possible, the input ended before the end of the stream.
        if (status != Z_OK && status != Z_STREAM_END)
            return refuse(damaged);
        if (total + produced > limit)
            return refuse(TooLarge(limit));
        if (status != Z_STREAM_END && produced < piece.Capacity)
            continue;
        // The block is full or the text ended: its whole lines go, the rest starts the next block.
        const char* text = piece.Text.get();
        size_t whole = produced;
        if (status != Z_STREAM_END) {
            const void* lastFeed = memrchr(text, '\n', produced);
            if (!lastFeed)
                continue; // one line fills the block: it grows
            whole = static_cast<size_t>(static_cast<const char*>(lastFeed) - text) + 1;
        }
        const size_t rest = produced - whole;
        TInflatedText next;
        if (rest > 0) {
            next.Capacity = std::max(ProjectTextPieceSize, rest);
            next.Text = newBlock(next.Capacity);
            std::memcpy(next.Text.get(), text + whole, rest);
        }
        piece.Size = whole;
        piece.BytesTaken = consumed;
        total += whole;
        if (whole > 0 && !take(std::move(piece)))
            return refuse("Its reading was stopped.");
        piece = std::move(next);
        produced = rest;
    }
    if (consumed != bytes.size())
        return refuse(damaged); // bytes after the end of the stream: not a file this program wrote
    return true;
}

bool UnpackProjectText(const String& bytes, String& text, size_t limit, String* reason)
{
    if (!IsPackedProjectText(bytes)) {
        const String fault = PlainProjectTextFault(bytes, limit);
        if (!fault.empty()) {
            if (reason)
                *reason = fault;
            return false;
        }
        text = bytes;
        return true;
    }
    String unpacked;
    if (!InflateProjectText(bytes, limit, [&unpacked](TInflatedText&& piece) {
            unpacked.append(piece.Text.get(), piece.Size);
            return true;
        }, reason))
        return false;
    text = std::move(unpacked);
    return true;
}
