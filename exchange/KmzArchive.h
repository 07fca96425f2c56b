#pragma once
// The KML document of a KMZ archive, read straight out of the ZIP file: no shell, no temporary folder, and no
// member name ever used as a file path.
#include <cstdint>

#include "platform/vcl/Types.h"

enum class TKmzStatus {
    Ok,
    CannotOpen,   // the archive file cannot be opened or read
    NoKml,        // not a ZIP archive, or no KML document at its top level
    Unreadable,   // the chosen KML document cannot be read whole: a directory, damaged, encrypted or too large
};

struct TKmzDocument {
    TKmzStatus Status = TKmzStatus::NoKml;
    String Bytes;  // the document's bytes as stored, when Status is Ok
    // Why the archive could not be opened or read, in English: the system's reason ("Permission denied") or
    // libzip's ("Not a zip archive"); empty when there is none to give.
    String Reason;
};

// Picks the document an unpacking into an empty folder followed by a look for "doc.kml", else for "*.kml",
// would find on a Windows file system (names match without regard to letter case, and a folder lists its
// names in that order): the top-level member "doc.kml", else the top-level name ending in ".kml" that comes
// first in case-blind order. A top-level name may also be a folder (an entry "x.kml/" or a member inside
// "x.kml/"), which gives Unreadable with "Is a directory". Members in sub-folders are never chosen.
// The document is refused as Unreadable when its stated or its inflated size exceeds maxBytes, so a lying
// size field or a ZIP bomb costs at most maxBytes of memory.
TKmzDocument ReadKmzDocument(const String& archivePath, std::uint64_t maxBytes);

// The first member in archive order whose name, in lower case, holds ".kml" anywhere (a.kml.bak, doc.kml,
// files/x.kml): Ok with its bytes (possibly none), NoKml when no member's name holds it or the file is no ZIP
// archive (NotZip tells which), Unreadable when that member cannot be read whole within maxBytes.
TKmzDocument ReadFirstKmlMember(const String& archivePath, std::uint64_t maxBytes, bool* notZip = nullptr);

// A ZIP archive in memory holding one deflated member `memberName` with the given bytes. Empty on failure.
String ZipOneMember(const String& memberName, const String& bytes);

// Largest KML document the programs read, from a file or out of an archive (bytes).
inline constexpr std::uint64_t MaxKmlDocumentBytes = 64u << 20;
