#include "transform/SpacedSave.h"

#include "geodesy/Distances.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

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

void SaveSpacedGrid(double spacing, TStringGrid* grid, TMemo* lines, TSaveDialog* dialog)
{
    lines->Lines->Clear();
    const int rows = grid->RowCount;
    if (rows <= 1)
        return;
    if (spacing <= 0) {
        ShowMessage("Spacing must be greater than 0");
        return;
    }
    lines->Lines->Add(PointLine(grid, 1));
    double easting = StrToFloat(grid->Cells[1][1]);
    double northing = StrToFloat(grid->Cells[2][1]);
    int lastKept = 1;
    for (int r = 2; r < rows; ++r) {
        const String& e = grid->Cells[1][r];
        const String& n = grid->Cells[2][r];
        if (e.empty() || n.empty())
            continue;
        const double candidateEasting = StrToFloat(e);
        const double candidateNorthing = StrToFloat(n);
        if (PointDistance(easting, northing, candidateEasting, candidateNorthing) >= spacing) {
            lines->Lines->Add(PointLine(grid, r));
            easting = candidateEasting;
            northing = candidateNorthing;
            lastKept = r;
        }
    }
    if (lastKept != rows - 1 && !grid->Cells[1][rows - 1].empty())
        lines->Lines->Add(PointLine(grid, rows - 1));
    const String fileName = SpacedFileName(dialog->FileName, spacing);
    lines->Lines->SaveToFile(fileName);
    ShowMessage("Saved " + IntToStr(lines->Lines->Count()) + " points (reduced from " + IntToStr(rows - 1)
                + ") to:\n" + fileName);
}
