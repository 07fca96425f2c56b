/*
 * Keeps each int that a TCompactInt cannot hold in its byte in one shared table, keyed by the
 * field's address, with every access under the table's lock.
 */
#include "canvas/CompactInt.h"

#include "canvas/SideTable.h"

namespace {

using TLargeInts = TSideTable<TCompactInt, int>;

} // namespace

void TCompactInt::Keep(int value)
{
    TLargeInts& table = TLargeInts::Instance();
    const std::lock_guard guard(table.Lock);
    table.Values[this] = value;
    FSmall = OutOfLine;
}

int TCompactInt::Recall() const
{
    TLargeInts& table = TLargeInts::Instance();
    const std::lock_guard guard(table.Lock);
    // at throws when this address has no entry, so Recall is only called while FSmall is
    // OutOfLine.
    return table.Values.at(this);
}

void TCompactInt::Forget() noexcept
{
    TLargeInts& table = TLargeInts::Instance();
    const std::lock_guard guard(table.Lock);
    table.Values.erase(this);
}
