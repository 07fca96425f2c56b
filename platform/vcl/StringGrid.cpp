#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/TextQt.h"

namespace {

// The first fixed row and column are the view's headers, so they stay in view; further fixed rows and
// columns scroll with the cells.
int HeaderRows(const TStringGrid& grid)
{
    return std::clamp(grid.FixedRows.Get(), 0, 1);
}

int HeaderCols(const TStringGrid& grid)
{
    return std::clamp(grid.FixedCols.Get(), 0, 1);
}

// The class library's grid has no type-ahead search: a key typed where it starts no editing does nothing,
// rather than jump to a row that starts with it.
class TGridView : public QTableView {
public:
    void keyboardSearch(const QString&) override {}
};

// The cells below and right of the headers, read straight from the grid's texts.
class TGridModel : public QAbstractTableModel {
public:
    explicit TGridModel(TStringGrid* grid) : FGrid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, FGrid->RowCount - HeaderRows(*FGrid));
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, FGrid->ColCount - HeaderCols(*FGrid));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return ToQString(Text(index.column() + HeaderCols(*FGrid), index.row() + HeaderRows(*FGrid)));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return ToQString(Text(section + HeaderCols(*FGrid), 0));
        return ToQString(Text(0, section + HeaderRows(*FGrid)));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (FGrid->Options->Contains(goEditing))
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        const int c = index.column() + HeaderCols(*FGrid);
        const int r = index.row() + HeaderRows(*FGrid);
        const String text = ToString(value.toString());
        FGrid->Texts().Set(c, r, text);
        emit dataChanged(index, index);
        RaiseEvent(FGrid->OnSetEditText, FGrid, c, r, text);
        return true;
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void Refresh()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    }

private:
    String Text(int c, int r) const { return static_cast<const TStringGrid*>(FGrid)->Texts().Get(c, r); }

    TStringGrid* FGrid;
};

} // namespace

struct TStringGridQt {
    QTableView* View = nullptr;
    TGridModel* Model = nullptr;
    bool RefreshPending = false;
    // Set while the facade moves the view itself, so the view's signals are not taken for the user's.
    bool Syncing = false;
};

// ---- Cells, sizes and lines ----------------------------------------------------------------------

TGridCell TStringGridCells::Column::operator[](int row) const
{
    return FGrid->Texts().Cell(FCol, row);
}

int TGridSizes::Get(int index) const
{
    auto it = FSizes.find(index);
    if (it != FSizes.end())
        return it->second;
    return FColumns ? FGrid->DefaultColWidth : FGrid->DefaultRowHeight;
}

void TGridSizes::Set(int index, int size)
{
    if (index < 0)
        throw EInvalidGridOperation("Grid index out of range");
    FSizes[index] = size;
    FGrid->SizesChanged();
}

TGridCell TStringGridLine::Cell(int index) const
{
    if (index < 0 || index >= GetCount())
        IndexError(index);
    return FIsRow ? FGrid->Texts().Cell(index, FIndex) : FGrid->Texts().Cell(FIndex, index);
}

int TStringGridLine::GetCount() const
{
    return FIsRow ? FGrid->ColCount : FGrid->RowCount;
}

String TStringGridLine::Get(int index) const
{
    return Cell(index);
}

void TStringGridLine::Put(int index, const String& s)
{
    Cell(index) = s;
}

int TStringGridLine::Add(const String& s)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Cell(i).empty()) {
            Cell(i) = s;
            return i;
        }
    }
    return -1;
}

void TStringGridLine::Insert(int, const String&)
{
    throw EInvalidGridOperation("Grid lines cannot be inserted");
}

void TStringGridLine::Delete(int)
{
    throw EInvalidGridOperation("Grid lines cannot be deleted");
}

void TStringGridLine::Clear()
{
    for (int i = 0; i < GetCount(); ++i)
        Cell(i) = "";
}

TStrings* TStringGridLines::operator[](int index) const
{
    if (index < 0)
        throw EInvalidGridOperation("Grid index out of range");
    auto& line = FLines[index];
    if (!line)
        line = std::make_unique<TStringGridLine>(FGrid, FIsRow, index);
    return line.get();
}

// ---- The grid ------------------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner), FGridQt(std::make_unique<TStringGridQt>())
{
    Width = 320;
    Height = 120;
    Color = clWindow;
    FCells.SetColCount(ColCount);
    FCells.SetRowCount(RowCount);
}

TStringGrid::~TStringGrid()
{
    // The view outlives the grid's texts for a moment: it must not read them any more.
    if (FGridQt->View) {
        FGridQt->Syncing = true;
        FGridQt->View->setModel(nullptr);
        delete FGridQt->Model;
    }
}

TGridCells& TStringGrid::Texts()
{
    if (FGridQt->View && !FGridQt->RefreshPending) {
        FGridQt->RefreshPending = true;
        QTimer::singleShot(0, WidgetContext(this), [this] {
            FGridQt->RefreshPending = false;
            FGridQt->Model->Refresh();
        });
    }
    return FCells;
}

