/*
 * Builds survey run lines from a route drawn on the map canvas. Draw Route empties the runline
 * layer, readies the layer "Quarex_Route" and switches the canvas to drawing on it; the finished
 * route arrives through SetRoute, which generates at once. GenerateRunlines redraws the route and
 * the computed lines onto one layer, and every change of spacing, length or line type regenerates
 * while RouteValid holds. Settings are read when the form is created and written only by Generate.
 */
#include "survey/URunlines.h"

#include <cmath>
#include <memory>

#include "canvas/QuarexCanvas.h"
#include "daylogs/EventLog.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationHost.h"
#include "surveycore/RunlineGeometry.h"
#include "survey/VelmoraIni.h"

TfRunline1* fRunline1 = nullptr;

namespace {

const String Section = "RUNLINE";
const String RouteLayerName = "Quarex_Route";
const String RunlineLayerName = "Quarex_Runlines";

// Null without a navigation host; each caller then skips its canvas work.
TQuarexCanvas* MapCanvas()
{
    const TNavigationHost* host = NavigationHost();
    return host ? host->MapCanvas() : nullptr;
}

String RouteStatus(std::size_t points)
{
    return "Route: " + IntToStr(static_cast<int>(points)) + " points";
}

// The edit's number under the program's format ('.' decimal separator); `fallback` when the text is not a
// finite number or the number is 0 or less.
double PositiveOr(const String& text, double fallback)
{
    // Examples: "12.5" gives 12.5; "0", "-3" and a text that does not convert give the fallback.
    long double value = 0;
    if (!TryStrToFloat(text, value, FormatSettings) || !std::isfinite(static_cast<double>(value)) || value <= 0)
        return fallback;
    return static_cast<double>(value);
}

TLabeledEdit* PlaceStepEdit(TWinControl* parent, const String& label, int top, const String& text)
{
    // The label sits left of the edit, which is why the edit starts 80 px in.
    auto* edit = Place<TLabeledEdit>(parent, 80, top, 100, 23);
    edit->EditLabel->Caption = label;
    edit->LabelPosition = lpLeft;
    edit->Text = text;
    return edit;
}

} // namespace

TfRunline1::TfRunline1(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fRunline1";
    Caption = "Runline Generator";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsToolWindow;
    FormStyle = fsStayOnTop;
    Font->Name = "Segoe UI";
    Font->Size = 9;
    ClientWidth = 320;
    ClientHeight = 280;

    gStep1 = Place<TGroupBox>(this, 8, 8, 304, 56);
    gStep1->Caption = "Step 1: Draw Route";
    lRouteStatus = PlaceLabel(gStep1, "No route drawn", 10, 26);
    lRouteStatus->Font->Color = clGray;
    bDrawRoute = PlaceButton(gStep1, "Draw Route", 200, 20, 94);

    gStep2 = Place<TGroupBox>(this, 8, 70, 304, 80);
    gStep2->Caption = "Step 2: Spacing (meters)";
    eSpacing = PlaceStepEdit(gStep2, "Spacing", 20, "10");
    eLength = PlaceStepEdit(gStep2, "Length", 48, "100");

    gStep3 = Place<TGroupBox>(this, 8, 156, 304, 52);
    gStep3->Caption = "Step 3: Line Type";
    rbPerpendicular = Place<TRadioButton>(gStep3, 10, 22, 120, 20);
    rbPerpendicular->Caption = "Perpendicular";
    rbPerpendicular->Checked = true;
    rbParallel = Place<TRadioButton>(gStep3, 150, 22, 120, 20);
    rbParallel->Caption = "Parallel";

    gActions = Place<TGroupBox>(this, 8, 214, 304, 58);
    gActions->Caption = "Actions";
    bGenerate = PlaceButton(gActions, "Generate", 10, 22, 90);
    bGenerate->Font->Style = TFontStyles() << fsBold;
    bGenerate->Font->Color = clGreen;
    bClear = PlaceButton(gActions, "Clear", 106, 22, 90);
    bClose = Place<TBitBtn>(gActions, 202, 22, 90, 25);
    bClose->Kind = bkClose;

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    bDrawRoute->OnClick = [this](TObject* s) { bDrawRouteClick(s); };
    eSpacing->OnChange = [this](TObject* s) { eSpacingChange(s); };
    eLength->OnChange = [this](TObject* s) { eLengthChange(s); };
    rbPerpendicular->OnClick = [this](TObject* s) { rbPerpendicularClick(s); };
    rbParallel->OnClick = [this](TObject* s) { rbParallelClick(s); };
    bGenerate->OnClick = [this](TObject* s) { bGenerateClick(s); };
    bClear->OnClick = [this](TObject* s) { bClearClick(s); };
}

void TfRunline1::FormCreate(TObject*)
{
    // Assigning the edits fires their change handlers, which do nothing here because RouteValid is
    // still false; missing keys give 10, 100 and perpendicular.
    const auto ini = std::make_unique<TIniFile>(VelmoraIniFileName());
    eSpacing->Text = ini->ReadString(Section, "Spacing", "10");
    eLength->Text = ini->ReadString(Section, "Length", "100");
    rbPerpendicular->Checked = ini->ReadBool(Section, "Perpendicular", true);
    // Kept the opposite of the other button so exactly one line type is checked.
    rbParallel->Checked = !rbPerpendicular->Checked;
    RouteValid = false;
    SetStatus("No route drawn", clGray);
}

