#pragma once
// A field of a shape that nearly always holds its default (the angle, height and font of a text), in one byte
// instead of eight: a drawing holds millions of shapes. Any other value is kept out of line under the field's
// own address, exactly as given (a double bit for bit, -0 and NaN too); a copy copies it, the end of the
// field drops it.
#include <bit>
#include <concepts>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "canvas/SideTable.h"

template <class T, class Default>
class TCompactValue {
public:
    TCompactValue() = default;
    TCompactValue(const T& value) { *this = value; }
    TCompactValue(const TCompactValue& other) : TCompactValue(other.Get()) {}
    TCompactValue& operator=(const TCompactValue& other) { return *this = other.Get(); }
    TCompactValue& operator=(const T& value)
    {
        if (!Default::Is(value))
            Keep(value);
        else if (FOutOfLine)
            Forget();
        return *this;
    }
    ~TCompactValue()
    {
        if (FOutOfLine)
            Forget();
    }

    T Get() const { return FOutOfLine ? Recall() : T(Default::Value()); }
    operator T() const { return Get(); }

    // The text of a string field, valid until the field changes.
    std::string_view View() const
        requires std::same_as<T, std::string>
    {
        return FOutOfLine ? std::string_view(Table().Values.at(this)) : std::string_view(Default::Value());
    }
    friend bool operator==(const TCompactValue& a, std::string_view b)
        requires std::same_as<T, std::string>
    {
        return a.View() == b;
    }
    friend std::ostream& operator<<(std::ostream& out, const TCompactValue& value) { return out << value.Get(); }

private:
    using TTable = TSideTable<TCompactValue, T>;
    static TTable& Table() { return TTable::Instance(); }

    void Keep(const T& value)
    {
        const std::lock_guard guard(Table().Lock);
        Table().Values[this] = value;
        FOutOfLine = true;
    }
    T Recall() const
    {
        const std::lock_guard guard(Table().Lock);
        return Table().Values.at(this);
    }
    void Forget() noexcept
    {
        const std::lock_guard guard(Table().Lock);
        Table().Values.erase(this);
        FOutOfLine = false;
    }

    bool FOutOfLine = false;
};

// The whole-number default of a double field, told apart bit for bit: -0 is not 0. (A whole number, as clang
// takes no double as a template argument yet.)
template <int Whole>
struct TExactDouble {
    static constexpr double Value() { return Whole; }
    static bool Is(double value)
    {
        return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(Value());
    }
};

template <int Default>
using TCompactDouble = TCompactValue<double, TExactDouble<Default>>;

// The font of a text, unless another is given.
struct TDefaultFontName {
    static constexpr std::string_view Value() { return "Arial"; }
    static bool Is(std::string_view name) { return name == Value(); }
};

using TCompactFontName = TCompactValue<std::string, TDefaultFontName>;