void TStringGrid::CreateWidget()
{
    auto* view = new TGridView;
    SetWidget(this, view);
    AddEventSource(this, view->viewport());
    FGridQt->View = view;
    FGridQt->Model = new TGridModel(this);
    view->setModel(FGridQt->Model);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    QObject* context = WidgetContext(this);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         if (FGridQt->Syncing || !current.isValid())
                             return;
                         if (!MoveTo(current.column() + HeaderCols(*this), current.row() + HeaderRows(*this), true)) {
                             FGridQt->Syncing = true;
                             FGridQt->View->selectionModel()->setCurrentIndex(previous,
                                                                          QItemSelectionModel::ClearAndSelect);
                             FGridQt->Syncing = false;
                         }
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, context, [this] {
        if (FGridQt->Syncing)
            return;
        const QModelIndexList selected = FGridQt->View->selectionModel()->selectedIndexes();
        if (selected.isEmpty())
            return;
        TGridRect r{ColCount, RowCount, -1, -1};
        for (const QModelIndex& index : selected) {
            r.Left = std::min(r.Left, index.column() + HeaderCols(*this));
            r.Right = std::max(r.Right, index.column() + HeaderCols(*this));
            r.Top = std::min(r.Top, index.row() + HeaderRows(*this));
            r.Bottom = std::max(r.Bottom, index.row() + HeaderRows(*this));
        }
        FSelection = r;
    });
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionMoved, context,
                     [this](int, int oldVisual, int newVisual) {
                         if (FGridQt->Syncing)
                             return;
                         // The data moves, not the view's section.
                         FGridQt->Syncing = true;
                         FGridQt->View->horizontalHeader()->moveSection(newVisual, oldVisual);
                         FGridQt->Syncing = false;
                         RunGuarded(this, [&] {
                             MoveColumn(oldVisual + HeaderCols(*this), newVisual + HeaderCols(*this));
                         });
                     });
    auto sectionResized = [this](bool columns) {
        return [this, columns](int section, int, int size) {
            if (FGridQt->Syncing)
                return;
            TGridSizes& sizes = columns ? ColWidths : RowHeights;
            sizes.FSizes[section + (columns ? HeaderCols(*this) : HeaderRows(*this))] = size;
        };
    };
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, context, sectionResized(true));
    QObject::connect(view->verticalHeader(), &QHeaderView::sectionResized, context, sectionResized(false));
    SizeChanged();
    OptionsChanged();
}

void TStringGrid::SizeChanged()
{
    if (ColCount < 0)
        ColCount.Store(0);
    if (RowCount < 0)
        RowCount.Store(0);
    // As in the class library, a grid keeps a row and a column that are not fixed: shrinking to the fixed
    // rows (a file without points leaves only the title row) makes the title row an ordinary row.
    if (FixedRows >= RowCount)
        FixedRows.Store(std::max(0, RowCount - 1));
    if (FixedCols >= ColCount)
        FixedCols.Store(std::max(0, ColCount - 1));
    FCells.SetColCount(ColCount);
    FCells.SetRowCount(RowCount);
    FCol = std::max(FixedCols.Get(), std::min(FCol, ColCount - 1));
    FRow = std::max(FixedRows.Get(), std::min(FRow, RowCount - 1));
    if (!FGridQt->View)
        return;
    FGridQt->Syncing = true;
    FGridQt->Model->Reset();
    FGridQt->View->horizontalHeader()->setVisible(HeaderRows(*this) > 0);
    FGridQt->View->verticalHeader()->setVisible(HeaderCols(*this) > 0);
    FGridQt->Syncing = false;
    SizesChanged();
    MoveTo(FCol, FRow, false);
}

void TStringGrid::SizesChanged()
{
    if (!FGridQt->View)
        return;
    FGridQt->Syncing = true;
    QHeaderView* columns = FGridQt->View->horizontalHeader();
    QHeaderView* rows = FGridQt->View->verticalHeader();
    columns->setDefaultSectionSize(DefaultColWidth);
    rows->setDefaultSectionSize(DefaultRowHeight);
    rows->setMinimumSectionSize(std::min(DefaultRowHeight.Get(), rows->minimumSectionSize()));
    for (int c = HeaderCols(*this); c < ColCount; ++c)
        columns->resizeSection(c - HeaderCols(*this), ColWidths[c]);
    for (const auto& [r, height] : RowHeights.FSizes)
        if (r >= HeaderRows(*this) && r < RowCount)
            rows->resizeSection(r - HeaderRows(*this), height);
    if (HeaderCols(*this))
        rows->setFixedWidth(ColWidths[0]);
    if (HeaderRows(*this))
        columns->setFixedHeight(RowHeights[0]);
    FGridQt->Syncing = false;
}

