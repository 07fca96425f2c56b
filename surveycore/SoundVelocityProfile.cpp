#include "surveycore/SoundVelocityProfile.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "sounding/ScanFormat.h"

namespace {

// The memo lines always use '.', whatever the program's settings say.
const TFormatSettings PointSettings{};

String Fixed(long double value, int decimals)
{
    return FloatToStrF(value, ffFixed, 18, decimals, PointSettings);
}

// The stage lines are our own, fixed texts: read with the C library's "%d,%lf" forms, always with '.' as the
// decimal point as they are written, whatever LC_NUMERIC says.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename... Targets>
int Scan(const String& line, const char* format, Targets*... targets)
{
    const TCLocaleScope pointDecimals;
    return std::sscanf(line.c_str(), format, targets...);
}
#pragma GCC diagnostic pop

bool FitsInt(long value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

String BinLine(int k, long double mean, int count)
{
    return IntToStr(k) + "," + Fixed(mean, 2) + "," + IntToStr(count);
}

int ReadBinLine(const String& line, int& depth, double& soundVelocity, int& hits)
{
    long d = 0, n = 0;
    double v = 0;
    const int read = Scan(line, "%ld,%lf,%ld", &d, &v, &n);
    if (read < 1 || !FitsInt(d))
        return 0;
    depth = static_cast<int>(d);
    if (read < 2 || !std::isfinite(v))
        return 1;
    soundVelocity = v;
    if (read < 3 || !FitsInt(n))
        return 2;
    hits = static_cast<int>(n);
    return 3;
}

String SampleLine(double depth, double soundVelocity)
{
    return Fixed(depth, 0) + "," + Fixed(soundVelocity, 3);
}

bool ExtractSamples(const TStrings& raw, TStrings& samples, const String& format, bool svFirst,
                    const TOutOfRangeQuery& onOutOfRange)
{
    // Gathered apart and handed over in one change: a memo told of every line shows its whole text anew each
    // time.
    TStringList extracted;
    const auto handOver = [&] { samples.AddStrings(extracted); };
    for (int i = 0; i < raw.Count(); ++i) {
        double values[2] = {};
        if (ScanDoubles(raw[i], format, values, 2) != 2)
            continue;
        const double sv = svFirst ? values[0] : values[1];
        const double depth = svFirst ? values[1] : values[0];
        if (sv < MinRawSoundVelocity || sv > MaxRawSoundVelocity) {
            if (!onOutOfRange(sv, i + 1)) {
                handOver();
                return false;
            }
            continue;
        }
        extracted.Add(SampleLine(depth, sv));
    }
    handOver();
    return true;
}

namespace {

void FillBins(const TStrings& samples, TStringList& bins, int maxDepth)
{
    for (int k = 0; k <= maxDepth; ++k)
        bins.Add("");
    bool anySample = false;
    long deepest = 0;
    for (int i = 0; i < samples.Count(); ++i) {
        const String sample = samples[i];
        // Read wide and checked before it indexes a bin: "%d" would wrap 4294967301 round to 5.
        long depth = 0;
        double v = 0;
        if (Scan(sample, "%ld,%lf", &depth, &v) != 2)
            continue;
        if (!anySample || depth > deepest)
            deepest = depth;
        anySample = true;
        if (depth < 0 || depth > maxDepth)
            continue;
        const int d = static_cast<int>(depth);
        int d2 = 0;
        double mean = 0;
        int n = 0;
        if (Scan(bins[d], "%d,%lf,%d", &d2, &mean, &n) == 3 && d2 == d)
            bins.Put(d, BinLine(d, (static_cast<long double>(n) * mean + v) / (n + 1), n + 1));
        else
            bins.Put(d, sample + ",1");
    }
    // No sample at 0 m or deeper: nothing to fill with, so the column step reports the blank surface.
    if (!anySample || deepest < 0 || deepest > maxDepth)
        return;
    double deepestMean = 0;
    if (Scan(bins[static_cast<int>(deepest)], "%*d,%lf", &deepestMean) != 1)
        return;
    for (int k = static_cast<int>(deepest) + 1; k <= maxDepth; ++k)
        bins.Put(k, BinLine(k, deepestMean, 0));
}

TColumnResult FillColumn(const TStrings& bins, TStringList& column, int maxDepth, int& badLine)
{
    column.Clear();
    for (int k = 0; k <= maxDepth; ++k)
        column.Add("");
    long double mean = 0;
    int d = 0;
    double v = 0;
    for (int k = 0; k <= maxDepth; ++k) {
        int readDepth = 0;
        double readVelocity = 0;
        const bool readable = k < bins.Count() && Scan(bins[k], "%d,%lf", &readDepth, &readVelocity) == 2;
        if (readable) {
            d = readDepth;
            v = readVelocity;
        } else if (k == 0) {
            return TColumnResult::BlankSurface;
        }
        // In extended precision throughout, so that no depth read from a line can overflow an int.
        mean = (static_cast<long double>(d) * mean + v) / (static_cast<long double>(d) + 1);
        const auto inRange = [](long double x) {
            return x > MinColumnSoundVelocity && x < MaxColumnSoundVelocity;
        };
        if (!inRange(mean) || !inRange(v)) {
            badLine = k;
            column.Clear();
            return TColumnResult::OutOfRange;
        }
        column.Put(k, Fixed(mean, 2));
    }
    return TColumnResult::Done;
}

} // namespace

void AverageIntoBins(const TStrings& samples, TStrings& target, int maxDepth)
{
    // Built apart and handed over in one change, as the samples are.
    TStringList bins;
    FillBins(samples, bins, maxDepth);
    target.Assign(bins);
}

TColumnResult BuildColumn(const TStrings& bins, TStrings& target, int maxDepth, int& badLine)
{
    TStringList column;
    const TColumnResult result = FillColumn(bins, column, maxDepth, badLine);
    target.Assign(column);
    return result;
}
