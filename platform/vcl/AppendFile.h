#pragma once
// A text file that grows by whole entries only: the logs and the lists that the programs append to. A full
// disk or a failing write never leaves part of an entry behind, which a later entry would then continue (a
// log row glued to half of another, a port mapped to a path cut short).
#include "platform/vcl/Types.h"

class TAppendFile {
public:
    // Opens the file for appending, creating it when missing (not its folder). A symbolic link in its place is
    // not followed: the entries of the programs' logs never land in a file elsewhere (ELOOP). A file without its
    // owner's write permission is not opened (EACCES).
    explicit TAppendFile(const String& path);
    ~TAppendFile();
    TAppendFile(const TAppendFile&) = delete;
    TAppendFile& operator=(const TAppendFile&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    // The file's length in bytes now; -1 when it is not open.
    long long Size() const;

    // Adds `text` at the end of the file with one write. When that fails or is short, the file is cut back to
    // its length before and the result is false: the file holds its old contents or them plus the whole text.
    bool Append(const String& text);

private:
    int FHandle = -1;
};
