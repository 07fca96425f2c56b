/*
 * Finds a sound velocity file's header line, its delimiter and its sound velocity and depth
 * columns, then builds a scanf-style format that skips every field except those two.
 * DetectSoundVelocityFormat produces the TSoundVelocityFormat that ReadsSamples and
 * SoundVelocityFormatSummary both take. ReadsSamples tries that format on the lines below the
 * header, and the summary renders the same fields as a report.
 */
#include "surveycore/SoundVelocityFormat.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/ScanFormat.h"

namespace {

bool Contains(const String& text, const char* word)
{
    // Plain case-sensitive substring test; callers pass upper-cased text, so "sv" in the file
    // matches only after UpperCase, and "SV" also matches inside longer words.
    return text.find(word) != String::npos;
}

bool NamesSoundVelocity(const String& upper)
{
    return Contains(upper, "SV") || Contains(upper, "VELOCITY");
}

bool NamesDepth(const String& upper)
{
    return Contains(upper, "PRESSURE") || Contains(upper, "DEPTH");
}

// Fields from left to right; an empty field between two delimiters counts, a trailing delimiter adds none.
std::vector<String> Fields(const String& line, char delimiter)
{
    std::vector<String> fields;
    size_t start = 0;
    // The loop ends once start reaches the end, so "a,b," gives {"a","b"}, "a,,b" gives
    // {"a","","b"} and an empty line gives no fields.
    while (start < line.size()) {
        const size_t end = line.find(delimiter, start);
        if (end == String::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

String Repeat(const String& piece, int times)
{
    // A count of zero or less gives empty text, as when the two columns are adjacent and high −
    // low − 1 is 0.
    String text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TSoundVelocityFormat DetectSoundVelocityFormat(const TStrings& lines)
{
    TSoundVelocityFormat format;
    String header;
    for (int i = 0; i < lines.Count(); ++i) {
        const String upper = UpperCase(lines[i]);
        if (NamesSoundVelocity(upper) && NamesDepth(upper)) {
            format.HeaderLine = i;
            header = lines[i];
            // Only the first qualifying line is taken; later lines are never tested as headers.
            break;
        }
    }
    if (format.HeaderLine < 0)
        return format;
    // The order sets priority: a header holding both commas and tabs is split at commas.
    for (const char delimiter : {',', '\t', ';'}) {
        if (header.find(delimiter) != String::npos) {
            format.Delimiter = delimiter;
            break;
        }
    }
    const std::vector<String> fields = Fields(header, format.Delimiter);
    for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
        const String field = UpperCase(Trim(fields[k]));
        // There is no break, so a later field overwrites an earlier match, and one field naming
        // both can set both columns to the same index.
        if (NamesSoundVelocity(field))
            format.SvColumn = k;
        if (NamesDepth(field))
            format.DepthColumn = k;
    }
    if (!format.Found())
        return format;
    const String d(1, format.Delimiter);
    // Each skip reads one field up to the delimiter without assigning it, then consumes the
    // delimiter.
    const String skip = "%*[^" + d + "]" + d;
    const int low = std::min(format.SvColumn, format.DepthColumn);
    const int high = std::max(format.SvColumn, format.DepthColumn);
    // For SvColumn 3 and DepthColumn 1 with ',': low 1, high 3, giving "%*[^,],%lf,%*[^,],%lf".
    // The depth is read first, so SvFirst is false.
    format.ScanFormat = Repeat(skip, low) + "%lf" + d + Repeat(skip, high - low - 1) + "%lf";
    format.SvFirst = format.SvColumn < format.DepthColumn;
    return format;
}

bool ReadsSamples(const TSoundVelocityFormat& format, const TStrings& lines)
{
    if (!format.Found() || format.SvColumn == format.DepthColumn || !ValidScanFormat(format.ScanFormat, 2))
        return false;
    // Only lines after the header are tried, and the first line that yields two numbers ends the
    // search.
    for (int i = format.HeaderLine + 1; i < lines.Count(); ++i) {
        double values[2] = {};
        if (ScanDoubles(lines[i], format.ScanFormat, values, 2) == 2)
            return true;
    }
    return false;
}

String SoundVelocityFormatSummary(const TSoundVelocityFormat& format, bool turkish)
{
    // A tab is shown by name because the character itself would be invisible in the report.
    const String delimiter = format.Delimiter == '\t' ? String("TAB") : String(1, format.Delimiter);
    const auto item = [](const char* english, const char* turkishText, bool useTurkish, const String& value) {
        return String(useTurkish ? turkishText : english) + value;
    };
    return String(turkish ? "Otomatik algilanan format:\n" : "Auto-detected format:\n") +
           item("- Header at line: ", "- Baslik satiri: ", turkish, IntToStr(format.HeaderLine + 1)) + "\n" +
           item("- Delimiter: ", "- Ayirici: ", turkish, delimiter) + "\n" +
           item("- SV column: ", "- SV sutunu: ", turkish, IntToStr(format.SvColumn + 1)) + "\n" +
           item("- Pressure column: ", "- Basinc sutunu: ", turkish, IntToStr(format.DepthColumn + 1)) + "\n" +
           item("- Search string: ", "- Arama dizesi: ", turkish, format.ScanFormat);
}
