#pragma once
// Settings files with the semantics of the Windows profile functions.
#include <sys/types.h>

#include <vector>

#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

// A write that cannot reach the file: "Unable to write to <file name>: <the system's reason>".
class EIniFileException : public Exception { using Exception::Exception; };

// An INI file read and written in place, line by line, so that comments, order and unknown lines survive.
// - Sections and keys match ignoring ASCII case and surrounding blanks: a key written padded with blanks
//   ("Port No        ") replaces the line read under the bare name, and the padded form is what is written.
//   With repeated sections or keys the first one counts.
// - Values are read trimmed, without enclosing double or single quotes. Line breaks inside a written value
//   become blanks, so that a value can never start a line of its own.
// - Each write reaches the file at once, atomically (temporary file and rename). New keys go after the last
//   line of their section, new sections to the end of the file. Lines end with CR LF; reading accepts CR LF,
//   LF and CR and drops a UTF-8 byte order mark.
// - Reads never throw: a missing file or key gives the default. A write that fails raises EIniFileException.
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
    // Writes are immediate, so there is nothing left to flush.
    void UpdateFile() {}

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
    FileStamp StampOfFile() const;

    String FFileName;
    mutable std::vector<String> FLines;
    mutable FileStamp FStamp;
    mutable bool FLoaded = false;
};
