#include "platform/vcl/ClearPlacement.h"

#include <algorithm>

namespace {

constexpr int CascadeStep = 24;
// Between the main window and a window beside it: room for a frame that the window manager has not drawn yet.
constexpr int Gap = 8;

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TRect& r, const TRect& area)
{
    return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right && r.Bottom <= area.Bottom;
}

bool Free(const TRect& r, const TClearPlacementScene& scene)
{
    return Inside(r, scene.WorkArea) &&
           std::none_of(scene.Taken.begin(), scene.Taken.end(), [&](const TRect& t) { return Overlap(r, t); });
}

// The first free spot with one coordinate fixed and the other sliding from `start` past each taken window.
// `Vertical`: the column at x = `fixed`, else the row at y = `fixed`.
bool Slide(int width, int height, int fixed, int start, bool vertical, const TClearPlacementScene& scene,
           TRect& found)
{
    std::vector<int> stops{start};
    for (const TRect& t : scene.Taken)
        stops.push_back(vertical ? t.Bottom : t.Right);
    std::sort(stops.begin(), stops.end());
    for (int stop : stops) {
        if (stop < start)
            continue;
        const TRect r = vertical ? TRect(fixed, stop, fixed + width, stop + height)
                                 : TRect(stop, fixed, stop + width, fixed + height);
        if (Free(r, scene)) {
            found = r;
            return true;
        }
    }
    return false;
}

bool CornerTaken(int left, int top, const TClearPlacementScene& scene)
{
    return std::any_of(scene.Taken.begin(), scene.Taken.end(),
                       [&](const TRect& t) { return t.Left == left && t.Top == top; });
}

// Beside the main window over the windows already there, cascaded from the first side with room: for a
// window larger than the map, covering another tool window is better than covering the main window's bars.
bool OverOthersBeside(int width, int height, int columnTop, int rowLeft, const TClearPlacementScene& scene,
                      TRect& found)
{
    const TRect& main = scene.MainWindow;
    const TPoint corners[] = {{main.Right + Gap, columnTop},
                              {main.Left - width - Gap, columnTop},
                              {rowLeft, main.Bottom + Gap},
                              {rowLeft, main.Top - height - Gap}};
    for (const TPoint& corner : corners) {
        for (int step = 0;; ++step) {
            const int left = corner.X + step * CascadeStep;
            const int top = corner.Y + step * CascadeStep;
            const TRect r(left, top, left + width, top + height);
            if (!Inside(r, scene.WorkArea))
                break;
            if (!CornerTaken(left, top, scene)) {
                found = r;
                return true;
            }
        }
    }
    return false;
}

int PullIn(int start, int size, int areaStart, int areaEnd, int floor)
{
    start = std::min(start, areaEnd - size);
    return std::max({start, areaStart, floor});
}

} // namespace

TRect PlaceClearOf(int Width, int Height, const TClearPlacementScene& Scene)
{
    const TRect& main = Scene.MainWindow;
    const TRect& work = Scene.WorkArea;
    const int columnTop = std::max(main.Top, work.Top);
    const int rowLeft = std::max(main.Left, work.Left);
    // The columns right of the main window: the first beside it, the next beside the windows there.
    std::vector<int> columns{main.Right + Gap};
    for (const TRect& t : Scene.Taken)
        if (t.Left >= main.Right)
            columns.push_back(t.Right);
    std::sort(columns.begin(), columns.end());
    TRect found;
    for (int column : columns)
        if (Slide(Width, Height, column, columnTop, true, Scene, found))
            return found;
    if (Slide(Width, Height, main.Left - Width - Gap, columnTop, true, Scene, found) ||
        Slide(Width, Height, main.Bottom + Gap, rowLeft, false, Scene, found) ||
        Slide(Width, Height, main.Top - Height - Gap, rowLeft, false, Scene, found))
        return found;

    const TRect& map = Scene.MapArea;
    if ((Width > map.Width() || Height > map.Height()) &&
        OverOthersBeside(Width, Height, columnTop, rowLeft, Scene, found))
        return found;
    int left = map.Left;
    int top = map.Top;
    for (int step = 1; CornerTaken(left, top, Scene); ++step) {
        left = map.Left + step * CascadeStep;
        top = map.Top + step * CascadeStep;
        // Past the map's far corner the cascade starts again at the first corner.
        if (left + Width > map.Right || top + Height > map.Bottom) {
            left = map.Left;
            top = map.Top;
            break;
        }
    }
    // Never above the map's top while it is on screen: the bars stay uncovered as long as the window fits.
    const int floorTop = map.Top < work.Bottom ? std::min(map.Top, work.Bottom - Height) : work.Top;
    const int floorLeft = map.Left < work.Right ? std::min(map.Left, work.Right - Width) : work.Left;
    left = PullIn(left, Width, work.Left, work.Right, floorLeft);
    top = PullIn(top, Height, work.Top, work.Bottom, floorTop);
    return TRect(left, top, left + Width, top + Height);
}
