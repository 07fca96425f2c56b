#include "transform/SpacedSave.h"

#include "geodesy/Distances.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SysUtils.h"
#include "transform/FitGrids.h"
#include "transformcore/PointCells.h"

namespace {

String PointLine(TStringGrid* grid, int row)
{
    return grid->Cells[0][row] + "\t" + grid->Cells[1][row] + "\t" + grid->Cells[2][row] + "\t" + grid->Cells[3][row];
}

} // namespace

String SpacedFileName(const String& fileName, double spacing)
{
    return ChangeFileExt(fileName, ".spaced." + FloatToStrF(spacing, ffFixed, 20, 1) + "m.txt");
}

TSpacedSave SaveSpacedGrid(double spacing, TStringGrid* grid, const String& fileName)
{
    TSpacedSave saved;
    const int rows = grid->RowCount;
    if (rows <= 1)
        return saved;
    if (spacing <= 0) {
        saved.Message = "Spacing must be greater than 0";
        return saved;
    }
    saved.Lines.push_back(PointLine(grid, 1));
    const TStringPointGrid points(grid);
    double easting = CellNumber(points, 1, 1);
    double northing = CellNumber(points, 2, 1);
    int lastKept = 1;
    for (int r = 2; r < rows; ++r) {
        const String& e = grid->Cells[1][r];
        const String& n = grid->Cells[2][r];
        if (e.empty() || n.empty())
            continue;
        const double candidateEasting = CellNumber(points, 1, r);
        const double candidateNorthing = CellNumber(points, 2, r);
        if (PointDistance(easting, northing, candidateEasting, candidateNorthing) >= spacing) {
            saved.Lines.push_back(PointLine(grid, r));
            easting = candidateEasting;
            northing = candidateNorthing;
            lastKept = r;
        }
    }
    if (lastKept != rows - 1 && !grid->Cells[1][rows - 1].empty())
        saved.Lines.push_back(PointLine(grid, rows - 1));
    const String spacedName = SpacedFileName(fileName, spacing);
    String text;
    for (const String& line : saved.Lines)
        text += line + "\r\n";
    if (!WriteFileAtomically(spacedName, text))
        throw EFCreateError("Cannot create file \"" + spacedName + "\"");
    saved.Message = "Saved " + IntToStr(static_cast<int>(saved.Lines.size())) + " points (reduced from " +
                    IntToStr(rows - 1) + ") to:\n" + spacedName;
    return saved;
}
