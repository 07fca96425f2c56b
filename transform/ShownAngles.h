#pragma once
// The angle toggles change how a point is shown, never the point.
//
// A double-click on a geographic grid and the "DMS" button of the point edits show latitudes and longitudes in
// the next form of D -> DM -> DMS -> D, with the digits of the precision window. The cell (or edit) remembers
// the text it had before the first toggle, its point: every toggle shows the point's own angle in the new
// form, so no rounding of one form is carried into the next, and a toggle back to the point's form shows the
// point's text again as it was. Whoever takes the point of a cell or an edit (the conversions, the KMZ export,
// the clipboard's "Copy") reads PointText: the remembered text while the cell still shows what the toggle
// wrote, the cell's own text once anything else wrote it (a load, a conversion, a paste, the user typing).
//
// The memory hangs on the grid or edit as a component it owns, so it goes when the grid is rebuilt; clearing a
// grid forgets it, and it moves with a column the user moves.
#include "geodesy/AngleReading.h"
#include "geodesy/Dms.h"
#include "platform/vcl/Types.h"

class TComponent;
class TEdit;
class TStringGrid;

// The text that shows the point of cell (col, row) of `holder` in `form`, when the cell shows `shown` now:
// decimal degrees with `degreeDecimals` decimals, or the FormatDms text (AngleTextInForm). A cell whose point
// is no angle on `axis` keeps its text.
String ToggledAngleText(TComponent* holder, int col, int row, const String& shown, AngleAxis axis, AngleForm form,
                        int degreeDecimals);

// The point behind a cell of a grid or behind an edit (see above).
String PointText(TStringGrid* grid, int col, int row);
// What a save writes for a cell: a cell that shows what its toggle wrote in the form it shows, written from its
// point with the digits that keep it within a millimetre of it, whatever the precision window says; any other
// cell as it stands.
String SavedCellText(TStringGrid* grid, int col, int row);
String PointText(TEdit* edit);

// Follows a column of the grid moved from `from` to `to` (the columns between shift by one towards `from`).
void MoveShownAngles(TStringGrid* grid, int from, int to);

// Forgets what the toggles remembered for the cells of `holder`: their texts are their points again.
void ForgetShownAngles(TComponent* holder);
