// Pens, brushes and fonts.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/vcl/Graphics.h"

namespace {

// MulDiv of the Windows API: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

constexpr int kScreenDpi = 96;

// Em height over cell height (ascent + descent) of the substituted sans fonts.
constexpr double kEmPerCell = 0.87;

struct TFontSubstitute {
    const char* WindowsName;
    const char* Family;
};

// Metric-compatible families where they exist (Liberation), DejaVu Sans for the UI fonts.
constexpr std::array<TFontSubstitute, 17> kFontSubstitutes = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans"},
    {"Calibri", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Cambria", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Tahoma", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Microsoft Sans Serif", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
}};

bool SameName(const String& a, const char* b)
{
    const String other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

String SubstituteFontName(const String& name)
{
    for (const auto& s : kFontSubstitutes)
        if (SameName(name, s.WindowsName))
            return s.Family;
    return name;
}

void TPen::Assign(const TPen& source)
{
    Color = source.Color;
    Width = source.Width;
    Style = source.Style;
    Mode = source.Mode;
}

void TBrush::Assign(const TBrush& source)
{
    Color = source.Color;
    Style = source.Style;
}

int TFont::Height() const
{
    return -MulDiv(Size, kScreenDpi, 72);
}

void TFont::SetHeight(int height)
{
    Size = -MulDiv(height, 72, kScreenDpi);
}

int TFont::PixelSize() const
{
    const int size = Size;
    int pixels = 0;
    if (size > 0)
        pixels = MulDiv(size, kScreenDpi, 72);
    else if (size < 0)
        pixels = static_cast<int>(std::lround(MulDiv(-size, kScreenDpi, 72) * kEmPerCell));
    else
        pixels = MulDiv(8, kScreenDpi, 72);
    return std::max(pixels, 1);
}

void TFont::Assign(const TFont& source)
{
    Name = source.Name;
    Size = source.Size;
    Color = source.Color;
    Style = source.Style;
    Orientation = source.Orientation;
    Charset = source.Charset;
}
