// libFuzzer entry for sound velocity files: the input is read as a raw profiler file (its columns detected,
// its samples extracted) and, as the memo lines a user may load or edit, as samples and as bins. Nothing may
// crash or trip a sanitizer, and what the steps give is always usable: samples within the accepted range,
// one bin line per metre, and a finished column of finite velocities within the column range.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/vcl/StringList.h"
#include "sounding/ScanFormat.h"
#include "surveycore/SoundVelocityFormat.h"
#include "surveycore/SoundVelocityProfile.h"

namespace {

constexpr int MaxDepth = 60;

// The number after the first comma of a step line.
bool SecondNumber(const String& line, double& value)
{
    double values[2] = {};
    if (ScanDoubles(line, "%lf,%lf", values, 2) != 2)
        return false;
    value = values[1];
    return true;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Column(const TStrings& bins)
{
    TStringList column;
    int bad = -1;
    const TColumnResult result = BuildColumn(bins, column, MaxDepth, bad);
    if (result == TColumnResult::OutOfRange)
        Check(bad >= 0 && bad <= MaxDepth);
    if (result != TColumnResult::Done)
        return;
    Check(column.Count() == MaxDepth + 1);
    for (int k = 0; k < column.Count(); ++k) {
        double v = 0;
        Check(ScanDoubles(column[k], "%lf", &v, 1) == 1 && std::isfinite(v) && v > MinColumnSoundVelocity - 0.01 &&
              v < MaxColumnSoundVelocity + 0.01);
    }
}

void BinsAndColumn(const TStrings& samples)
{
    TStringList bins;
    AverageIntoBins(samples, bins, MaxDepth);
    Check(bins.Count() == MaxDepth + 1);
    Column(bins);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TStringList lines;
    lines.SetText(String(reinterpret_cast<const char*>(data), size));

    const TSoundVelocityFormat format = DetectSoundVelocityFormat(lines);
    if (format.Found() && ReadsSamples(format, lines)) {
        TStringList samples;
        Check(ExtractSamples(lines, samples, format.ScanFormat, format.SvFirst, [](double, int) { return true; }));
        for (int i = 0; i < samples.Count(); ++i) {
            double sv = 0;
            Check(SecondNumber(samples[i], sv) && sv >= MinRawSoundVelocity - 0.001 &&
                  sv <= MaxRawSoundVelocity + 0.001);
        }
        BinsAndColumn(samples);
    }
    BinsAndColumn(lines);
    Column(lines);
    return 0;
}
