// The main window's tools: zooms and drawing tools, clearing layers, polygon selection of tracks and shapes,
// the route hand-over to the run-line window, the right-button measurement, the map-only view, keys, the
// status bar's folder and language panels, restart, exit and remote support.
#include <cmath>
#include <exception>
#include <vector>

#include "daylogs/EventLog.h"
#include "geodesy/Distances.h"
#include "gnss/uNTRIPSettings.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/SysUtils.h"
#include "survey/FormPlacement.h"
#include "survey/RealtimeData.h"
#include "survey/URunlines.h"
#include "survey/uCanvas.h"
#include "survey/unavigation.h"

namespace {

const char* const SelectionLayerName = "Quarex_SelectPoly";
const int PolygonTool = 6;

bool Confirmed(const String& question)
{
    return MessageDlg(question, mtWarning, TMsgDlgButtons() << mbYes << mbNo, 0) == mrYes;
}

// The selection polygon as the canvas's selection takes it, at full precision: grid coordinates of millions
// of metres would move by decimetres in single precision.
std::vector<TWorldPoint> SelectionPolygon(const TPointPairVector& points)
{
    std::vector<TWorldPoint> polygon;
    for (const auto& [x, y] : points)
        polygon.push_back(TWorldPoint{x, y});
    return polygon;
}

void SetStatusText(TStatusBar* bar, int panel, const String& text)
{
    if (bar->Panels->Count() > panel)
        bar->Panels->Items[panel]->Text = text;
}

} // namespace

// ---- Zoom and drawing tools --------------------------------------------------------------------------
void TFNav::ZoominClick(TObject*)
{
    fcad->WorldZoom(0, 0.2, (fcad->WorldLeft + fcad->WorldRight) / 2, (fcad->WorldTop + fcad->WorldBottom) / 2);
}

void TFNav::ZoomoutClick(TObject*)
{
    fcad->WorldZoom(0, -0.2, (fcad->WorldLeft + fcad->WorldRight) / 2, (fcad->WorldTop + fcad->WorldBottom) / 2);
}

void TFNav::ZoomextentsClick(TObject*) { fcad->WorldExtents(); }
void TFNav::ZoomwindowClick(TObject*) { fcad->ToolMode = -3; }
void TFNav::ZoomdynamicClick(TObject*) { fcad->ToolMode = -4; }
void TFNav::ToolButton10Click(TObject*) { fcad->ToolMode = 17; }
void TFNav::ToolButton9Click(TObject*) { fcad->ToolMode = 3; }
void TFNav::ToolButton16Click(TObject*) { fcad->ToolMode = 1; }
void TFNav::ToolButton14Click(TObject*) { fcad->ToolMode = 5; }
void TFNav::ToolButton19Click(TObject*) { fcad->ToolMode = 4; }
void TFNav::ToolButton15Click(TObject*) { fcad->ToolMode = PolygonTool; }
void TFNav::ToolButton17Click(TObject*) { fcad->ToolMode = 8; }
void TFNav::ToolButton20Click(TObject*) { fcad->ToolMode = 10; }
void TFNav::ToolButton18Click(TObject*) { fcad->ToolMode = 19; }

// ---- Clearing layers ---------------------------------------------------------------------------------
void TFNav::ToolButton11Click(TObject*)
{
    if (Confirmed("User added shapes to be deleted! Continue?"))
        fcad->CadClearShapes(UserShapeLayerId);
}

namespace {

// The map timer puts RTK fixed positions on "track_fix", float and DGPS ones on "track_float" and the rest
// on "track_nofix"; each question and log line names what its layer holds.
void ClearTrackLayer(TQuarexCanvas* canvas, const char* layerName, const String& points)
{
    if (!Confirmed(points + " tracking points to be cleared. Continue?"))
        return;
    const int layer = canvas->LayerFindByName(layerName);
    if (layer < 0)
        return;
    canvas->CadClearShapes(layer);
    AppendEventLog("Cleared " + points + " tracklines", EventsLogFileName());
}

} // namespace

void TFNav::tbFixedClick(TObject*) { ClearTrackLayer(fcad, "track_fix", "RTK fixed"); }
void TFNav::tbFloatClick(TObject*) { ClearTrackLayer(fcad, "track_float", "RTK float/DGPS"); }
void TFNav::tbAutoClick(TObject*) { ClearTrackLayer(fcad, "track_nofix", "Autonomous/NoFix"); }

// ---- Polygon selection -------------------------------------------------------------------------------
namespace {

// The selection layer, emptied, as the layer of the polygon about to be drawn.
void StartSelectionPolygon(TQuarexCanvas* canvas)
{
    int layer = canvas->LayerFindByName(SelectionLayerName);
    if (layer >= 0)
        canvas->CadClearShapes(layer);
    else
        layer = canvas->LayerOpen(SelectionLayerName);
    canvas->CurrentLayer = layer;
    canvas->ToolMode = PolygonTool;
    canvas->KeepToolMode = false;
}

} // namespace

