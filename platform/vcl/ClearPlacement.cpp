#include "platform/vcl/ClearPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

constexpr int EdgeRoom = 48;
// Between the main window and a window beside it: room for a frame that the window manager has not drawn yet.
constexpr int Gap = 8;

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Free(const TRect& r, const TClearPlacementScene& scene)
{
    return scene.WorkArea.Contains(r) &&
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

// A cascade's step: the title bar with its buttons of the window under the next stays in sight.
int CascadeStep(const TClearPlacementScene& scene)
{
    return scene.TitleBar + Gap;
}

// What of each taken window's title bar a window placed over it leaves in sight: the whole bar, else at least
// the close button at its right end.
enum class TKept { Title, CloseButton };

// Whether `r` lies on the kept part of a taken window's title bar or the margin below it.
bool CoversTitle(const TRect& r, const TClearPlacementScene& scene, TKept kept = TKept::Title)
{
    return std::any_of(scene.Taken.begin(), scene.Taken.end(), [&](const TRect& t) {
        const int left = kept == TKept::Title ? t.Left : std::max(t.Left, t.Right - scene.TitleBar);
        return Overlap(r, TRect(left, t.Top, t.Right, t.Top + CascadeStep(scene)));
    });
}

bool CornerTaken(int left, int top, const TClearPlacementScene& scene)
{
    return std::any_of(scene.Taken.begin(), scene.Taken.end(),
                       [&](const TRect& t) { return t.Left == left && t.Top == top; });
}

// Inside the map, covering no taken window, as near its bottom-right corner as there is room: the top left of a
// main window that fills the screen holds its tabs and the buttons that open the other windows.
bool FreeInMap(int width, int height, const TClearPlacementScene& scene, TRect& found)
{
    // Off the map's right and bottom edges by some room: a panel that shows later along them (the realtime
    // panel above the status bar) stays uncovered.
    const TRect map(scene.MapArea.Left, scene.MapArea.Top, scene.MapArea.Right - EdgeRoom,
                    scene.MapArea.Bottom - EdgeRoom);
    std::vector<int> lefts{map.Right - width, map.Left};
    std::vector<int> tops{map.Bottom - height, map.Top};
    for (const TRect& t : scene.Taken) {
        lefts.insert(lefts.end(), {t.Left - width, t.Right});
        tops.insert(tops.end(), {t.Top - height, t.Bottom});
    }
    bool any = false;
    for (int left : lefts) {
        for (int top : tops) {
            const TRect r(left, top, left + width, top + height);
            if (map.Contains(r) && Free(r, scene) && (!any || left + top > found.Left + found.Top)) {
                found = r;
                any = true;
            }
        }
    }
    return any;
}

// The area (square pixels) that two rectangles share.
long long SharedArea(const TRect& a, const TRect& b)
{
    if (!Overlap(a, b))
        return 0;
    return static_cast<long long>(std::min(a.Right, b.Right) - std::max(a.Left, b.Left)) *
           (std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top));
}

bool CoversKept(const TRect& r, const TClearPlacementScene& scene)
{
    return std::any_of(scene.Kept.begin(), scene.Kept.end(), [&](const TRect& k) { return Overlap(r, k); });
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
    // The first spot that leaves every title bar there in sight, else the first no window starts at.
    for (const bool titlesInSight : {true, false}) {
        for (const TPoint& corner : corners) {
            for (int step = 0;; ++step) {
                const int left = corner.X + step * CascadeStep(scene);
                const int top = corner.Y + step * CascadeStep(scene);
                const TRect r(left, top, left + width, top + height);
                if (!scene.WorkArea.Contains(r))
                    break;
                if (!CoversKept(r, scene) &&
                    (titlesInSight ? !CoversTitle(r, scene) : !CornerTaken(left, top, scene))) {
                    found = r;
                    return true;
                }
            }
        }
    }
    return false;
}

// On the screen, over the main window only within its map, and on no kept part of a taken window's title bar.
bool ClearOfBarsAndTitles(const TRect& r, const TClearPlacementScene& scene, TKept kept)
{
    const TRect& main = scene.MainWindow;
    if (!scene.WorkArea.Contains(r))
        return false;
    if (Overlap(r, main) && !scene.MapArea.Contains(TRect(std::max(r.Left, main.Left), std::max(r.Top, main.Top),
                                                          std::min(r.Right, main.Right),
                                                          std::min(r.Bottom, main.Bottom))))
        return false;
    return !CoversTitle(r, scene, kept) && !CoversKept(r, scene);
}

