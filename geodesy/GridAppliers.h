#pragma once
// The appliers that carry a fitted 2-D transformation over a whole grid of points, forward (direction 12, old
// grid to new grid) or inverse (direction 21, new grid to old grid).
//
// Point grids: column 0 the point name, 1 X or easting, 2 Y or northing (m), 3 a further value (height or
// code); row 0 the header. The written grid gets the row count of the grid read; per row, columns 0 and 3 are
// copied as text and columns 1 and 2 are written fixed (precision 20) with the metre decimals of the engine
// settings (UDist, read for every cell). The parameters arrive as the number texts of the fit's labels, read
// with StrToFloat before anything else. All arithmetic is in 80-bit extended precision.
//
// Failures raise and leave the rows written so far: a parameter text or cell that is not a number
// (EConvertError), a decimals text that is not an integer (EConvertError), and an inverse of a transformation
// that has none (Exception, raised before the grid is touched). Any other direction code reads the parameters,
// writes nothing and sets the progress position to 0.
#include "geodesy/PointGrid.h"
#include "platform/vcl/Types.h"

// What the appliers drive of a progress bar: range 0 .. the row count, the position of the row just written
// and 0 at the end. The windows adapt their progress bar to it.
class TGridProgress {
public:
    virtual ~TGridProgress() = default;
    virtual void SetRange(int min, int max) = 0;
    virtual void SetPosition(int position) = 0;
};

// The affine transformation X = A0 + A1·x + A2·y, Y = B0 + B1·x + B2·y (x, y old; X, Y new). Direction 21 uses
// the exact inverse; a determinant A1·B2 − A2·B1 of zero raises "The affine transformation cannot be inverted:
// its determinant A1·B2 − A2·B1 is zero.". `progress` may be null.
void ApplyAffineToGrid(int direction, TGridProgress* progress, TPointGrid& oldGrid, TPointGrid& newGrid,
                       const String& A0, const String& A1, const String& A2, const String& B0, const String& B1,
                       const String& B2);

// The similarity X = X0 + m·cos θ·x + m·sin θ·y, Y = Y0 − m·sin θ·x + m·cos θ·y with the rotation θ in degrees
// and the scale factor m. Direction 21 uses x = (a(X−X0) − b(Y−Y0))/(a²+b²), y = (b(X−X0) + a(Y−Y0))/(a²+b²)
// with a = m·cos θ, b = m·sin θ, exact at every rotation; a scale of zero raises "The similarity transformation
// cannot be inverted: its scale is zero.". `progress` may be null.
void ApplySimilarityToGrid(int direction, TGridProgress* progress, TPointGrid& oldGrid, TPointGrid& newGrid,
                           const String& xOrigin, const String& yOrigin, const String& rotation,
                           const String& scale);
