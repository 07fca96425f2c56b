#pragma once
// Fitting a world box to the client's shape, shared by the window fits of the map canvas (extents, resize,
// zoom window).

// A world box: x from Left to Right, y from Bottom to Top (y up).
struct TWorldBox {
    double Left = 0;
    double Right = 0;
    double Bottom = 0;
    double Top = 0;
};

// The box grown about its centre to the aspect `aspect` (client width over height): when the box is wider
// than that, its height becomes width / aspect, else its width becomes height * aspect. A height of 0 or
// less counts as 1 in the comparison. World units in, world units out.
inline TWorldBox FitToAspect(TWorldBox box, double aspect)
{
    const double width = box.Right - box.Left;
    const double height = box.Top - box.Bottom;
    const double ratio = width / (height > 0 ? height : 1);
    if (ratio > aspect) {
        const double centre = (box.Top + box.Bottom) / 2;
        const double half = width / aspect / 2;
        box.Bottom = centre - half;
        box.Top = centre + half;
    } else {
        const double centre = (box.Left + box.Right) / 2;
        const double half = height * aspect / 2;
        box.Left = centre - half;
        box.Right = centre + half;
    }
    return box;
}
