/*
 * Builds the "Realtime Data" tool window in code. It holds a toolbar whose buttons call the
 * navigation host and a GNSS status group whose fill and value colours report fix quality or
 * staleness. It also holds two depth frames; the low-frequency one is shown or hidden together
 * with a change of the window's height. FGnssValues pairs each value label with its live colour,
 * so ShowGPSFill can work out a readable text colour for any fill. A timer applies the stored
 * message type once, ten seconds after creation.
 */
#include "survey/RealtimeData.h"

#include "canvas/CanvasGlobals.h"
#include "daylogs/DataPaths.h"
#include "platform/os/Shell.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextContrast.h"
#include "survey/Bathymetry.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationHost.h"
#include "survey/UGPS.h"
#include "survey/uCanvas.h"

TfRealtime* fRealtime = nullptr;

namespace {

constexpr TColor Lime = 0x00FF00;
constexpr TColor Yellow = 0x00FFFF;

TToolButton* AddToolButton(TToolBar* bar, const String& caption, const String& hint, int image)
{
    auto* button = new TToolButton(bar);
    button->Parent = bar;
    button->Caption = caption;
    button->Hint = hint;
    button->ShowHint = true;
    button->ImageIndex = image;
    return button;
}

// A caption label and its value label "---" on one row of the GNSS group. The window keeps its own light
// colours in every style, so its texts are dark whatever the style's text colour.
TLabel* AddValueRow(TGroupBox* group, const String& caption, int top, TColor color, int height = 0)
{
    PlaceLabel(group, caption, 10, top)->Font->Color = clBlack;
    TLabel* value = PlaceLabel(group, "---", 96, top);
    value->Font->Style = TFontStyles() << fsBold;
    value->Font->Color = color;
    // A negative height sets the character height in pixels, so the Speed and Tide values show at
    // 19 px.
    if (height)
        value->Font->SetHeight(-height);
    return value;
}

TLabel* AddDepth(TGroupBox* frame)
{
    // The label fills the frame below its caption at a fixed size, so a longer depth text is
    // centred instead of resizing the label.
    auto* depth = Place<TLabel>(frame, 4, 20, 168, 64);
    depth->AutoSize = false;
    depth->Alignment = taCenter;
    depth->Layout = tlCenter;
    depth->Caption = "---";
    depth->Font->Name = "Consolas";
    depth->Font->SetHeight(-52);
    depth->Font->Style = TFontStyles() << fsBold;
    depth->Font->Color = clBlack;
    return depth;
}

TGroupBox* AddDepthFrame(TWinControl* parent, const String& caption, int top, TColor color)
{
    // Every frame shares x 6 and a 180 x 92 size; only the top, caption and fill differ.
    auto* frame = Place<TGroupBox>(parent, 6, top, 180, 92);
    frame->Caption = caption;
    frame->Color = color;
    frame->Font->Color = clBlack;
    return frame;
}

} // namespace

TfRealtime::TfRealtime(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fRealtime";
    Caption = "Realtime Data";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons() << biSystemMenu;
    FormStyle = fsStayOnTop;
    Color = clWhite;
    Font->Name = "Segoe UI";
    // Wide enough for the title beside the title bar's buttons.
    ClientWidth = 214;
    ClientHeight = 382;

    Panel1 = new TPanel(this);
    Panel1->Parent = this;
    Panel1->Align = alClient;
    Panel1->BevelOuter = bvNone;
    Panel1->Color = clWhite;

    ToolBar1 = new TToolBar(Panel1);
    ToolBar1->Parent = Panel1;
    ToolBar1->ShowCaptions = true;
    ToolBar1->ButtonWidth = 36;
    ToolBar1->ButtonHeight = 26;
    // Flat buttons: their captions are on the window's white.
    ToolBar1->Font->Color = clBlack;
    btHide = AddToolButton(ToolBar1, "Hide", "Hide Window", 0);
    ToolButton2 = AddToolButton(ToolBar1, "In", "Navigation Settings", 2);
    ToolButton3 = AddToolButton(ToolBar1, "Out", "GPS Settings", 3);
    auto* separator = new TToolButton(ToolBar1);
    separator->Parent = ToolBar1;
    separator->Style = tbsSeparator;
    btOpenLogFolder = AddToolButton(ToolBar1, "Log", "Open Log Folder", 4);
    btShowOffsets = AddToolButton(ToolBar1, "Offs.", "Show Offsets", 5);

    GPSGroupBox = Place<TGroupBox>(Panel1, 6, 34, 180, 150);
    GPSGroupBox->Caption = " GPS Status ";
    GPSGroupBox->Font->Style = TFontStyles() << fsBold;
    Fixed = AddValueRow(GPSGroupBox, "Fix Type", 22, clGreen);
    Speed = AddValueRow(GPSGroupBox, "Speed", 46, clNavy, 19);
    SatelliteLabel = AddValueRow(GPSGroupBox, "Satellites", 72, clBlack);
    LAntennaH = AddValueRow(GPSGroupBox, "Antenna Ht.", 96, clBlack);
    LTideHt = AddValueRow(GPSGroupBox, "Tide Ht.", 120, clTeal, 19);
    // The colours are recorded before ShowGPSFill below replaces them; every later fill starts
    // from these live colours.
    for (TLabel* value : {Fixed, Speed, SatelliteLabel, LAntennaH, LTideHt})
        FGnssValues.emplace_back(value, value->Font->Color);
    ShowGPSFill(clWhite);

    DepthFrameHi = AddDepthFrame(Panel1, " Depth (High Freq.) ", 190, Lime);
    lDepthHi = AddDepth(DepthFrameHi);
    DepthFrameLo = AddDepthFrame(Panel1, " Depth (Low Freq.) ", 288, Yellow);
    lDepthLo = AddDepth(DepthFrameLo);

    // TTimer starts enabled, so this fires once, ten seconds after the window is made, and
    // Timer1Timer then turns it off.
    Timer1 = new TTimer(this);
    Timer1->Interval = 10000;
    FGPSLinks.Realtime = this;
    // The stored sounder type sizes the window now: the start-up timer's settling of the type then finds the
    // frames as they are, and the window never changes its size under the user a moment after it opens.
    if (FGPS)
        FGPS->ShowTypeFrame();

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    btHide->OnClick = [this](TObject* Sender) { btHideClick(Sender); };
    ToolButton2->OnClick = [this](TObject* Sender) { ToolButton2Click(Sender); };
    ToolButton3->OnClick = [this](TObject* Sender) { ToolButton3Click(Sender); };
    btShowOffsets->OnClick = [this](TObject* Sender) { btShowOffsetsClick(Sender); };
    btOpenLogFolder->OnClick = [this](TObject* Sender) { btOpenLogFolderClick(Sender); };
}

