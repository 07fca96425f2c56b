// The projection choice boxes, and the grid and label controls that act on the map at once.
#include <algorithm>
#include <climits>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "survey/UGPS.h"

namespace {

void RepaintMap()
{
    if (FGPSLinks.fcad)
        FGPSLinks.fcad->Repaint();
}

} // namespace

bool TFGPS::AcceptSpacing(TLabeledEdit* edit)
{
    String& accepted = FAcceptedSpacings.at(edit);
    double value = 0;
    if (TryStrToFloat(edit->Text, value)) {
        accepted = edit->Text;
        return true;
    }
    const String typed = edit->Text;
    edit->Text = accepted;
    ShowMessage(edit->EditLabel->Caption + " \"" + typed + "\" is not a number; it stays " + accepted + ".");
    return false;
}

double TFGPS::SpacingOf(const TLabeledEdit* edit) const
{
    double value = 0;
    if (!TryStrToFloat(edit->Text, value))
        TryStrToFloat(FAcceptedSpacings.at(edit), value);
    return value;
}

void TFGPS::cLambert1Click(TObject*)
{
    eLCCSP1->Enabled = !cLambert1->Checked;
    eLCCSP2->Enabled = !cLambert1->Checked;
}

// The two "Use Projection" boxes answer each other, so exactly one of them is set.
void TFGPS::cbUseLCCProjectionClick(TObject*)
{
    cbUseTMProjection->Checked = !cbUseLCCProjection->Checked;
}

void TFGPS::cbUseTMProjectionClick(TObject*)
{
    cbUseLCCProjection->Checked = !cbUseTMProjection->Checked;
}

void TFGPS::cbGridVisibleClick(TObject*)
{
    TQuarexCanvas* map = FGPSLinks.fcad;
    if (!map)
        return;
    map->GridVisible = cbGridVisible->Checked;
    map->GridColor = cbGridColor->Selected;
    GridSettings.Visible = cbGridVisible->Checked;
    map->Repaint();
}

void TFGPS::cbGridColorChange(TObject*)
{
    TQuarexCanvas* map = FGPSLinks.fcad;
    if (!map)
        return;
    map->GridColor = cbGridColor->Selected;
    GridSettings.Color = cbGridColor->Selected;
    map->Repaint();
}

// Spacings 0 let the canvas choose its own step; GridSettings keeps its spacings until the next save.
void TFGPS::cbAutoGridClick(TObject*)
{
    GridSettings.AutoScale = cbAutoGrid->Checked;
    edGridSpacingX->Enabled = !cbAutoGrid->Checked;
    edGridSpacingY->Enabled = !cbAutoGrid->Checked;
    TQuarexCanvas* map = FGPSLinks.fcad;
    if (!map)
        return;
    map->GridSpacingX = cbAutoGrid->Checked ? 0.0 : SpacingOf(edGridSpacingX);
    map->GridSpacingY = cbAutoGrid->Checked ? 0.0 : SpacingOf(edGridSpacingY);
    map->Repaint();
}

void TFGPS::cbShowDepthLabelsClick(TObject*)
{
    DepthLabelSettings.Show = cbShowDepthLabels->Checked;
}

// Bound to the event-label size and to the screenshot interval: either sets the label size; the interval
// also sets the main window's screenshot timer.
void TFGPS::edEventLabelFontSizeChange(TObject* Sender)
{
    EventLabelFontSize = StrToIntDef(edEventLabelFontSize->Text, 24);
    RepaintMap();
    if (Sender != eScreenshotInterval || !FGPSLinks.tScreenshot)
        return;
    // Beyond 24 days the milliseconds would overflow; such an interval waits the longest the timer can.
    const int seconds = std::clamp(StrToIntDef(eScreenshotInterval->Text, 60), INT_MIN / 1000, INT_MAX / 1000);
    FGPSLinks.tScreenshot->Interval = seconds * 1000;
    FGPSLinks.tScreenshot->Enabled = seconds > 0;
}

void TFGPS::cbEventLabelColorChange(TObject*)
{
    EventLabelColor = cbEventLabelColor->Selected;
    RepaintMap();
}

void TFGPS::DeriveGlobals()
{
    GridSettings.Visible = cbGridVisible->Checked;
    GridSettings.AutoScale = cbAutoGrid->Checked;
    GridSettings.SpacingX = SpacingOf(edGridSpacingX);
    GridSettings.SpacingY = SpacingOf(edGridSpacingY);
    GridSettings.Color = cbGridColor->Selected;

    DepthLabelSettings.Show = cbShowDepthLabels->Checked;
    DepthLabelSettings.Spacing = SpacingOf(edDepthLabelSpacing);
    DepthLabelSettings.FontName = edDepthLabelFontName->Text;
    DepthLabelSettings.FontSize = StrToIntDef(edDepthLabelFontSize->Text, 12);
    DepthLabelSettings.TextColor = cbTextColor->Selected;

    EventLabelFontSize = StrToIntDef(edEventLabelFontSize->Text, 24);
    EventLabelColor = cbEventLabelColor->Selected;
}

void TFGPS::ApplyGridSettings()
{
    TQuarexCanvas* map = FGPSLinks.fcad;
    if (!map)
        return;
    map->GridVisible = GridSettings.Visible;
    map->GridSpacingX = GridSettings.AutoScale ? 0.0 : GridSettings.SpacingX;
    map->GridSpacingY = GridSettings.AutoScale ? 0.0 : GridSettings.SpacingY;
    map->GridColor = GridSettings.Color;
}