// The greatest height from `least` to `height` at which a window at (`left`, `top`) stays clear of the bars
// and of the kept parts of the title bars; 0 where even the least one does not. A lower window lies on no more.
int ClearHeight(int left, int top, int width, int least, int height, const TClearPlacementScene& scene, TKept kept)
{
    const auto clear = [&](int h) {
        return ClearOfBarsAndTitles(TRect(left, top, left + width, top + h), scene, kept);
    };
    if (!clear(least))
        return 0;
    int low = least;
    int high = height;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (clear(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// Over the taken windows, the kept part of each one's title bar left in sight: below it by a title bar and a
// margin, or beside it. A sizeable window is cut down, not below its least height, where only a lower one
// stays clear (above the main window's status bar, above a title bar).
bool ClearOfTitles(int width, int height, const TClearPlacementScene& scene, TKept kept, TRect& found)
{
    const TRect& map = scene.MapArea;
    const TRect& main = scene.MainWindow;
    const TRect& work = scene.WorkArea;
    const int below = scene.TitleBar + Gap;
    const int least = scene.MinHeight > 0 ? std::min(scene.MinHeight, height) : height;
    // Where a window slid up and left stops: an edge of the work area, of a bar or of a title bar (beside the
    // main window off it by the margin a frame not drawn yet may need); and the places beside the taken windows.
    std::vector<int> lefts{map.Left, map.Right - width, work.Right - width, work.Left, main.Right + Gap};
    std::vector<int> tops{map.Top, work.Top, main.Bottom + Gap, map.Bottom};
    for (const TRect& t : scene.Taken) {
        lefts.insert(lefts.end(), {t.Left + below, t.Left - width, t.Right, t.Right - scene.TitleBar - width});
        tops.insert(tops.end(), {t.Top + below, t.Bottom});
    }
    bool any = false;
    long long foundCovers = 0;
    for (int left : lefts) {
        for (int top : tops) {
            const int clearHeight = ClearHeight(left, top, width, least, height, scene, kept);
            if (clearHeight == 0)
                continue;
            const TRect r(left, top, left + width, top + clearHeight);
            long long covers = 0;
            for (const TRect& t : scene.Taken)
                covers += SharedArea(r, t);
            const bool better = !any || r.Height() > found.Height() ||
                                (r.Height() == found.Height() &&
                                 (covers < foundCovers ||
                                  (covers == foundCovers && left + top > found.Left + found.Top)));
            if (better) {
                found = r;
                foundCovers = covers;
                any = true;
            }
        }
    }
    return any;
}

// What a place covers where every place covers something, worst first: the first fields of a window the user
// must fill, the main window's menu and tool bars (Start and Stop), its other bars, the other windows, their
// title bars; last whether it starts where another window does (two windows on one spot look like one) and how
// far it lies from the place preferred.
struct TCovered {
    long long Kept = 0;
    long long TopBars = 0;
    long long Bars = 0;
    long long Others = 0;
    long long Titles = 0;
    bool OnACorner = false;
    int Distance = 0;

    bool operator<(const TCovered& o) const
    {
        return std::tie(Kept, TopBars, Bars, Others, Titles, OnACorner, Distance) <
               std::tie(o.Kept, o.TopBars, o.Bars, o.Others, o.Titles, o.OnACorner, o.Distance);
    }
};

// Inside [areaStart, areaEnd) where the size fits, else at its start (the title bar in reach).
int PullIn(int start, int size, int areaStart, int areaEnd)
{
    return std::max(std::min(start, areaEnd - size), areaStart);
}

TCovered Covering(const TRect& r, const TClearPlacementScene& scene)
{
    const TRect& main = scene.MainWindow;
    const TRect& map = scene.MapArea;
    const TRect topBars(main.Left, main.Top, main.Right, std::max(main.Top, map.Top));
    TCovered covered;
    for (const TRect& k : scene.Kept)
        covered.Kept += SharedArea(r, k);
    covered.TopBars = SharedArea(r, topBars);
    covered.Bars = SharedArea(r, main) - SharedArea(r, map) - covered.TopBars;
    for (const TRect& t : scene.Taken) {
        covered.Others += SharedArea(r, t);
        covered.Titles += SharedArea(r, TRect(t.Left, t.Top, t.Right, t.Top + CascadeStep(scene)));
    }
    covered.OnACorner = CornerTaken(r.Left, r.Top, scene);
    return covered;
}

// The place covering the least, as TCovered weighs it, on the screen: near the map's bottom-right corner, off
// its edges by some room, where everything else is equal.
TRect LeastCovering(int width, int height, const TClearPlacementScene& scene)
{
    const TRect& main = scene.MainWindow;
    const TRect& map = scene.MapArea;
    const TRect& work = scene.WorkArea;
    const int below = CascadeStep(scene);
    const int preferredLeft = map.Right - EdgeRoom - width;
    const int preferredTop = map.Bottom - EdgeRoom - height;
    // A place slid up and left stops at an edge of the screen, the map or another window, or below a title
    // bar; down and right it stops where its own edge meets one of those.
    std::vector<int> lefts{work.Left, work.Right - width, map.Left, map.Right - width, preferredLeft,
                           main.Right + Gap, main.Left - width - Gap};
    std::vector<int> tops{work.Top, work.Bottom - height, map.Top, map.Bottom - height, preferredTop,
                          main.Bottom + Gap, main.Top - height - Gap};
    for (const std::vector<TRect>* rects : {&scene.Taken, &scene.Kept}) {
        for (const TRect& t : *rects) {
            lefts.insert(lefts.end(), {t.Left - width, t.Right, t.Left, t.Right - width});
            tops.insert(tops.end(), {t.Top - height, t.Bottom, t.Top + below, t.Bottom - height});
        }
    }
    TRect found;
    TCovered least;
    bool any = false;
    for (const int slidLeft : lefts) {
        for (const int slidTop : tops) {
            const int left = PullIn(slidLeft, width, work.Left, work.Right);
            const int top = PullIn(slidTop, height, work.Top, work.Bottom);
            const TRect r(left, top, left + width, top + height);
            TCovered covered = Covering(r, scene);
            covered.Distance = std::abs(left - preferredLeft) + std::abs(top - preferredTop);
            if (!any || covered < least) {
                found = r;
                least = covered;
                any = true;
            }
        }
    }
    return found;
}

TRect PlaceAmong(int Width, int Height, const TClearPlacementScene& Scene)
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

    if (FreeInMap(Width, Height, Scene, found))
        return found;
    const TRect& map = Scene.MapArea;
    // Over the others with their title bars in sight, off the kept fields first; then, where no such place
    // exists, over those fields rather than on the bars.
    TClearPlacementScene keptOrNot = Scene;
    for (int pass = 0; pass < 2; ++pass) {
        if (ClearOfTitles(Width, Height, keptOrNot, TKept::Title, found) ||
            ClearOfTitles(Width, Height, keptOrNot, TKept::CloseButton, found) ||
            ((Width > map.Width() || Height > map.Height()) &&
             OverOthersBeside(Width, Height, columnTop, rowLeft, keptOrNot, found)))
            return found;
        if (Scene.Kept.empty())
            break;
        keptOrNot.Kept.clear();
    }
    return LeastCovering(Width, Height, Scene);
}

} // namespace

TRect PlaceClearOf(int Width, int Height, const TClearPlacementScene& Scene)
{
    if (Scene.Stored.empty())
        return PlaceAmong(Width, Height, Scene);
    TClearPlacementScene all = Scene;
    all.Taken.insert(all.Taken.end(), Scene.Stored.begin(), Scene.Stored.end());
    all.Stored.clear();
    const TRect placed = PlaceAmong(Width, Height, all);
    if (std::none_of(all.Taken.begin(), all.Taken.end(), [&](const TRect& t) { return Overlap(placed, t); }))
        return placed;
    // No spot clear of them all: the windows on the screen decide, as a window to come may never open.
    all.Taken = Scene.Taken;
    return PlaceAmong(Width, Height, all);
}

TRect PlaceBeside(int Width, int Height, const TRect& Beside, const TRect& WorkArea)
{
    const int levelTop = std::max(WorkArea.Top, std::min(Beside.Top, WorkArea.Bottom - Height));
    const int levelLeft = std::max(WorkArea.Left, std::min(Beside.Left, WorkArea.Right - Width));
    const TPoint sides[] = {{Beside.Right + Gap, levelTop},
                            {Beside.Left - Gap - Width, levelTop},
                            {levelLeft, Beside.Bottom + Gap},
                            {levelLeft, Beside.Top - Gap - Height}};
    for (const TPoint& side : sides) {
        const TRect r(side.X, side.Y, side.X + Width, side.Y + Height);
        if (WorkArea.Contains(r))
            return r;
    }
    const int left = std::max(WorkArea.Left, WorkArea.Right - Width);
    const int top = std::max(WorkArea.Top, WorkArea.Bottom - Height);
    return TRect(left, top, left + Width, top + Height);
}
