#include "exchange/ZipStream.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <tuple>

#include <zlib.h>

namespace {

constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t DescriptorSignature = 0x08074b50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint16_t VersionNeeded = 20;          // deflate
constexpr std::uint16_t VersionMadeBy = 3 << 8 | 20; // Unix, so the file mode below counts
constexpr std::uint16_t Flags = 1 << 3 | 1 << 11;    // sizes in a data descriptor; the name in UTF-8
constexpr std::uint16_t Deflated = 8;
constexpr std::uint32_t FileMode = 0100644u << 16;   // a regular file, rw-r--r--
constexpr std::uint64_t Limit = std::numeric_limits<std::uint32_t>::max();

constexpr std::size_t OutputBytes = 1 << 18;

void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8 & 0xff);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// The MS-DOS date and time of now, local time, as ZIP headers carry them.
std::pair<std::uint16_t, std::uint16_t> DosNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const int year = std::max(1980, t.tm_year + 1900);
    return {static_cast<std::uint16_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday),
            static_cast<std::uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2)};
}

} // namespace

struct TZipMemberStream::TState {
    String Name;
    TSink Sink;
    z_stream Deflate{};
    bool DeflateReady = false;
    bool Failed = false;
    bool TooLarge = false;
    std::uint32_t Crc = 0;
    std::uint64_t Size = 0;       // of the member's bytes
    std::uint64_t Compressed = 0; // deflated bytes written
    std::uint64_t Written = 0;    // archive bytes written
    std::uint16_t Date = 0, Time = 0;
    std::string Output = std::string(OutputBytes, '\0');

    bool Emit(const char* data, std::size_t size)
    {
        if (Failed)
            return false;
        if (Written + size > Limit) {
            TooLarge = true;
            Failed = true;
            return false;
        }
        Failed = !Sink(data, size);
        Written += size;
        return !Failed;
    }

    bool Emit(const std::string& bytes) { return Emit(bytes.data(), bytes.size()); }

    // Runs deflate over the waiting input with `flush`, handing every full output buffer to the sink.
    bool Run(int flush)
    {
        for (;;) {
            Deflate.next_out = reinterpret_cast<Bytef*>(Output.data());
            Deflate.avail_out = static_cast<uInt>(Output.size());
            const int status = deflate(&Deflate, flush);
            const std::size_t produced = Output.size() - Deflate.avail_out;
            Compressed += produced;
            if (status == Z_STREAM_ERROR)
                Failed = true;
            if (!Emit(Output.data(), produced))
                return false;
            if (flush == Z_FINISH ? status == Z_STREAM_END : Deflate.avail_out != 0)
                return true;
        }
    }

    // The fields that the local and the central header share from the version needed to the date.
    void PutVersionToDate(std::string& out) const
    {
        Put16(out, VersionNeeded);
        Put16(out, Flags);
        Put16(out, Deflated);
        Put16(out, Time);
        Put16(out, Date);
    }

    // The fields that the descriptor and the central header share from the CRC on.
    void PutSizes(std::string& out) const
    {
        Put32(out, Crc);
        Put32(out, static_cast<std::uint32_t>(Compressed));
        Put32(out, static_cast<std::uint32_t>(Size));
    }
};

TZipMemberStream::TZipMemberStream(const String& memberName, TSink sink) : F(std::make_unique<TState>())
{
    F->Name = memberName;
    F->Sink = std::move(sink);
    F->Crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::tie(F->Date, F->Time) = DosNow();
    // Raw deflate (no zlib header), as ZIP stores it; the fastest level: the text compresses well anyway.
    F->DeflateReady =
        deflateInit2(&F->Deflate, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    F->Failed = !F->DeflateReady;
    std::string header;
    Put32(header, LocalHeaderSignature);
    F->PutVersionToDate(header);
    Put32(header, 0); // CRC and sizes: in the descriptor
    Put32(header, 0);
    Put32(header, 0);
    Put16(header, static_cast<std::uint32_t>(memberName.size()));
    Put16(header, 0);
    header += memberName;
    F->Emit(header);
}

TZipMemberStream::~TZipMemberStream()
{
    if (F->DeflateReady)
        deflateEnd(&F->Deflate);
}

bool TZipMemberStream::Write(const char* data, std::size_t size)
{
    while (size > 0 && !F->Failed) {
        const std::size_t piece = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
        F->Crc = static_cast<std::uint32_t>(
            crc32(F->Crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(piece)));
        F->Size += piece;
        if (F->Size > Limit) {
            F->TooLarge = true;
            F->Failed = true;
            break;
        }
        F->Deflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        F->Deflate.avail_in = static_cast<uInt>(piece);
        F->Run(Z_NO_FLUSH);
        data += piece;
        size -= piece;
    }
    return !F->Failed;
}

bool TZipMemberStream::Finish()
{
    F->Deflate.next_in = nullptr;
    F->Deflate.avail_in = 0;
    if (F->Failed || !F->Run(Z_FINISH))
        return false;
    const std::uint64_t centralStart = F->Written + 16;
    std::string tail;
    Put32(tail, DescriptorSignature);
    F->PutSizes(tail);
    Put32(tail, CentralHeaderSignature);
    Put16(tail, VersionMadeBy);
    F->PutVersionToDate(tail);
    F->PutSizes(tail);
    Put16(tail, static_cast<std::uint32_t>(F->Name.size()));
    Put16(tail, 0); // extra field
    Put16(tail, 0); // comment
    Put16(tail, 0); // disk
    Put16(tail, 0); // internal attributes
    Put32(tail, FileMode);
    Put32(tail, 0); // the local header's offset
    tail += F->Name;
    const std::uint64_t centralSize = tail.size() - 16;
    Put32(tail, EndSignature);
    Put16(tail, 0);
    Put16(tail, 0);
    Put16(tail, 1);
    Put16(tail, 1);
    Put32(tail, static_cast<std::uint32_t>(centralSize));
    Put32(tail, static_cast<std::uint32_t>(centralStart));
    Put16(tail, 0);
    return F->Emit(tail);
}

bool TZipMemberStream::TooLarge() const
{
    return F->TooLarge;
}
