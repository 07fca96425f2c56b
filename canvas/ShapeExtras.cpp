#include "canvas/ShapeExtras.h"

#include <mutex>
#include <unordered_map>

namespace {

struct TExtrasTable {
    std::mutex Lock;
    std::unordered_map<const TShapeExtrasLink*, TShapeExtras> Extras;
};

TExtrasTable& Table()
{
    // Made on first use and never destroyed: shapes may end in destructors that run at exit.
    static auto* table = new TExtrasTable;
    return *table;
}

} // namespace

TShapeExtrasLink::TShapeExtrasLink(const TShapeExtrasLink& other)
{
    *this = other;
}

TShapeExtrasLink& TShapeExtrasLink::operator=(const TShapeExtrasLink& other)
{
    if (this == &other)
        return *this;
    TExtrasTable& table = Table();
    const std::lock_guard guard(table.Lock);
    if (other.FLinked) {
        const TShapeExtras copy = table.Extras.at(&other);
        table.Extras[this] = copy;
    } else if (FLinked) {
        table.Extras.erase(this);
    }
    FLinked = other.FLinked;
    return *this;
}

TShapeExtrasLink::~TShapeExtrasLink()
{
    if (!FLinked)
        return;
    TExtrasTable& table = Table();
    const std::lock_guard guard(table.Lock);
    table.Extras.erase(this);
}

const TShapeExtras& TShapeExtrasLink::Get() const
{
    static const TShapeExtras defaults;
    if (!FLinked)
        return defaults;
    TExtrasTable& table = Table();
    const std::lock_guard guard(table.Lock);
    return table.Extras.at(this);
}

TShapeExtras& TShapeExtrasLink::Edit()
{
    TExtrasTable& table = Table();
    const std::lock_guard guard(table.Lock);
    FLinked = true;
    return table.Extras[this];
}