void TfRunline1::FormShow(TObject*)
{
    LoadFormPlacement(this, false);
}

void TfRunline1::SetStatus(const String& text, TColor color)
{
    lRouteStatus->Caption = text;
    lRouteStatus->Font->Color = color;
}

void TfRunline1::ClearRunlines()
{
    TQuarexCanvas* canvas = MapCanvas();
    // Before the first generation RunlineLayer is -1 and nothing is cleared; the route layer is
    // never touched here.
    if (RunlineLayer != -1 && canvas) {
        canvas->CadClearShapes(RunlineLayer);
        canvas->Invalidate();
    }
}

void TfRunline1::bDrawRouteClick(TObject*)
{
    ClearRunlines();
    Route.clear();
    RouteValid = false;
    TQuarexCanvas* canvas = MapCanvas();
    if (!canvas)
        return;
    // An existing route layer is emptied rather than reopened, so only the route about to be drawn
    // stays on it.
    int layer = canvas->LayerFindByName(RouteLayerName);
    if (layer == -1)
        layer = canvas->LayerOpen(RouteLayerName);
    else
        canvas->CadClearShapes(layer);
    // Drawing goes onto the route layer; until SetRoute receives a route of two points or more,
    // RouteValid stays false and no control change regenerates.
    canvas->CurrentLayer = layer;
    canvas->ToolMode = 5;
    canvas->KeepToolMode = false;
    SetStatus("Drawing... (right-click to finish)", clBlue);
    canvas->Invalidate();
}

void TfRunline1::SetRoute(const TPointPairVector& points)
{
    Route = points;
    // A single point or an empty list leaves RouteValid false: the status turns red and no
    // generation runs.
    RouteValid = Route.size() >= 2;
    if (!RouteValid) {
        SetStatus("Need at least 2 points", clRed);
        return;
    }
    SetStatus(RouteStatus(Route.size()), clGreen);
    GenerateRunlines();
}

void TfRunline1::eSpacingChange(TObject*)
{
    // The changed text is used at once but stored only when Generate is pressed.
    if (RouteValid)
        GenerateRunlines();
}

void TfRunline1::eLengthChange(TObject*)
{
    if (RouteValid)
        GenerateRunlines();
}

void TfRunline1::rbPerpendicularClick(TObject*)
{
    if (RouteValid)
        GenerateRunlines();
}

void TfRunline1::rbParallelClick(TObject*)
{
    if (RouteValid)
        GenerateRunlines();
}

void TfRunline1::bGenerateClick(TObject*)
{
    // Without a valid route nothing is generated or stored.
    if (!RouteValid) {
        ShowMessage("Please draw a route first.");
        return;
    }
    GenerateRunlines();
    // The settings are written after the generation, and only from this button.
    TMemIniFile ini(VelmoraIniFileName());
    ini.WriteString(Section, "Spacing", eSpacing->Text);
    ini.WriteString(Section, "Length", eLength->Text);
    ini.WriteBool(Section, "Perpendicular", rbPerpendicular->Checked);
    ini.UpdateFile();
}

void TfRunline1::bClearClick(TObject*)
{
    ClearRunlines();
    // Only the runline layer is emptied; shapes on the route layer stay on the canvas.
    Route.clear();
    RouteValid = false;
    SetStatus("No route drawn", clGray);
}

void TfRunline1::GenerateRunlines()
{
    if (Route.size() < 2)
        return;
    // A text that is not a positive number falls back: spacing "abc" gives 10 m, length "0" gives
    // 100 m.
    const double spacing = PositiveOr(eSpacing->Text, 10.0);
    const double length = PositiveOr(eLength->Text, 100.0);
    // The log records the texts as typed, before any fallback.
    AppendEventLog("Runlines generated - Spacing: " + AnsiString(eSpacing->Text) + ", Length: " +
                       AnsiString(eLength->Text),
                   EventsLogFileName());
    TQuarexCanvas* canvas = MapCanvas();
    if (!canvas)
        return;
    // Looked up by name on every generation, so a layer that is no longer there is opened again.
    RunlineLayer = canvas->LayerFindByName(RunlineLayerName);
    if (RunlineLayer == -1)
        RunlineLayer = canvas->LayerOpen(RunlineLayerName);
    // The layer is emptied and the route drawn onto it first, so it shows the route under its
    // lines.
    canvas->CadClearShapes(RunlineLayer);
    canvas->DrawPolyline(Route, RunlineLayer, false);
    // Both builders take the same route, spacing and length; the radio button alone picks which
    // one runs.
    const TRunlines lines = rbPerpendicular->Checked ? PerpendicularRunlines(Route, spacing, length)
                                                     : ParallelRunlines(Route, spacing, length);
    for (const auto& line : lines.Lines)
        canvas->DrawPolyline(line, RunlineLayer, false);
    // The status tells when the limit cut the generation short, and goes back once a change lifts it.
    if (lines.Capped)
        SetStatus(RouteStatus(Route.size()) + ", stopped at " + IntToStr(static_cast<int>(MaxRunlines)) + " lines",
                  clRed);
    else
        SetStatus(RouteStatus(Route.size()), clGreen);
    // One repaint after all shapes are drawn.
    canvas->Invalidate();
}
