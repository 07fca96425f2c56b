// libFuzzer entry for the scanners of the sounding merge and the depth tab: the input's lines are stamped GGA
// and sounder lines (even lines the GGA log, odd lines the sounder log), depth records and profile lines.
// Nothing may crash or trip a sanitizer; the merge gives at most one record per sounder line, each carrying its
// raw lines, and every coordinate text has minutes below 60.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/vcl/StringList.h"
#include "sounding/ProfileVelocity.h"
#include "sounding/VelocityProfile.h"
#include "transformcore/DepthRecords.h"
#include "transformcore/LogLines.h"
#include "transformcore/SoundingMerge.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// "d m" or "-d m" with the minutes below 60.
void CheckCoordinate(const String& text)
{
    const size_t blank = text.find(' ');
    Check(blank != String::npos && blank > 0);
    Check(std::strtod(text.c_str() + blank + 1, nullptr) < 60);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String input(reinterpret_cast<const char*>(data), size);
    TStringList lines;
    lines.SetText(FilterLogLines(input, "", true));

    TStringList gga, sonar;
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines[i];
        (i % 2 == 0 ? gga : sonar).Add(line);

        long long ms = 0;
        size_t rest = 0;
        if (ScanStampTime(line, ms, &rest)) {
            Check(ms >= 0 && rest <= line.size());
            LoggedChecksumWrong(line, rest);
            TGgaFix fix;
            if (ScanGgaSentence(line, rest, fix)) {
                Check(std::isfinite(fix.Latitude) && std::isfinite(fix.Longitude));
            }
            for (const char* type : {"SMT", "DPT", "DBT"}) {
                double depth = 0;
                if (ScanSounderDepth(line, rest, type, depth)) {
                    double velocity = 0;
                    for (const TDepthRounding rounding : {TDepthRounding::HalfUp, TDepthRounding::HalfToEven})
                        ProfileVelocity(lines, depth, rounding, velocity);
                }
            }
        }
        TOdcRecord record;
        if (ScanOdcRecord(line, record)) {
            TStringList points;
            points.Add(DepthPointLine(record, 0.5L));
        }
    }

    TVelocityProfile velocities;
    const bool profiled = ReadVelocityProfile(lines, velocities).empty();
    for (const bool profile : {false, profiled}) {
        TMergeSettings settings;
        settings.SensorType = sonar.Count() % 2 ? "DBT" : "DPT";
        settings.Profile = profile ? &velocities : nullptr;
        settings.DegreeDecimals = static_cast<int>(size % 12);
        String output;
        const TMergeCounts counts = MergeSoundings(sonar, gga, settings, output);
        const int records = counts.Points;
        // Every sounder line is counted, and a line passed over is said with its reason.
        Check(counts.Lines == sonar.Count() && records >= 0 && records <= sonar.Count());
        Check((counts.FirstSkipped > 0) == (counts.Skipped() > 0) &&
              counts.FirstSkipReason.empty() == (counts.Skipped() == 0));
        TStringList merged;
        merged.SetText(output);
        Check(merged.Count() >= records);
        for (int r = 0; r < records && r < merged.Count(); ++r) {
            const String& record = merged[r];
            Check(record.find(",Raw_SBES_Begin->,") != String::npos && record.find(",<-Raw_GPS_End") != String::npos);
            const size_t second = record.find(' ', record.find(' ') + 1);
            CheckCoordinate(record.substr(0, second));
        }
    }
    return 0;
}
