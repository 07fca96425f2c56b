// Speed of the class library's number texts as the geodetic engine uses them: FloatToStr (general form, 15
// digits) and FloatToStrF (ffFixed, 20, 8) on coordinates, angles in radians and small parameters, and
// StrToFloat reading the texts back.
//
// Usage: bench_float_text [calls]   (default 2000000 per function). Prints the time of one call of each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/vcl/SysUtils.h"

namespace {

// Runs write(value) over the values until `calls` calls are done; returns nanoseconds per call. The text
// lengths are summed so that the calls cannot be left out.
template <typename Write>
double NanosecondsPerCall(const std::vector<long double>& values, long calls, Write write, std::size_t& sink)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i)
        sink += write(values[static_cast<std::size_t>(i) % values.size()]).size();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

} // namespace

int main(int argc, char** argv)
{
    const long calls = argc > 1 ? std::atol(argv[1]) : 2000000;
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<long double> northing(4000000, 4700000), radians(0.6, 0.75), small(-5e-6, 5e-6);
    std::vector<long double> values;
    for (int i = 0; i < 3000; ++i)
        values.insert(values.end(), {northing(random), radians(random), small(random)});

    std::size_t sink = 0;
    const double general = NanosecondsPerCall(values, calls, [](long double x) { return FloatToStr(x); }, sink);
    const double fixed =
        NanosecondsPerCall(values, calls, [](long double x) { return FloatToStrF(x, ffFixed, 20, 8); }, sink);
    std::vector<String> texts;
    for (long double x : values)
        texts.push_back(FloatToStr(x));
    const auto start = std::chrono::steady_clock::now();
    long double sum = 0;
    for (long i = 0; i < calls; ++i)
        sum += StrToFloat(texts[static_cast<std::size_t>(i) % texts.size()]);
    const double reading =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;

    std::printf("FloatToStr              %7.1f ns/call\n", general);
    std::printf("FloatToStrF ffFixed 20 8 %6.1f ns/call\n", fixed);
    std::printf("StrToFloat              %7.1f ns/call\n", reading);
    std::printf("(%zu characters, sum %.3Lf)\n", sink, sum);
    return 0;
}
