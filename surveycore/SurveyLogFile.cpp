#include "surveycore/SurveyLogFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

#include "daylogs/WaitingEntries.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The system's text for the error, for a failure that set none the cause it had.
String Reason(int error, const char* fallback)
{
    return error != 0 ? SysErrorMessage(error) : String(fallback);
}

TAppendResult AppendWithHeader(const String& path, const String& header, const String& row)
{
    TAppendResult result;
    errno = 0;
    TAppendFile file(path);
    if (!file.IsOpen()) {
        result.Reason = Reason(errno, "the file does not open");
        return result;
    }
    result.Opened = true;
    const long long size = file.Size();
    if (size < 0) {
        result.Reason = Reason(errno, "the file's size cannot be read");
        return result;
    }
    // One write: a header is never left without the row that made it, nor a row without its header.
    errno = 0;
    result.Written = file.Append(size == 0 ? header + row : row);
    if (!result.Written)
        result.Reason = AppendFailureReason(errno, path, "the write was cut short");
    return result;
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

TAppendResult AppendSurveyRow(const String& path, const String& header, const String& row)
{
    // A day folder removed or never made during the run: made again before the row.
    const String folder = ExtractFileDir(path);
    if (!folder.empty() && !DirectoryExists(folder)) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(folder), error);
        if (!DirectoryExists(folder)) {
            TAppendResult result;
            result.Reason = "its folder cannot be made: " + (error ? SysErrorMessage(error.value()) : String("File exists"));
            return result;
        }
    }
    return AppendWithHeader(path, header, row);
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
