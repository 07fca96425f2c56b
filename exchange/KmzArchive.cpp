/*
 * Reads a KML document out of a ZIP file with libzip, and builds a one-member ZIP in memory.
 * OpenArchive opens the file through the platform's reading-file helper and hands the FILE to a
 * libzip source; when that fails it fills a TKmzDocument that the callers return as it stands.
 * ReadKmzDocument then maps the archive's top-level names case-blind, picks one with ChooseKml and
 * reads it through ReadMember, which caps the bytes at maxBytes. ReadFirstKmlMember skips the map
 * and takes the first member whose lower-cased name holds ".kml". ZipOneMember writes into a
 * libzip buffer source that is kept alive past the archive's close, then copies the archive's
 * bytes out of it.
 */
#include "exchange/KmzArchive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <zip.h>

#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"

namespace {

// zip_discard closes without writing anything back, which suits archives opened read-only.
struct TArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TMemberCloser {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;
using TMember = std::unique_ptr<zip_file_t, TMemberCloser>;

// libzip's reason for a failure: a system error through SysErrorMessage (libzip would use strerror, which
// follows the locale), else libzip's own English text.
String ZipReason(zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return SysErrorMessage(zip_error_code_system(error));
    return zip_error_strerror(error);
}

// Opens the archive read-only. The file is opened here, so that a missing, unreadable or folder path gives the
// system's reason; what libzip then refuses gives NoKml (not a ZIP archive) or CannotOpen (read errors).
TArchive OpenArchive(const String& archivePath, TKmzDocument& failure, bool* notZip)
{
    // Cleared first, so the caller sees false on every path except a libzip refusal that is not a
    // read error.
    if (notZip)
        *notZip = false;
    // CannotOpen is the default; only a libzip refusal other than a read error turns it into NoKml
    // below.
    failure = {TKmzStatus::CannotOpen, {}, {}};
    int error = 0;
    TReadingFile opened = OpenReadingFile(archivePath, error);
    if (!opened) {
        failure.Reason = SysErrorMessage(error);
        return nullptr;
    }
    // From here the FILE is handled by hand: if the source cannot be made it is closed here,
    // otherwise the source owns it.
    std::FILE* file = opened.release();
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Start 0 and length -1 cover the whole file.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &zipError);
    zip_t* archive = nullptr;
    if (!source) {
        std::fclose(file);
    } else {
        archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
        // A failed open leaves the source with the caller, so it is freed here; the source then
        // closes the FILE.
        if (!archive)
            zip_source_free(source);
    }
    if (!archive) {
        // libzip says "no such file" of some damaged archives; the file is there, opened above.
        if (zip_error_code_zip(&zipError) == ZIP_ER_NOENT)
            zip_error_set(&zipError, ZIP_ER_NOZIP, 0);
        const int code = zip_error_code_zip(&zipError);
        // Open, read, seek and memory errors stay CannotOpen; any other code, such as
        // ZIP_ER_NOZIP, means the bytes are no usable archive.
        const bool cannotRead = code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK ||
                                code == ZIP_ER_MEMORY;
        if (!cannotRead) {
            failure.Status = TKmzStatus::NoKml;
            if (notZip)
                *notZip = true;
        }
        failure.Reason = ZipReason(&zipError);
    }
    zip_error_fini(&zipError);
    // Null when opening failed; failure then holds the status and the reason.
    return TArchive(archive);
}

// What an unpacking would leave at the top level under one name.
struct TTopLevelEntry {
    bool IsFolder = false;
    bool IsFile = false;
    zip_uint64_t Index = 0;  // of the file member; the last one wins, as an overwriting unpack does
};

// Upper-case ASCII: the case-blind key under which a Windows folder holds and lists a name.
String FolderKey(const String& name)
{
    // Only a to z change, so bytes of non-ASCII UTF-8 names stay as they are and "é" and "É" give
    // two keys.
    String key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The names an unpacking would create at the top level, keyed and ordered case-blind.
std::map<String, TTopLevelEntry> TopLevelEntries(zip_t* archive)
{
    std::map<String, TTopLevelEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // A member whose name libzip cannot give is skipped.
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const String name = raw;
        // The first segment runs to the first '/' or '\\', so "x.kml/a.png" and "x.kml\\a.png"
        // both make x.kml a folder.
        size_t separator = 0;
        while (separator < name.size() && !IsSeparator(name[separator]))
            ++separator;
        const String first = name.substr(0, separator);
        // Empty, "." and ".." segments name nothing at the top level, so "/a.kml" and "../a.kml"
        // are skipped.
        if (first.empty() || first == "." || first == "..")
            continue;
        // Names that differ only in case share one entry; a name that is both a member and a
        // folder prefix keeps both flags.
        TTopLevelEntry& entry = entries[FolderKey(first)];
        if (separator < name.size()) {
            entry.IsFolder = true;
        } else {
            entry.IsFile = true;
            entry.Index = static_cast<zip_uint64_t>(i);
        }
    }
    return entries;
}

const TTopLevelEntry* ChooseKml(const std::map<String, TTopLevelEntry>& entries)
{
    // The keys are upper case, so "doc.kml", "Doc.Kml" and "DOC.KML" all match; a doc.kml that is
    // also a folder falls through to the scan.
    const auto doc = entries.find("DOC.KML");
    if (doc != entries.end() && doc->second.IsFile && !doc->second.IsFolder)
        return &doc->second;
    // std::map iterates in byte order of the upper-case keys, so "A.KML" comes before "B.KML" and
    // "_X.KML" after both; the first match wins even if it is a folder, and the caller refuses it.
    for (const auto& [key, entry] : entries)
        if (key.size() >= 4 && key.compare(key.size() - 4, 4, ".KML") == 0)
            return &entry;
    return nullptr;
}

// The member's bytes, at most maxBytes of them whatever its header says.
TKmzDocument ReadMember(zip_t* archive, zip_uint64_t index, std::uint64_t maxBytes)
{
    TKmzDocument document;
    document.Status = TKmzStatus::Unreadable;
    // Built once, so both size exits give the same text; maxBytes >> 20 rounds down, and 64 << 20
    // gives "64 MiB".
    const String tooLarge = "the document passes " + std::to_string(maxBytes >> 20) + " MiB";
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        document.Reason = ZipReason(zip_get_error(archive));
        return document;
    }
    // The stated size is checked only when libzip has it; the read loop checks again, so a header
    // that lies still stops at maxBytes.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxBytes) {
        document.Reason = tooLarge;
        return document;
    }
    const TMember member(zip_fopen_index(archive, index, 0));
    if (!member) {
        document.Reason = ZipReason(zip_get_error(archive));
        return document;
    }
    String bytes;
    char chunk[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(member.get(), chunk, sizeof chunk);
        if (got < 0) {
            document.Reason = ZipReason(zip_file_get_error(member.get()));
            return document;
        }
        if (got == 0)
            break;
        // Checked before appending, so bytes never grows past maxBytes, and a member of exactly
        // maxBytes is read whole.
        if (bytes.size() + static_cast<std::uint64_t>(got) > maxBytes) {
            document.Reason = tooLarge;
            return document;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    // An empty member gives Ok with no bytes.
    document.Status = TKmzStatus::Ok;
    document.Bytes = std::move(bytes);
    return document;
}

} // namespace

