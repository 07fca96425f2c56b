#pragma once
// An int of a shape that nearly always holds a small number (a pen width, a marker size, an alignment), in
// one byte instead of four: a drawing holds millions of shapes. A number outside -127..127 is kept out of
// line under the field's own address, so every int is kept exactly; a copy copies it, the end of the field
// drops it.
#include <cstdint>
#include <ostream>

class TCompactInt {
public:
    TCompactInt(int value = 0) { Store(value); }
    TCompactInt(const TCompactInt& other) : TCompactInt(static_cast<int>(other)) {}
    TCompactInt& operator=(const TCompactInt& other) { return *this = static_cast<int>(other); }
    TCompactInt& operator=(int value)
    {
        if (FSmall == OutOfLine)
            Forget();
        Store(value);
        return *this;
    }
    ~TCompactInt()
    {
        if (FSmall == OutOfLine)
            Forget();
    }

    operator int() const { return FSmall == OutOfLine ? Recall() : FSmall; }
    friend std::ostream& operator<<(std::ostream& out, const TCompactInt& value)
    {
        return out << static_cast<int>(value);
    }

private:
    static constexpr std::int8_t OutOfLine = INT8_MIN;

    void Store(int value)
    {
        if (value > OutOfLine && value <= INT8_MAX)
            FSmall = static_cast<std::int8_t>(value);
        else
            Keep(value);
    }
    // The table of out-of-line numbers: Keep sets FSmall to OutOfLine.
    void Keep(int value);
    int Recall() const;
    void Forget() noexcept;

    std::int8_t FSmall;
};