void TfRealtime::ShowGPSFill(TColor fill)
{
    GPSGroupBox->Color = fill;
    // The caption is navy, or whatever ReadableTextColor picks to stay legible on the fill. Each
    // value label starts from its live colour in the same way.
    GPSGroupBox->Font->Color = ReadableTextColor(clNavy, fill);
    for (const auto& [value, live] : FGnssValues)
        value->Font->Color = ReadableTextColor(live, fill);
}

void TfRealtime::FormShow(TObject*)
{
    // Restores the stored placement each time the window is shown.
    LoadFormPlacement(this, false);
}

void TfRealtime::Timer1Timer(TObject*)
{
    if (FGPS)
        FGPS->ApplyStoredMessageType();
    // Its work is done for the run.
    Timer1->Enabled = false;
}

void TfRealtime::btHideClick(TObject*)
{
    TNavigationHost* host = NavigationHost();
    if (!host)
        return;
    // ImageIndex doubles as the toggle state. At 0 the window is shown and the click hides it; at
    // 1 the click shows it again. Any other index does nothing.
    if (btHide->ImageIndex == 0) {
        host->ShowMapOnly();
        btHide->ImageIndex = 1;
        if (fCanvas)
            fCanvas->Hide();
        Hide();
    } else if (btHide->ImageIndex == 1) {
        Show();
        host->ShowMapWithBars();
        btHide->ImageIndex = 0;
        // The canvas window comes back only while an echogram is running.
        if (fCanvas && host->EchogramRunning())
            fCanvas->Show();
    }
}

void TfRealtime::ToolButton2Click(TObject*)
{
    // Zooms the navigation view in; nothing happens without a host.
    if (TNavigationHost* host = NavigationHost())
        host->ZoomIn();
}

void TfRealtime::ToolButton3Click(TObject*)
{
    if (TNavigationHost* host = NavigationHost())
        host->ZoomOut();
}

void TfRealtime::btShowOffsetsClick(TObject*)
{
    if (Offsets)
        Offsets->Show();
}

void TfRealtime::btOpenLogFolderClick(TObject*)
{
    TNavigationHost* host = NavigationHost();
    // For example, a log "C:\Data\Day\Gnss\a.log" gives logFolder "C:\Data\Day\Gnss\" and folder
    // "C:\Data\Day\", the folder above the log's own. A bare file name leaves both empty and falls
    // to the day folder.
    const String logName = host ? host->GnssLogFileName() : String();
    const String logFolder = ExtractFilePath(logName);
    String folder = ExtractFilePath(ExcludeTrailingPathDelimiter(logFolder));
    if (folder.empty())
        folder = logFolder;
    // Before the first apply the log has no name: the start-up day's folder stands in for it.
    if (folder.empty())
        folder = DataPaths.DayFolder;
    // The folder is created when missing, so the shell always has a folder to open.
    ForceDirectories(folder);
    ShellOpen(folder);
}

void TfRealtime::ShowLowFrequencyDepth()
{
    if (DepthFrameLo->Visible)
        return;
    DepthFrameLo->Visible = true;
    // 387 takes in the low frame, which ends at 288 + 92 = 380.
    ClientHeight = 387;
}

void TfRealtime::HideLowFrequencyDepth()
{
    if (!DepthFrameLo->Visible)
        return;
    DepthFrameLo->Visible = false;
    // 289 ends the client area just at the low frame's top (288), below the high frame's bottom at
    // 190 + 92 = 282.
    ClientHeight = 289;
}

// Only the fill and the value colours change; the caption keeps the colour from the last fill. The
// next ShowGPSFill restores the live colours.
void TfRealtime::ShowGnssStale()
{
    GPSGroupBox->Color = StaleDisplayColor;
    for (const auto& entry : FGnssValues)
        entry.first->Font->Color = StaleTextColor;
}

void TfRealtime::ShowFixQuality(int quality)
{
    // Qualities 0 and 1 fill red, 2 aqua and 4 lime. Every other value, 3, 5 upward or negative,
    // fills yellow.
    switch (quality) {
    case 0:
    case 1:
        return ShowGPSFill(clRed);
    case 2:
        return ShowGPSFill(clAqua);
    case 4:
        return ShowGPSFill(clLime);
    default:
        return ShowGPSFill(clYellow);
    }
}

void TfRealtime::ShowDepthStale()
{
    // The depths stay black: 14:1 on the grey.
    DepthFrameHi->Color = StaleDisplayColor;
    DepthFrameLo->Color = StaleDisplayColor;
}
