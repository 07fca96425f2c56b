#pragma once
// A file written whole beside its final name and then put in its place: the writers of large outputs that
// must never leave a file cut short, nor spoil the file they replace when they fail half-way.
//
//     TReplacingFile out(fileName);
//     if (!out.IsOpen()) ...;               // cannot create
//     ok = out.Write(data, size) && ...;
//     if (!ok || !out.Commit()) ...;        // cannot write: the old file (if any) is as it was
//
// The temporary file sits in the target's folder so the rename replaces the target in one step; it takes the
// mode of a file it replaces from its creation (mode 0600 in place of a symbolic link, which is replaced, not
// followed); a file without its owner's write permission is not replaced (IsOpen false, errno EACCES). Until
// Commit succeeds, the object removes it when it goes. Each new one also removes the temporary files that ended
// processes (a crash, a kill) left in that folder.
#include <cstddef>

#include "platform/vcl/Types.h"

class TReplacingFile {
public:
    explicit TReplacingFile(const String& path);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    // Appends the bytes; false when they could not all be written (the file then fails at Commit as well).
    bool Write(const char* data, std::size_t size);
    // Makes the bytes written so far durable, so that Commit has only the rest to wait for; another thread may
    // call it while one writes. False (errno set) when the system could not.
    bool SyncWritten();
    // Makes the data durable and gives the file its final name; false when any step failed.
    bool Commit();

private:
    String FPath;
    String FTemporary;
    int FHandle = -1;
    bool FFailed = false;
};