void TFNav::bSelectTracksClick(TObject*)
{
    // The menu item takes the key from now on and deletes the selection as the key handler does.
    Deletetracksselected1->ShortCut = TextToShortCut("Del");
    TrackSelectMode = true;
    StartSelectionPolygon(fcad);
    SetStatusText(sStatusBar, 0, "Draw polygon to select tracks (right-click to finish)");
}

void TFNav::bMouseSelectClick(TObject*)
{
    TrackSelectMode = false;
    ShapeSelectMode = true;
    StartSelectionPolygon(fcad);
    SetStatusText(sStatusBar, 0, "Draw polygon to select shapes (right-click to finish)");
}

void TFNav::bDelSelectedClick(TObject*)
{
    if (fcad->SelectedShapeCount() > 0)
        fcad->CadClearSelectedShapes();
}

void TFNav::fcadShapeNumberSelected(TObject*, short, long) {}

void TFNav::fcadDrawBegin(TObject*, short, double, double)
{
    fcad->CurrentLayer = UserShapeLayerId;
    UserDrawing = true;
}

void TFNav::fcadDrawEnd(TObject*, short ShapeType, double, double)
{
    fcad->KeepToolMode = false;
    UserDrawing = false;

    if ((TrackSelectMode || ShapeSelectMode) && ShapeType == PolygonTool) {
        const bool tracks = TrackSelectMode;
        if (tracks)
            TrackSelectMode = false;
        else
            ShapeSelectMode = false;
        try {
            const std::vector<TWorldPoint> polygon = SelectionPolygon(fcad->GetLastPolylinePoints());
            // The drawn polygon itself goes.
            fcad->CadClearShapesByLayerName(SelectionLayerName);
            int selected = -1;
            if (tracks) {
                std::vector<long> layers;
                for (const char* name : {"track_fix", "track_nofix", "track_float"}) {
                    const int layer = fcad->LayerFindByName(name);
                    if (layer >= 0)
                        layers.push_back(layer);
                }
                if (!layers.empty() && polygon.size() > 2) {
                    fcad->SelectShapesInPolygon(polygon, layers);
                    selected = fcad->SelectedShapeCount();
                }
            } else if (polygon.size() > 2) {
                fcad->SelectAllShapesInPolygon(polygon);
                selected = fcad->SelectedShapeCount();
            }
            if (selected >= 0) {
                fcad->Refresh();
                SetStatusText(sStatusBar, 0,
                              selected == 0 ? String()
                                            : IntToStr(selected) + (tracks ? " track(s) selected. Press Delete to remove."
                                                                           : " shape(s) selected. Press Delete to remove."));
            }
            fcad->ToolMode = 0;
        } catch (const std::exception&) {
            // The selection is lost; the canvas must not stay half in a drawing.
        }
        fcad->ClearDrawingState();
        return;
    }

    if (fRunline1 && fRunline1->Visible && (ShapeType == 3 || ShapeType == 5 || ShapeType == PolygonTool)) {
        const TPointPairVector route = fcad->GetLastPolylinePoints();
        if (route.size() >= 2)
            fRunline1->SetRoute(route);
    }
}

// ---- Measurement and clicked position ----------------------------------------------------------------
double TFNav::PointBearing(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0)
        dx = 1e-16;
    double t = std::atan(dy / dx);
    if (dx < 0)
        t += M_PI;
    else if (dy / dx < 0)
        t += 2 * M_PI;
    return t;
}

void TFNav::fcadWorldMouseDown(TObject*, short Button, short, short, double X, double Y)
{
    if (Button == 2) {
        if (MeasureActive) {
            MeasureActive = false;
            fcad->EndDistanceMeasure();
            MeasureOriginX = MeasureOriginY = 0;
        } else {
            MeasureActive = true;
            MeasureOriginX = X;
            MeasureOriginY = Y;
            fcad->StartDistanceMeasure(X, Y);
        }
        return;
    }
    if (sStatusBar->Panels->Count() > 2) {
        const TFormatSettings dot;
        const String text = "Clicked: E" + FloatToStrF(X, ffFixed, 12, 2, dot) + ", N" +
                            FloatToStrF(Y, ffFixed, 12, 2, dot);
        TStatusPanel* panel = sStatusBar->Panels->Items[2];
        panel->Text = text;
        panel->Width = sStatusBar->Canvas->TextWidth(text) + 20;
    }
}

