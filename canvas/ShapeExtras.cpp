#include "canvas/ShapeExtras.h"

#include "canvas/SideTable.h"

namespace {

using TExtrasTable = TSideTable<TShapeExtrasLink, TShapeExtras>;

} // namespace

TShapeExtrasLink::TShapeExtrasLink(const TShapeExtrasLink& other)
{
    *this = other;
}

TShapeExtrasLink& TShapeExtrasLink::operator=(const TShapeExtrasLink& other)
{
    if (this == &other)
        return *this;
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    if (other.FLinked) {
        const TShapeExtras copy = table.Values.at(&other);
        table.Values[this] = copy;
    } else if (FLinked) {
        table.Values.erase(this);
    }
    FLinked = other.FLinked;
    return *this;
}

TShapeExtrasLink::~TShapeExtrasLink()
{
    if (!FLinked)
        return;
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    table.Values.erase(this);
}

const TShapeExtras& TShapeExtrasLink::Get() const
{
    static const TShapeExtras defaults;
    if (!FLinked)
        return defaults;
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    return table.Values.at(this);
}

TShapeExtras& TShapeExtrasLink::Edit()
{
    TExtrasTable& table = TExtrasTable::Instance();
    const std::lock_guard guard(table.Lock);
    FLinked = true;
    return table.Values[this];
}
