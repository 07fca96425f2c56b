// TIniFile: the profile-function semantics on a file kept as its lines.
#include "platform/vcl/SysError.h"
#include "platform/vcl/IniFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// The name of a "[name]" line, trimmed; false for other lines.
bool SectionHeader(const String& line, String& name)
{
    const String trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[')
        return false;
    const size_t close = trimmed.find(']');
    name = Trim(trimmed.substr(1, close == String::npos ? String::npos : close - 1));
    return true;
}

// The trimmed key and the raw value of a "key=value" line; false for comments and lines without '='.
bool KeyLine(const String& line, String& key, String& value)
{
    const String trimmed = TrimLeft(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[')
        return false;
    const size_t equals = line.find('=');
    if (equals == String::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = line.substr(equals + 1);
    return true;
}

// Trimmed, without one pair of enclosing quotes.
String CleanValue(const String& raw)
{
    String value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

String OneLine(const String& value)
{
    String line = value;
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

TIniWriteFailure& WriteFailureHandler()
{
    static TIniWriteFailure handler;
    return handler;
}

// The contents of the files that could not be written in this run, by file name.
std::map<String, std::vector<String>>& KeptForRun()
{
    static std::map<String, std::vector<String>> kept;
    return kept;
}

}  // namespace

void KeepUnwritableIniForRun(TIniWriteFailure failed)
{
    if (!failed)
        KeptForRun().clear();
    WriteFailureHandler() = std::move(failed);
}

bool IniKeptForRun(const String& fileName)
{
    return KeptForRun().count(fileName) != 0;
}

TIniFile::TIniFile(const String& fileName) : FFileName(fileName) {}

TIniFile::TIniFile(const String& fileName, bool gathered) : FFileName(fileName), FGathered(gathered) {}

TIniFile::FileStamp TIniFile::StampOfFile() const
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(FFileName.c_str(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = info.st_dev;
    stamp.Inode = info.st_ino;
    stamp.Size = info.st_size;
    stamp.ModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

const std::vector<String>& TIniFile::Lines() const
{
    if (FGathered && FLoaded)
        return FLines;
    if (const auto kept = KeptForRun().find(FFileName); kept != KeptForRun().end()) {
        FLines = kept->second;
        FLoaded = true;
        return FLines;
    }
    const FileStamp stamp = StampOfFile();
    if (FLoaded && stamp == FStamp)
        return FLines;
    String contents;
    if (!stamp.Exists || !ReadFileBytes(FFileName, contents))
        contents.clear();
    if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0)
        contents.erase(0, 3);
    TStringList split;
    split.SetText(contents);
    FLines.clear();
    for (int i = 0; i < split.Count(); ++i)
        FLines.push_back(split[i]);
    FStamp = stamp;
    FLoaded = true;
    return FLines;
}

TIniFile::SectionRange TIniFile::FindSection(const String& section) const
{
    const std::vector<String>& lines = Lines();
    const String wanted = Trim(section);
    SectionRange range;
    const int count = static_cast<int>(lines.size());
    String name;
    for (int i = 0; i < count; ++i) {
        if (!SectionHeader(lines[static_cast<size_t>(i)], name))
            continue;
        if (range.Header >= 0) {
            range.End = i;
            return range;
        }
        if (SameText(name, wanted)) {
            range.Header = i;
            range.First = i + 1;
        }
    }
    range.End = range.Header >= 0 ? count : 0;
    return range;
}

int TIniFile::FindKey(const SectionRange& range, const String& ident) const
{
    const std::vector<String>& lines = Lines();
    const String wanted = Trim(ident);
    String key;
    String value;
    for (int i = range.First; i < range.End; ++i)
        if (KeyLine(lines[static_cast<size_t>(i)], key, value) && SameText(key, wanted))
            return i;
    return -1;
}

bool TIniFile::FindValue(const String& section, const String& ident, String& value) const
{
    const SectionRange range = FindSection(section);
    const int index = range.Header < 0 ? -1 : FindKey(range, ident);
    if (index < 0)
        return false;
    String key;
    KeyLine(Lines()[static_cast<size_t>(index)], key, value);
    return true;
}

void TIniFile::PutInFile(const std::vector<String>& lines)
{
    String reason;
    // A settings file its owner made read-only is not replaced, as the profile functions leave it alone.
    struct stat existing {};
    if (::lstat(FFileName.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR)) {
        reason = "the file is read-only";
    } else {
        String contents;
        for (const String& line : lines)
            contents += line + "\r\n";
        if (WriteFileAtomically(FFileName, contents)) {
            KeptForRun().erase(FFileName);
            return;
        }
        reason = SysErrorMessage(errno);
    }
    if (!WriteFailureHandler())
        throw EIniFileException("Unable to write to " + FFileName + ": " + reason);
    KeptForRun()[FFileName] = lines;
    WriteFailureHandler()(FFileName, reason);
}

void TIniFile::Save(std::vector<String> lines)
{
    if (FGathered) {
        FLines = std::move(lines);
        FLoaded = true;
        FPending = true;
        return;
    }
    try {
        PutInFile(lines);
    } catch (const EIniFileException&) {
        FLoaded = false;
        throw;
    }
    FLines = std::move(lines);
    FStamp = StampOfFile();
    FLoaded = true;
}

void TIniFile::UpdateFile()
{
    if (!FPending)
        return;
    PutInFile(FLines);
    FPending = false;
}

String TIniFile::ReadString(const String& section, const String& ident, const String& defaultValue) const
{
    String raw;
    return FindValue(section, ident, raw) ? CleanValue(raw) : defaultValue;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    const SectionRange range = FindSection(section);
    std::vector<String> lines = Lines();
    const String line = ident + "=" + OneLine(value);
    if (range.Header < 0) {
        lines.push_back("[" + section + "]");
        lines.push_back(line);
    } else if (const int index = FindKey(range, ident); index >= 0) {
        if (lines[static_cast<size_t>(index)] == line)
            return;
        lines[static_cast<size_t>(index)] = line;
    } else {
        // After the section's last non-blank line, so that blank lines before the next section stay there.
        int at = range.End;
        while (at > range.First && Trim(lines[static_cast<size_t>(at - 1)]).empty())
            --at;
        lines.insert(lines.begin() + at, line);
    }
    Save(std::move(lines));
}

int TIniFile::ReadInteger(const String& section, const String& ident, int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TIniFile::WriteInteger(const String& section, const String& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TIniFile::ReadBool(const String& section, const String& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const String& section, const String& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

double TIniFile::ReadFloat(const String& section, const String& ident, double defaultValue) const
{
    double value = defaultValue;
    return TryStrToFloat(ReadString(section, ident, ""), value) ? value : defaultValue;
}

void TIniFile::WriteFloat(const String& section, const String& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

void TIniFile::ReadSection(const String& section, TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    const SectionRange range = FindSection(section);
    const std::vector<String>& lines = Lines();
    String key;
    String value;
    for (int i = range.First; i < range.End; ++i)
        if (KeyLine(lines[static_cast<size_t>(i)], key, value))
            strings->Add(key);
    strings->EndUpdate();
}

void TIniFile::ReadSectionValues(const String& section, TStrings* strings) const
{
    TStringList keys;
    ReadSection(section, &keys);
    strings->BeginUpdate();
    strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
        strings->Add(keys[i] + "=" + ReadString(section, keys[i], ""));
    strings->EndUpdate();
}

void TIniFile::ReadSections(TStrings* strings) const
{
    TStringList names;
    String name;
    for (const String& line : Lines())
        if (SectionHeader(line, name) && names.IndexOf(name) < 0)
            names.Add(name);
    strings->Assign(names);
}

bool TIniFile::SectionExists(const String& section) const
{
    TStringList keys;
    ReadSection(section, &keys);
    return keys.Count() > 0;
}

bool TIniFile::ValueExists(const String& section, const String& ident) const
{
    String value;
    return FindValue(section, ident, value);
}

void TIniFile::EraseSection(const String& section)
{
    const SectionRange range = FindSection(section);
    if (range.Header < 0)
        return;
    std::vector<String> lines = Lines();
    lines.erase(lines.begin() + range.Header, lines.begin() + range.End);
    Save(std::move(lines));
}

void TIniFile::DeleteKey(const String& section, const String& ident)
{
    const SectionRange range = FindSection(section);
    const int index = range.Header < 0 ? -1 : FindKey(range, ident);
    if (index < 0)
        return;
    std::vector<String> lines = Lines();
    lines.erase(lines.begin() + index);
    Save(std::move(lines));
}
