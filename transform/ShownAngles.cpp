#include "transform/ShownAngles.h"

#include <algorithm>
#include <map>
#include <utility>

#include "geodesy/NumberText.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The toggled cells of one grid or edit: the text each shows and the point it stands for.
class TShownAngles : public TComponent {
public:
    using TComponent::TComponent;

    struct TEntry {
        String Shown;
        String Point;
        AngleAxis Axis = AngleAxis::Either;
    };
    std::map<std::pair<int, int>, TEntry> Entries;
};

TShownAngles* Find(const TComponent* holder)
{
    for (int i = 0; i < holder->ComponentCount(); ++i)
        if (auto* shown = dynamic_cast<TShownAngles*>(holder->Components(i)))
            return shown;
    return nullptr;
}

// The entry of a cell that still shows what its toggle wrote; nullptr for any other cell.
const TShownAngles::TEntry* Toggled(const TComponent* holder, int col, int row, const String& shown)
{
    if (const TShownAngles* angles = Find(holder)) {
        const auto entry = angles->Entries.find({col, row});
        if (entry != angles->Entries.end() && entry->second.Shown == shown)
            return &entry->second;
    }
    return nullptr;
}

String Point(const TComponent* holder, int col, int row, const String& shown)
{
    const TShownAngles::TEntry* entry = Toggled(holder, col, row, shown);
    return entry ? entry->Point : shown;
}

AngleForm FormOf(int fields)
{
    return fields == 3 ? AngleForm::DegreesMinutesSeconds : fields == 2 ? AngleForm::DegreesMinutes
                                                                        : AngleForm::Degrees;
}

} // namespace

String ToggledAngleText(TComponent* holder, int col, int row, const String& shown, AngleAxis axis, AngleForm form,
                        int degreeDecimals)
{
    const String point = Point(holder, col, row, shown);
    const AngleReading angle = ReadAngleText(point, axis);
    TShownAngles* angles = Find(holder);
    if (angles)
        angles->Entries.erase({col, row});
    if (!angle.Read())
        return shown;
    if (FormOf(angle.Fields) == form)
        return point;
    const String text = AngleTextInForm(point, axis, form, degreeDecimals);
    if (!angles)
        angles = new TShownAngles(holder);
    angles->Entries[{col, row}] = {text, point, axis};
    return text;
}

String PointText(TStringGrid* grid, int col, int row)
{
    return Point(grid, col, row, grid->Cells[col][row]);
}

String SavedCellText(TStringGrid* grid, int col, int row)
{
    const String& shown = static_cast<const TStringGrid*>(grid)->Texts().Get(col, row);
    const TShownAngles::TEntry* entry = Toggled(grid, col, row, shown);
    if (!entry)
        return shown;
    // The decimals the cell shows, or more where those leave the text further than 0.2 mm from its point on
    // the ground: 1e-9 degree, 1e-7 minute, 1e-5 second.
    const std::size_t blank = shown.find_last_of(" \t");
    const std::size_t point = shown.find('.', blank == String::npos ? 0 : blank);
    const int shownDecimals = point == String::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    const AngleReading angle = ReadAngleText(entry->Point, entry->Axis);
    switch (FormOf(AngleFieldCount(shown))) {
    case AngleForm::Degrees:
        return FixedText(angle.Degrees, std::max(9, shownDecimals));
    case AngleForm::DegreesMinutes:
        return FormatDms(angle.Degrees, "DM", std::max(7, shownDecimals));
    case AngleForm::DegreesMinutesSeconds:
        return FormatDms(angle.Degrees, "DMS", std::max(5, shownDecimals));
    }
    return shown;
}

String PointText(TEdit* edit)
{
    return Point(edit, 0, 0, edit->Text);
}

void MoveShownAngles(TStringGrid* grid, int from, int to)
{
    TShownAngles* angles = Find(grid);
    if (!angles)
        return;
    std::map<std::pair<int, int>, TShownAngles::TEntry> moved;
    for (auto& [cell, entry] : angles->Entries) {
        int col = cell.first;
        if (col == from)
            col = to;
        else if (from < to && col > from && col <= to)
            --col;
        else if (from > to && col >= to && col < from)
            ++col;
        moved.emplace(std::pair{col, cell.second}, std::move(entry));
    }
    angles->Entries = std::move(moved);
}

void ForgetShownAngles(TComponent* holder)
{
    if (TShownAngles* angles = Find(holder))
        angles->Entries.clear();
}