namespace {

struct TSourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

bool ContainsKml(const char* raw)
{
    // Lower-casing covers ASCII only, so "DOC.KML" matches.
    String name = raw;
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name.find(".kml") != String::npos;
}

} // namespace

TKmzDocument ReadFirstKmlMember(const String& archivePath, std::uint64_t maxBytes, bool* notZip)
{
    TKmzDocument failure;
    const TArchive archive = OpenArchive(archivePath, failure, notZip);
    if (!archive)
        return failure;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (raw && ContainsKml(raw))
            return ReadMember(archive.get(), static_cast<zip_uint64_t>(i), maxBytes);
    }
    // Also the result for an archive without members.
    return {TKmzStatus::NoKml, {}, {}};
}

String ZipOneMember(const String& memberName, const String& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that receives the archive.
    const std::unique_ptr<zip_source_t, TSourceCloser> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer)
        return {};
    zip_source_keep(buffer.get()); // the archive's close must not free the buffer that holds the result
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer.get()); // the reference the failed open did not take over
        return {};
    }
    // With freep 0 the member's source reads the caller's bytes in place, so they must stay valid
    // until zip_close below.
    zip_source_t* member = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index =
        member ? zip_file_add(archive, memberName.c_str(), member, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        if (member)
            zip_source_free(member);
        zip_discard(archive);
        return {};
    }
    // Level 6 deflate; zip_close writes the archive into the buffer, and if it fails the archive
    // stays open, so it is discarded.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0 ||
        zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    String zipped;
    zip_stat_t stat;
    // After the close the buffer holds the whole archive, and stat gives its length.
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0)
        return {};
    zipped.resize(static_cast<size_t>(stat.size));
    const zip_int64_t got = zip_source_read(buffer.get(), zipped.data(), zipped.size());
    zip_source_close(buffer.get());
    // A short read gives an empty result, not part of an archive.
    if (got != static_cast<zip_int64_t>(zipped.size()))
        return {};
    return zipped;
}

TKmzDocument ReadKmzDocument(const String& archivePath, std::uint64_t maxBytes)
{
    TKmzDocument failure;
    const TArchive archive = OpenArchive(archivePath, failure, nullptr);
    if (!archive)
        return failure;
    const std::map<String, TTopLevelEntry> entries = TopLevelEntries(archive.get());
    const TTopLevelEntry* kml = ChooseKml(entries);
    if (!kml)
        return {TKmzStatus::NoKml, {}, {}};
    // A top-level name used as a folder prefix is refused, even when a member of that name exists,
    // with the system's text for EISDIR.
    if (kml->IsFolder || !kml->IsFile)
        return {TKmzStatus::Unreadable, {}, SysErrorMessage(EISDIR)};
    return ReadMember(archive.get(), kml->Index, maxBytes);
}
