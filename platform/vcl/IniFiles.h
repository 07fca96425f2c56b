#pragma once
// Settings files with the semantics of the Windows profile functions.
#include <sys/types.h>

#include <functional>
#include <vector>

#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

// A write that cannot reach the file: "Unable to write to <file name>: <the system's reason>".
class EIniFileException : public Exception { using Exception::Exception; };

// A program whose settings must never stop an action calls this once at its start. From then on a write that
// cannot reach its file raises nothing: the file's new contents are kept for the rest of the run (every
// TIniFile of that name reads them, and a later write that reaches the file ends that) and `failed` is told
// the file name and the system's reason at each such write. Without a handler (nullptr) writes raise again
// and what was kept is dropped.
using TIniWriteFailure = std::function<void(const String& fileName, const String& reason)>;
void KeepUnwritableIniForRun(TIniWriteFailure failed);
// True while the file's settings are kept for the run only: its last write did not reach it.
bool IniKeptForRun(const String& fileName);

// An INI file read and written in place, line by line, so that comments, order and unknown lines survive.
// - Sections and keys match ignoring ASCII case and surrounding blanks: a key written padded with blanks
//   ("Port No        ") replaces the line read under the bare name, and the padded form is what is written.
//   With repeated sections or keys the first one counts.
// - Values are read trimmed, without enclosing double or single quotes. Line breaks inside a written value
//   become blanks, so that a value can never start a line of its own.
// - Each write reaches the file at once, atomically (temporary file and rename). New keys go after the last
//   line of their section, new sections to the end of the file. Lines end with CR LF; reading accepts CR LF,
//   LF and CR and drops a UTF-8 byte order mark.
// - Reads never throw: a missing file or key gives the default. A write that fails raises EIniFileException;
//   so does any write to a file whose owner took away its write permission (a read-only file is not replaced).
// - Changes made to the file by others are seen at the next call.
class TIniFile : public TObject {
public:
    explicit TIniFile(const String& fileName);

    const String& FileName() const { return FFileName; }

    String ReadString(const String& section, const String& ident, const String& defaultValue) const;
    void WriteString(const String& section, const String& ident, const String& value);
    // Decimal or hex ("$1F", "0x1F"); anything else gives the default.
    int ReadInteger(const String& section, const String& ident, int defaultValue) const;
    void WriteInteger(const String& section, const String& ident, int value);
    // Any integer other than 0 is true; written as "1" or "0".
    bool ReadBool(const String& section, const String& ident, bool defaultValue) const;
    void WriteBool(const String& section, const String& ident, bool value);
    // Read and written with the global FormatSettings (FloatToStr); an unreadable number gives the default.
    double ReadFloat(const String& section, const String& ident, double defaultValue) const;
    void WriteFloat(const String& section, const String& ident, double value);

    // The keys of a section, its "key=value" lines, or the names of all sections; each replaces the list's lines.
    void ReadSection(const String& section, TStrings* strings) const;
    void ReadSectionValues(const String& section, TStrings* strings) const;
    void ReadSections(TStrings* strings) const;
    // True when the section holds at least one key.
    bool SectionExists(const String& section) const;
    bool ValueExists(const String& section, const String& ident) const;

    void EraseSection(const String& section);
    void DeleteKey(const String& section, const String& ident);
    // Puts the gathered writes of a TMemIniFile in the file, in one replacement; raises EIniFileException when
    // it cannot, and the writes stay gathered. A TIniFile's writes are immediate: nothing is left to put.
    void UpdateFile();

protected:
    // gathered: writes stay in memory until UpdateFile.
    TIniFile(const String& fileName, bool gathered);

private:
    // Lines [First, End) of a section's body; Header is the index of its "[name]" line, -1 when missing.
    struct SectionRange {
        int Header = -1;
        int First = 0;
        int End = 0;
    };
    // The file's identity and version, to notice changes made by others.
    struct FileStamp {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        long long ModifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    const std::vector<String>& Lines() const;
    SectionRange FindSection(const String& section) const;
    int FindKey(const SectionRange& range, const String& ident) const;
    // The raw value of a key, or false when the key is missing.
    bool FindValue(const String& section, const String& ident, String& value) const;
    void Save(std::vector<String> lines);
    void PutInFile(const std::vector<String>& lines);
    FileStamp StampOfFile() const;

    String FFileName;
    bool FGathered = false;
    bool FPending = false;
    mutable std::vector<String> FLines;
    mutable FileStamp FStamp;
    mutable bool FLoaded = false;
};

// The settings of a window saved together: its writes are gathered in memory and UpdateFile puts them in the
// file in one replacement, so that a kill, a power cut or a full disk half-way through a save leaves the old
// settings or the new ones, never a mix (a new axis beside the old datum's shifts). The file is read at the
// first call and later changes by others are not seen; writes that UpdateFile did not put in the file are lost
// with the object.
class TMemIniFile : public TIniFile {
public:
    explicit TMemIniFile(const String& fileName) : TIniFile(fileName, true) {}
};
