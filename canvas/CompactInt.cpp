#include "canvas/CompactInt.h"

#include <mutex>
#include <unordered_map>

namespace {

struct TLargeInts {
    std::mutex Lock;
    std::unordered_map<const TCompactInt*, int> Values;
};

TLargeInts& Table()
{
    // Made on first use and never destroyed: shapes may end in destructors that run at exit.
    static auto* table = new TLargeInts;
    return *table;
}

} // namespace

void TCompactInt::Keep(int value)
{
    TLargeInts& table = Table();
    const std::lock_guard guard(table.Lock);
    table.Values[this] = value;
    FSmall = OutOfLine;
}

int TCompactInt::Recall() const
{
    TLargeInts& table = Table();
    const std::lock_guard guard(table.Lock);
    return table.Values.at(this);
}

void TCompactInt::Forget() noexcept
{
    TLargeInts& table = Table();
    const std::lock_guard guard(table.Lock);
    table.Values.erase(this);
}
