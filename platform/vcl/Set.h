#pragma once
// Small sets of enumeration values, as the class library's Set: `TShiftState() << ssShift`,
// `Shift.Contains(ssCtrl)`, `mbYes | mbNo`. Values must lie in 0..31.
#include <cstdint>

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(E value) : FBits(Bit(value)) {}

    constexpr bool Contains(E value) const { return (FBits & Bit(value)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint32_t Bits() const { return FBits; }

    friend constexpr TSet operator<<(TSet set, E value) { set.FBits |= Bit(value); return set; }
    friend constexpr TSet operator>>(TSet set, E value) { set.FBits &= ~Bit(value); return set; }
    friend constexpr TSet operator|(TSet a, TSet b) { a.FBits |= b.FBits; return a; }
    friend constexpr TSet operator&(TSet a, TSet b) { a.FBits &= b.FBits; return a; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr uint32_t Bit(E value) { return uint32_t{1} << static_cast<unsigned>(value); }
    uint32_t FBits = 0;
};
