#pragma once
// A KML document written front to back into its file while it is made: as it stands (".kml"), or deflated as
// the one member of a KMZ archive. Memory stays at one piece and deflate's window, whatever the document's
// size. The bytes go to a temporary file beside the target, which takes its name only at Commit, so a failed
// or stopped write leaves the file that was there as it was and no other file.
//
//     TKmlDocumentFile out(path, "doc.kml");   // "" for a plain KML file
//     ok = out.Write(piece) && ... && out.Commit();
//     if (!ok) ShowMessage(out.FailureText());
#include <cstddef>
#include <memory>

#include "platform/vcl/Types.h"

// Writers hand their document over in pieces of about this many bytes.
inline constexpr std::size_t KmlPieceBytes = 1 << 18;

class TZipMemberStream;
class TReplacingFile;

class TKmlDocumentFile {
public:
    TKmlDocumentFile(const String& path, const String& memberName);
    ~TKmlDocumentFile();
    TKmlDocumentFile(const TKmlDocumentFile&) = delete;
    TKmlDocumentFile& operator=(const TKmlDocumentFile&) = delete;

    // False when the file could not be created (Error says why).
    bool IsOpen() const;
    // Appends a piece of the document; false once the file could not be created or written.
    bool Write(const String& piece);
    // Ends the archive and gives the file its name; false when any step failed.
    bool Commit();

    // After a failure: the archive would have passed 4 GiB (no ZIP64), else the errno of the failed step.
    bool TooLarge() const;
    int Error() const { return FError; }
    // "Cannot create file "<path>": <the system's reason>" after a failure.
    String FailureText() const;

private:
    String FPath;
    std::unique_ptr<TReplacingFile> FFile;
    std::unique_ptr<TZipMemberStream> FZip; // none for a plain KML file
    int FError = 0;
};

// The failure text of a KML or KMZ file that could not be written: the file and the system's reason for
// errno `error`, or that the archive would pass 4 GiB.
String KmlFileFailureText(const String& path, int error, bool tooLarge);
