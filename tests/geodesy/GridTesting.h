#pragma once
// An in-memory point grid for the fit and applier tests: a table of cell texts, row 0 the header.
#include <initializer_list>
#include <vector>

#include "geodesy/PointGrid.h"

class TTableGrid : public TPointGrid {
public:
    // Rows of cell texts after the header; missing cells read as empty texts.
    explicit TTableGrid(std::initializer_list<std::vector<String>> points = {}, int cols = 7)
        : cols_(cols), rows_{std::vector<String>(cols)}
    {
        for (const auto& point : points)
            AddRow(point);
    }

    void AddRow(std::vector<String> cells)
    {
        cells.resize(cols_);
        rows_.push_back(std::move(cells));
    }

    int RowCount() const override { return int(rows_.size()); }
    void SetRowCount(int rows) override { rows_.resize(rows, std::vector<String>(cols_)); }
    String Cell(int col, int row) const override { return rows_.at(row).at(col); }
    void SetCell(int col, int row, const String& text) override { rows_.at(row).at(col) = text; }

private:
    int cols_;
    std::vector<std::vector<String>> rows_;
};
