#include "platform/vcl/ShortCuts.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

struct KeyName {
    std::string_view Name;
    int Key; // Windows virtual key
};

constexpr std::array<KeyName, 15> kNamedKeys{{
    {"BkSp", 8}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27}, {"Space", 32}, {"PgUp", 33}, {"PgDn", 34},
    {"End", 35}, {"Home", 36}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Ins", 45},
    {"Del", 46},
}};
constexpr int kF1 = 112;
constexpr int kFunctionKeys = 12;

struct Modifier {
    std::string_view Name;
    TShortCut Flag;
};
constexpr std::array<Modifier, 3> kModifiers{{{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}};

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The virtual key of a key name, 0 when there is none.
int KeyOfName(std::string_view name)
{
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    for (const KeyName& k : kNamedKeys)
        if (SameText(name, k.Name))
            return k.Key;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= kFunctionKeys)
            return kF1 + n - 1;
    }
    return 0;
}

String NameOfKey(int key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return String(1, static_cast<char>(key));
    for (const KeyName& k : kNamedKeys)
        if (k.Key == key)
            return String(k.Name);
    if (key >= kF1 && key < kF1 + kFunctionKeys)
        return "F" + std::to_string(key - kF1 + 1);
    return {};
}

} // namespace

TShortCut TextToShortCut(const String& text)
{
    std::string_view rest = text;
    TShortCut flags = 0;
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& m : kModifiers) {
            if (rest.size() > m.Name.size() && SameText(rest.substr(0, m.Name.size()), m.Name)) {
                flags |= m.Flag;
                rest.remove_prefix(m.Name.size());
                found = true;
            }
        }
    }
    const int key = KeyOfName(rest);
    return key == 0 ? scNone : static_cast<TShortCut>(flags | key);
}

String ShortCutToText(TShortCut shortCut)
{
    String key = NameOfKey(shortCut & 0xFF);
    if (key.empty())
        return {};
    String text;
    for (const Modifier& m : kModifiers)
        if (shortCut & m.Flag)
            text += m.Name;
    return text + key;
}

String StripHotkey(const String& caption)
{
    String text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        text += caption[i];
    }
    return text;
}
