#include "survey/SurveyLogFile.h"

#include <string>

#include "platform/vcl/AppendFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

bool AppendWithHeader(const String& path, const String& header, const String& row)
{
    TAppendFile file(path);
    if (!file.IsOpen())
        return false;
    const long long size = file.Size();
    if (size < 0)
        return false;
    // One write: a header is never left without the row that made it, nor a row without its header.
    return file.Append(size == 0 ? header + row : row);
}

TFormatSettings LogNumbers()
{
    TFormatSettings settings;
    settings.DecimalSeparator = '.';
    settings.ThousandSeparator = '\0';
    return settings;
}

const TFormatSettings Numbers = LogNumbers();

} // namespace

String AppendSurveyRow(const String& path, const String& header, const String& row, int fallbacks)
{
    if (AppendWithHeader(path, header, row))
        return path;
    // A day folder removed or never made during the run: make it and try the same name again.
    const String folder = ExtractFileDir(path);
    if (!folder.empty() && !DirectoryExists(folder) && ForceDirectories(folder) && AppendWithHeader(path, header, row))
        return path;
    const String extension = ExtractFileExt(path);
    const String stem = path.substr(0, path.size() - extension.size());
    for (int i = 1; i <= fallbacks; ++i) {
        const String fallback = stem + "_" + std::to_string(i) + extension;
        if (AppendWithHeader(fallback, header, row))
            return fallback;
    }
    return {};
}

String LogDateTime(TDateTime when)
{
    return DateToStr(when) + " " + TimeToStr(when);
}

String LogFixed2(double value)
{
    return FloatToStrF(value, ffFixed, 18, 2, Numbers);
}

String LogGeneral(double value)
{
    return FloatToStr(value, Numbers);
}