void TStringGrid::OptionsChanged()
{
    if (!FGridQt->View)
        return;
    QTableView* view = FGridQt->View;
    const TGridOptions options = Options;
    view->setEditTriggers(options.Contains(goEditing)
                              ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(options.Contains(goRowSelect) ? QAbstractItemView::SelectRows
                                                             : QAbstractItemView::SelectItems);
    // Tab moves from cell to cell only with goTabs; otherwise it leaves the grid, as in the class library.
    view->setTabKeyNavigation(options.Contains(goTabs));
    view->setSelectionMode(options.Contains(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                           : QAbstractItemView::SingleSelection);
    view->setShowGrid(options.Contains(goVertLine) || options.Contains(goHorzLine));
    view->horizontalHeader()->setSectionsMovable(options.Contains(goColMoving));
    view->horizontalHeader()->setSectionResizeMode(options.Contains(goColSizing) ? QHeaderView::Interactive
                                                                                 : QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(options.Contains(goRowSizing) ? QHeaderView::Interactive
                                                                               : QHeaderView::Fixed);
}

bool TStringGrid::MoveTo(int c, int r, bool byUser)
{
    if (c < FixedCols || c >= ColCount || r < FixedRows || r >= RowCount) {
        if (byUser)
            return false;
        throw EInvalidGridOperation("Grid index out of range");
    }
    if (c != FCol || r != FRow) {
        bool canSelect = true;
        RaiseEvent(OnSelectCell, this, c, r, canSelect);
        if (!canSelect)
            return false;
        FCol = c;
        FRow = r;
    }
    FSelection = Options->Contains(goRowSelect) ? TGridRect{FixedCols, r, ColCount - 1, r} : TGridRect{c, r, c, r};
    if (FGridQt->View && !byUser)
        SetSelection(FSelection);
    return true;
}

TGridRect TStringGrid::GetSelection() const
{
    return FSelection;
}

void TStringGrid::SetSelection(const TGridRect& r)
{
    FSelection = r;
    FCol = r.Left;
    FRow = r.Top;
    if (!FGridQt->View)
        return;
    const int hc = HeaderCols(*this);
    const int hr = HeaderRows(*this);
    QAbstractItemModel* model = FGridQt->Model;
    FGridQt->Syncing = true;
    QItemSelectionModel* selection = FGridQt->View->selectionModel();
    selection->setCurrentIndex(model->index(r.Top - hr, r.Left - hc), QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(model->index(r.Top - hr, r.Left - hc), model->index(r.Bottom - hr, r.Right - hc)),
                      QItemSelectionModel::ClearAndSelect);
    FGridQt->Syncing = false;
}

void TStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    FCells.MoveColumn(FromIndex, ToIndex);
    // The widths travel with their columns.
    std::map<int, int> widths;
    for (int c = 0; c < ColCount; ++c) {
        const int source = c == ToIndex ? FromIndex
                           : FromIndex < ToIndex && c >= FromIndex && c < ToIndex ? c + 1
                           : FromIndex > ToIndex && c > ToIndex && c <= FromIndex ? c - 1
                                                                                  : c;
        if (auto it = ColWidths.FSizes.find(source); it != ColWidths.FSizes.end())
            widths[c] = it->second;
    }
    ColWidths.FSizes = std::move(widths);
    if (FGridQt->View) {
        FGridQt->Model->Refresh();
        SizesChanged();
    }
    RaiseEvent(OnColumnMoved, this, FromIndex, ToIndex);
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = ARow = -1;
    if (!FGridQt->View)
        return;
    const QRect viewport = FGridQt->View->viewport()->geometry();
    if (X < viewport.left())
        ACol = HeaderCols(*this) ? 0 : -1;
    else if (const int s = FGridQt->View->horizontalHeader()->logicalIndexAt(X - viewport.left()); s >= 0)
        ACol = s + HeaderCols(*this);
    if (Y < viewport.top())
        ARow = HeaderRows(*this) ? 0 : -1;
    else if (const int s = FGridQt->View->verticalHeader()->logicalIndexAt(Y - viewport.top()); s >= 0)
        ARow = s + HeaderRows(*this);
    if (ACol < 0 || ARow < 0)
        ACol = ARow = -1;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    if (!FGridQt->View)
        return {};
    const QRect viewport = FGridQt->View->viewport()->geometry();
    auto span = [](QHeaderView* header, int section, int headerIndex, int start, int headerSize) {
        if (section < headerIndex)
            return std::pair(0, headerSize);
        const int position = header->sectionViewportPosition(section - headerIndex);
        return std::pair(start + position, start + position + header->sectionSize(section - headerIndex));
    };
    const auto [left, right] =
        span(FGridQt->View->horizontalHeader(), ACol, HeaderCols(*this), viewport.left(), viewport.left());
    const auto [top, bottom] = span(FGridQt->View->verticalHeader(), ARow, HeaderRows(*this), viewport.top(), viewport.top());
    return {left, top, right, bottom};
}
