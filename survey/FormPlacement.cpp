#include "survey/FormPlacement.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "survey/VelmoraIni.h"

namespace {

// The area (square pixels) that two rectangles share; 0 when they do not meet.
long long OverlapArea(const TRect& a, const TRect& b)
{
    const long long width = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// One axis of the fit: the window's start and size against the work area's [areaStart, areaEnd).
void FitAxis(int& start, int& size, int areaStart, int areaEnd, bool mayResize)
{
    if (mayResize && size > areaEnd - areaStart)
        size = areaEnd - areaStart;
    if (start + size <= areaStart || start >= areaEnd)
        start = areaStart;
    else
        start = std::max(areaStart, std::min(start, areaEnd - size));
}

// A saved size, or `current` when it is missing or below one pixel: such a window nobody could see or grab.
int ReadSize(const TIniFile& ini, const String& section, const String& key, int current)
{
    const int size = ini.ReadInteger(section, key, current);
    return size >= 1 ? size : current;
}

// The work areas of the desktop's monitors, the primary one first.
std::vector<TRect> MonitorWorkAreas()
{
    std::vector<TRect> areas{Screen->PrimaryMonitor().WorkAreaRect};
    for (int i = 0; i < Screen->MonitorCount(); ++i) {
        const TMonitor monitor = Screen->Monitors(i);
        if (!monitor.Primary)
            areas.push_back(monitor.WorkAreaRect);
    }
    return areas;
}

// Where the user left a window other than the main one (Left, Top, and its size there), when it goes back
// there: none for a window without a place or a maximised one, nor for a place over the main window's menu,
// tool bars or status bar or with any of its frame off the screen. Checked in the size the window had where
// the user left it: a window that sizes itself after showing (Realtime Data to its sounder) may not have it
// yet.
std::optional<TRect> UserPlace(const TIniFile& ini, const TCustomForm& form)
{
    const String& section = form.Name;
    if (!(ini.ValueExists(section, "Left") || ini.ValueExists(section, "Top")) ||
        ini.ReadInteger(section, "WindowState", wsNormal) == wsMaximized)
        return std::nullopt;
    const int left = ini.ReadInteger(section, "Left", 0);
    const int top = ini.ReadInteger(section, "Top", 0);
    const TRect place(left, top, left + ReadSize(ini, section, "Width", form.Width),
                      top + ReadSize(ini, section, "Height", form.Height));
    if (!PlaceIsClear(form, place))
        return std::nullopt;
    return place;
}

}  // namespace

TRect PlaceOnMonitors(const TRect& Saved, const std::vector<TRect>& WorkAreas, bool MayResize)
{
    const TRect* area = &WorkAreas.front();
    long long best = 0;
    for (const TRect& candidate : WorkAreas) {
        if (const long long overlap = OverlapArea(Saved, candidate); overlap > best) {
            best = overlap;
            area = &candidate;
        }
    }
    int left = Saved.Left;
    int top = Saved.Top;
    int width = Saved.Width();
    int height = Saved.Height();
    FitAxis(left, width, area->Left, area->Right, MayResize);
    FitAxis(top, height, area->Top, area->Bottom, MayResize);
    return TRect(left, top, left + width, top + height);
}

void SaveFormPlacement(TCustomForm* Form)
{
    // A window never shown is still where its constructor put it: that is no place of the user's.
    if (!Form->WasShown())
        return;
    // One replacement of the file for the five keys: a program killed while saving leaves the old place or the
    // new one, never a mix of the two.
    TMemIniFile ini(VelmoraIniFileName());
    const String& section = Form->Name;
    ini.WriteInteger(section, "WindowState", static_cast<int>(Form->WindowState.Get()));
    ini.WriteInteger(section, "Left", Form->Left);
    ini.WriteInteger(section, "Top", Form->Top);
    ini.WriteInteger(section, "Width", Form->Width);
    ini.WriteInteger(section, "Height", Form->Height);
    ini.UpdateFile();
}

void LoadFormPlacement(TCustomForm* Form, bool WithSize)
{
    const auto ini = std::make_unique<TIniFile>(VelmoraIniFileName());
    const String& section = Form->Name;
    if (ini->ReadInteger(section, "WindowState", wsNormal) == wsMaximized) {
        Form->WindowState = wsMaximized;
        return;
    }
    int width = Form->Width;
    int height = Form->Height;
    if (WithSize) {
        width = ReadSize(*ini, section, "Width", width);
        height = ReadSize(*ini, section, "Height", height);
    }
    const bool placed = ini->ValueExists(section, "Left") || ini->ValueExists(section, "Top");
    const int left = ini->ReadInteger(section, "Left", 0);
    const int top = ini->ReadInteger(section, "Top", 0);
    const TRect saved(left, top, left + width, top + height);
    if (Form == Application->MainForm) {
        // Within reach with its frame, in its designed place and size at a first start too: a larger scale
        // makes the designed window larger than the screen.
        if (placed)
            Form->Position = poDesigned;
        const TRect bounds = placed ? saved : TRect(Form->Left, Form->Top, Form->Left + width, Form->Top + height);
        const TPoint frame = Form->FrameExtent();
        const TRect framed(bounds.Left, bounds.Top, bounds.Right + frame.X, bounds.Bottom + frame.Y);
        const TRect fitted = PlaceOnMonitors(framed, MonitorWorkAreas(), true);
        Form->SetBounds(fitted.Left, fitted.Top, fitted.Width() - frame.X, fitted.Height() - frame.Y);
        // At a first start, a screen too small for the designed window (a larger scale) has no room beside it
        // for the tool windows either: the main window fills the screen, so that they open over as large a map
        // as it allows rather than over one another. Its normal bounds stay within the screen.
        if (!placed && (fitted.Width() < framed.Width() || fitted.Height() < framed.Height()))
            Form->WindowState = wsMaximized;
        return;
    }
    const std::optional<TRect> userPlace = UserPlace(*ini, *Form);
    if (!userPlace) {
        // No place, or one over the main window's bars or off the screen: the form's own Position puts it
        // clear of the main window when it shows.
        Form->SetBounds(Form->Left, Form->Top, width, height);
        return;
    }
    // A saved place wins over the form's default one. A sizeable window that was cut down where it opened (to
    // keep another window's title bar in sight) comes back in the height it had there: in its own it would
    // reach the main window's status bar.
    const bool sizeable = Form->BorderStyle == bsSizeable || Form->BorderStyle == bsSizeToolWin;
    if (sizeable && userPlace->Height() < height && !PlaceIsClear(*Form, saved))
        height = userPlace->Height();
    Form->Position = poDesigned;
    Form->SetBounds(left, top, width, height);
}

std::optional<TRect> StoredFrame(const TCustomForm& Form)
{
    if (&Form == Application->MainForm)
        return std::nullopt;
    const std::optional<TRect> place = UserPlace(TIniFile(VelmoraIniFileName()), Form);
    if (!place)
        return std::nullopt;
    const TPoint frame = Form.FrameExtent();
    return TRect(place->Left, place->Top, place->Right + frame.X, place->Bottom + frame.Y);
}
