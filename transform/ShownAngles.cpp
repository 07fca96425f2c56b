#include "transform/ShownAngles.h"

#include <map>
#include <utility>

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

String Point(const TComponent* holder, int col, int row, const String& shown)
{
    if (const TShownAngles* angles = Find(holder)) {
        const auto entry = angles->Entries.find({col, row});
        if (entry != angles->Entries.end() && entry->second.Shown == shown)
            return entry->second.Point;
    }
    return shown;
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
    angles->Entries[{col, row}] = {text, point};
    return text;
}

String PointText(TStringGrid* grid, int col, int row)
{
    return Point(grid, col, row, grid->Cells[col][row]);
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
