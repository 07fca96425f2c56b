// libFuzzer entry for the KMZ member reader of Zentova's KMZ DXF tools: any bytes, read as an archive, must
// neither crash nor trip a sanitizer nor run unbounded; a file that is there is never "cannot open", bytes that
// are no archive give no document, and a document read stays within the size limit. The input's bytes zipped as
// the one member of an archive read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/KmzArchive.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
const TFuzzFolder Folder("fuzz_kmz_member");

// Small, so that a member that inflates past it is refused at once.
constexpr std::uint64_t Limit = 1 << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string archive = Folder.File("input.kmz");
    WriteFuzzInput(archive, data, size);
    bool notZip = false;
    const TKmzDocument document = ReadFirstKmlMember(archive, Limit, &notZip);
    if (document.Status == TKmzStatus::CannotOpen || (notZip && document.Status != TKmzStatus::NoKml) ||
        document.Bytes.size() > Limit || (document.Status != TKmzStatus::Ok && !document.Bytes.empty()))
        std::abort();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const String zipped = ZipOneMember("files/doc.kml", bytes);
    if (zipped.empty())
        std::abort();
    WriteFuzzInput(archive, reinterpret_cast<const std::uint8_t*>(zipped.data()), zipped.size());
    const TKmzDocument back = ReadFirstKmlMember(archive, Limit, &notZip);
    if (back.Status != (size <= Limit ? TKmzStatus::Ok : TKmzStatus::Unreadable) ||
        (back.Status == TKmzStatus::Ok && back.Bytes != bytes))
        std::abort();
    return 0;
}