void TFNav::fcadWorldMouseMove(TObject*, short, double X, double Y, double, double)
{
    if (!MeasureActive || MeasureOriginX == 0 || MeasureOriginY == 0)
        return;
    const double distance = PointDistance(MeasureOriginX, MeasureOriginY, X, Y);
    // Axes exchanged: degrees clockwise from grid north.
    const double bearing = PointBearing(MeasureOriginY, MeasureOriginX, Y, X) * 180 / M_PI;
    fcad->UpdateDistanceMeasure(X, Y, distance, bearing);
}

// ---- Map-only view, keys, status bar -----------------------------------------------------------------
void TFNav::fcadDblClick(TObject*)
{
    const TPoint at = fcad->ScreenToClient(Mouse->CursorPos);
    if (!fcad->IsPointInGGAOverlay(at.X, at.Y) || !fRealtime)
        return;
    if (fRealtime->btHide->ImageIndex != 1) {
        fRealtime->btHide->Click();
        return;
    }
    ShowMapWithBars();
    fRealtime->btHide->ImageIndex = 0;
    if (WaterfallShown && fCanvas)
        fCanvas->Show();
}

void TFNav::ShowRealtimeBars()
{
    tRealtime->Visible = true;
    tDraw->Top = tRealtime->Top + tRealtime->Height;
    tDraw->Visible = true;
    pRealtime->Visible = true;
}

void TFNav::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    switch (Key) {
    case VK_ESCAPE:
        // The canvas ends a drawing on Escape without a draw-end event.
        UserDrawing = false;
        if (fRealtime && fRealtime->btHide->ImageIndex == 1)
            fRealtime->btHide->Click();
        if (TrackSelectMode) {
            TrackSelectMode = false;
            fcad->ClearSelection();
            SetStatusText(sStatusBar, 0, "");
        }
        if (ShapeSelectMode) {
            ShapeSelectMode = false;
            fcad->ClearSelection();
            SetStatusText(sStatusBar, 0, "");
        }
        break;
    case VK_F2:
        fcad->ToggleDepthSpeedDisplayMode();
        break;
    case VK_F3:
        fcad->ToggleGGAOverlayPosition();
        break;
    case VK_DELETE:
        bDelSelectedClick(this);
        Key = 0;
        break;
    default:
        break;
    }
}

void TFNav::sStatusBarDblClick(TObject*)
{
    TStatusPanels* panels = sStatusBar->Panels;
    if (panels->Count() < 4)
        return;
    const int x = sStatusBar->ScreenToClient(Mouse->CursorPos).X;
    // Where the panels are drawn: a long text widens its panel.
    const int beforeFolder = sStatusBar->PanelRect(3).Left;
    const int beforeLanguage = sStatusBar->PanelRect(3).Right;
    if (panels->Count() >= 5 && x >= beforeLanguage && x <= sStatusBar->PanelRect(4).Right) {
        TStatusPanel* language = panels->Items[4];
        language->Text = String(language->Text) == "EN" ? "TR" : "EN";
    } else if (x >= beforeFolder && x <= beforeLanguage && !CurrentFilePath.empty()) {
        ShellOpen(panels->Items[3]->Text);
    }
}

// ---- Other windows -----------------------------------------------------------------------------------
void TFNav::OpenLogFolder1Click(TObject*)
{
    if (fRealtime)
        fRealtime->btOpenLogFolder->Click();
}

void TFNav::Generate1Click(TObject*)
{
    Save1->Click();
    if (fRunline1) {
        LoadFormPlacement(fRunline1, false);
        fRunline1->Show();
    }
}

void TFNav::QuarexNTRIPClient1Click(TObject*)
{
    if (!frmNTRIPSettings)
        frmNTRIPSettings = new TfrmNTRIPSettings(this);
    if (ZGPS1 && ZGPS1->Active) {
        frmNTRIPSettings->SetGPSPort(ZGPS1->Handle, TQuarexSerialGPS::PortNumberToName(ZGPS1->Port));
        frmNTRIPSettings->UpdateVesselPosition(static_cast<double>(ZGPS1->Latitude()),
                                               static_cast<double>(ZGPS1->Longitude()),
                                               static_cast<double>(ZGPS1->Altitude()));
    }
    frmNTRIPSettings->Show();
}

// ---- Restart, exit, remote support -------------------------------------------------------------------
void TFNav::bRestartClick(TObject*)
{
    // The new copy starts once this one has saved its project, placements and view.
    Close();
    if (Application->Terminated || !Visible)
        StartProgram(Application->ExeName);
}

void TFNav::bExitClick(TObject* Sender)
{
    // As the menu's Exit: a process ended at once would lose the soundings still waiting for their logs, the
    // project and the run's end in the events log.
    Exit1Click(Sender);
}

void TFNav::RemoteSupport1Click(TObject*)
{
    StartProgram(ExtractFilePath(Application->ExeName) + "Pellarin");
}
