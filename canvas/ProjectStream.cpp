// zlib framing of project files, with every inflate result checked and the output bounded.
#include "canvas/ProjectStream.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <memory>
#include <new>
#include <stdexcept>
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
// The text is compressed piece by piece on as many threads as the machine has cores. A piece is deflated on its
// own with the end of the piece before it as its dictionary and ends on a byte boundary, so the pieces one
// after the other are the one deflate stream of the whole text (as pigz writes it).
constexpr size_t WindowSize = size_t{1} << 15;

// What a thread needs to make and deflate a piece, kept from piece to piece: the room of the text, of its
// deflate data and zlib's state are taken once, not from fresh pages for every piece.
class TPackSlot {
public:
    enum TStage { Making, Made, Done };

    TPackSlot()
    {
        // zlib's default level (6), raw deflate with a 32 KiB window, memory level 8, the default strategy.
        if (deflateInit2(&FStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~TPackSlot() { deflateEnd(&FStream); }
    TPackSlot(const TPackSlot&) = delete;
    TPackSlot& operator=(const TPackSlot&) = delete;

    // Makes piece `index` into Text; what the maker threw, if it did.
    std::exception_ptr Make(const TTextPieceMaker& make, size_t index)
    {
        try {
            Room.clear();
            Text = make(index, Room);
            // zlib takes a piece in one call.
            if (Text.size() > MaxProjectTextSize)
                throw std::length_error("a piece of project text larger than a project file holds");
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Deflates Text with `dictionary`, the text just before it, into Bytes; why zlib failed, if it did.
    std::exception_ptr Deflate(std::string_view dictionary, bool last)
    {
        try {
            if (deflateReset(&FStream) != Z_OK)
                throw std::bad_alloc();
            if (!dictionary.empty())
                deflateSetDictionary(&FStream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                     static_cast<uInt>(dictionary.size()));
            // Room for the piece whatever its content, and the marks of the flush or of the end.
            Bytes.resize(deflateBound(&FStream, static_cast<uLong>(Text.size())) + 16);
            FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
            FStream.avail_in = static_cast<uInt>(Text.size());
            FStream.next_out = reinterpret_cast<Bytef*>(Bytes.data());
            FStream.avail_out = static_cast<uInt>(Bytes.size());
            const int status = deflate(&FStream, last ? Z_FINISH : Z_SYNC_FLUSH);
            Bytes.resize(Bytes.size() - FStream.avail_out);
            if (status != (last ? Z_STREAM_END : Z_OK) || FStream.avail_in != 0)
                throw std::bad_alloc();
            Adler = adler32(1, reinterpret_cast<const Bytef*>(Text.data()), static_cast<uInt>(Text.size()));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Guarded by the lock of the packing.
    TStage Stage = Done;
    std::exception_ptr Failure;

    std::string_view Text; // the piece: in Room or wherever the maker keeps it
    String Room;
    String Bytes; // its deflate data
    uLong Adler = 1;

private:
    z_stream FStream{};
};

// Pieces made and deflated by worker threads, taken in order and written in order by the calling thread. There
// are two slots for each thread: a worker goes on with the next pieces while an earlier one takes longer.
class TPacking {
public:
    TPacking(size_t count, const TTextPieceMaker& make)
        : FCount(count), FMake(make), FThreads(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8))
    {
        FSlots.resize(std::min(count, 2 * FThreads));
        for (auto& slot : FSlots)
            slot = std::make_unique<TPackSlot>();
        try {
            for (size_t i = 0; i < std::min(count, FThreads); ++i)
                FWorkers.emplace_back([this] { Work(); });
        } catch (...) {
            Stop();
            throw;
        }
    }

    // Lets the workers finish the pieces they hold and waits for them: a packing left early leaves none
    // behind.
    ~TPacking() { Stop(); }

    // Piece `index`, deflated, once the pieces before it were taken by Written; rethrows what failed it.
    const TPackSlot& Deflated(size_t index)
    {
        TPackSlot& slot = SlotOf(index);
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [&] { return FTaken > index && slot.Stage == TPackSlot::Done; });
        if (slot.Failure)
            std::rethrow_exception(slot.Failure);
        return slot;
    }

    // Piece `index` is written: its slot may serve a later piece.
    void Written(size_t index)
    {
        {
            std::lock_guard lock(FLock);
            FWritten = index + 1;
        }
        FChanged.notify_all();
    }

private:
    void Stop()
    {
        {
            std::lock_guard lock(FLock);
            FStop = true;
        }
        FChanged.notify_all();
        for (auto& worker : FWorkers)
            worker.join();
    }

    TPackSlot& SlotOf(size_t index) { return *FSlots[index % FSlots.size()]; }

    // Whether piece `index` may take its slot: the slot is new, or the piece that had it and the one after it
    // are written. Called under the lock.
    bool SlotFree(size_t index) const { return index < FSlots.size() || index - FSlots.size() + 2 <= FWritten; }

    void Work()
    {
        for (;;) {
            size_t index = 0;
            {
                std::unique_lock lock(FLock);
                FChanged.wait(lock, [&] { return FStop || FTaken == FCount || SlotFree(FTaken); });
                if (FStop || FTaken == FCount)
                    return;
                index = FTaken++;
                SlotOf(index).Stage = TPackSlot::Making;
            }
            TPackSlot& slot = SlotOf(index);
            std::exception_ptr failure = slot.Make(FMake, index);
            SetStage(slot, TPackSlot::Made, failure);
            std::string_view dictionary;
            bool sound = !failure;
            if (index > 0) {
                const TPackSlot& previous = SlotOf(index - 1);
                std::unique_lock lock(FLock);
                FChanged.wait(lock, [&] { return previous.Stage != TPackSlot::Making; });
                // A piece whose maker failed is never written, nor is any after it.
                sound = sound && !previous.Failure;
                dictionary = previous.Text.substr(previous.Text.size() - std::min(previous.Text.size(), WindowSize));
            }
            if (sound)
                failure = slot.Deflate(dictionary, index + 1 == FCount);
            SetStage(slot, TPackSlot::Done, failure);
        }
    }

    void SetStage(TPackSlot& slot, TPackSlot::TStage stage, const std::exception_ptr& failure)
    {
        {
            std::lock_guard lock(FLock);
            slot.Stage = stage;
            slot.Failure = failure;
        }
        FChanged.notify_all();
    }

    const size_t FCount;
    const TTextPieceMaker& FMake;
    const size_t FThreads;
    std::vector<std::unique_ptr<TPackSlot>> FSlots;
    std::mutex FLock;
    std::condition_variable FChanged;
    size_t FTaken = 0; // pieces taken by workers
    size_t FWritten = 0; // pieces written
    bool FStop = false;
    std::vector<std::thread> FWorkers; // last: they end before anything they use
};
} // namespace

bool PackProjectText(size_t count, const TTextPieceMaker& make,
                     const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress)
{
    // The zlib header of the default level and window: 0x78 0x9C.
    if (!write(std::string_view("XQM1\x78\x9C", MagicSize + 2)))
        return false;
    TPacking packing(count, make);
    uLong adler = 1;
    for (size_t piece = 0; piece < count; ++piece) {
        const TPackSlot& done = packing.Deflated(piece);
        if (!write(done.Bytes))
            return false;
        adler = adler32_combine(adler, done.Adler, static_cast<z_off_t>(done.Text.size()));
        packing.Written(piece);
        if (progress)
            progress(static_cast<double>(piece + 1) / static_cast<double>(count));
    }
    const char trailer[4] = {static_cast<char>(adler >> 24), static_cast<char>(adler >> 16),
                             static_cast<char>(adler >> 8), static_cast<char>(adler)};
    return write(std::string_view(trailer, sizeof trailer));
}

bool PackProjectText(std::string_view text, const std::function<bool(std::string_view piece)>& write,
                     const std::function<void(double part)>& progress)
{
    // Pieces of 1 MiB; an empty text is one empty piece, which holds the end of the stream.
    constexpr size_t PieceSize = size_t{1} << 20;
    const size_t count = std::max<size_t>(1, (text.size() + PieceSize - 1) / PieceSize);
    return PackProjectText(count, [text](size_t index, String&) {
        return text.substr(std::min(text.size(), index * PieceSize), PieceSize);
    }, write, progress);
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
