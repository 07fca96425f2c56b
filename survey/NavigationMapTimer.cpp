// The main window's map tick: the latest GNSS position turned into grid coordinates on the local datum, the
// vessel symbol, the track, the depth labels and boxes, the status line and bar, the realtime window's GNSS
// values and the tick's own latency.
#include <cmath>

#include "platform/vcl/SysUtils.h"
#include "geodesy/ZoneWidth.h"
#include "survey/Bathymetry.h"
#include "survey/Latency.h"
#include "survey/MapTickCacheReading.h"
#include "survey/RealtimeData.h"
#include "surveycore/SounderMessageTypes.h"
#include "survey/UGPS.h"
#include "survey/UShape.h"
#include "survey/unavigation.h"
#include "surveycore/CurrentFix.h"
#include "survey/unavset.h"

namespace {

// Degrees-to-radians factor: 90 * Radian is Pi / 2, the quarter turn the vessel symbol adds to the
// heading for each beam line.
constexpr double Pi = 3.141592653589793;
constexpr double Radian = Pi / 180;

// "41°0'12.345"N": degrees, minutes and seconds of |value| with the hemisphere letter.
String DmsText(double value, char positive, char negative)
{
    // The sign only picks the hemisphere letter; the numbers come from the magnitude. Example:
    // -41.5 with 'N' and 'S' gives degrees 41, minutes trunc(0.5 * 60) = 30 and seconds 0, shown
    // as 41°30'0.000"S.
    const double v = std::fabs(value);
    const double degrees = std::trunc(v);
    const double minutes = std::trunc((v - degrees) * 60);
    const double seconds = ((v - degrees) * 60 - minutes) * 60;
    return IntToStr(static_cast<long long>(degrees)) + "\u00B0" + IntToStr(static_cast<long long>(minutes)) +
           "'" + FloatToStrF(seconds, ffFixed, 6, 3) + "\"" + (value >= 0 ? positive : negative);
}

} // namespace

// The settings window is needed to read the cache. On a failed read the message is said once, and
// the caller skips the tick. CachedDatumPair is copied only after a successful read.
bool TFNav::RebuildMapCache()
{
    if (!FGPS)
        return false;
    String failure;
    if (!ReadMapTickCache(*FGPS, FShape, MapCache, failure)) {
        ReportFailureOnce(failure + "; the map keeps its last grid position.");
        return false;
    }
    CachedDatumPair = MapCache.DatumPair;
    return true;
}

// Always returns lastValid, which a parsable text updates first. A null edit leaves it unchanged
// and says nothing. Because ReportFailureOnce drops repeats, each distinct bad text is reported
// once, not on every tick.
double TFNav::MapSettingNumber(const TCustomEdit* edit, const char* name, double& lastValid)
{
    double value = 0;
    if (edit && TryStrToFloat(edit->Text, value))
        lastValid = value;
    else if (edit)
        ReportFailureOnce(String(name) + " '" + edit->Text + "' is not a number; the last valid value stays in use.");
    return lastValid;
}

// Transverse Mercator is the default, also when there is no settings window. The Lambert box picks
// one standard parallel when cLambert1 is checked, and two otherwise.
TGridProjection TFNav::ChosenProjection() const
{
    if (!FGPS || !FGPS->cbUseLCCProjection->Checked)
        return TGridProjection::TransverseMercator;
    return FGPS->cLambert1->Checked ? TGridProjection::Lambert1SP : TGridProjection::Lambert2SP;
}

// A Lambert failure recorded in the cache refuses every Lambert position for the whole run. A
// Transverse Mercator position beyond the series width is only warned about once and is still
// projected.
bool TFNav::ProjectPosition(double latitude, double longitude, double altitude, TGridPosition& grid)
{
    const TGridProjection projection = ChosenProjection();
    if (projection != TGridProjection::TransverseMercator && !MapCache.LambertFailure.empty()) {
        ReportFailureOnce(MapCache.LambertFailure + "; Lambert positions cannot be computed in this run.");
        return false;
    }
    const double centralMeridian = GridCentralMeridian(MapCache, projection);
    if (projection == TGridProjection::TransverseMercator && BeyondTmSeriesWidth(longitude, centralMeridian))
        ReportFailureOnce("Positions more than " + FloatToStr(TmSeriesHalfWidthDegrees) +
                          " degrees of longitude from the central meridian " + FloatToStr(centralMeridian) +
                          " are outside the grid's zone: their Easting and Northing can be metres off. "
                          "Check the central meridian.");
    return ProjectToGrid(MapCache, projection, latitude, longitude, altitude, grid);
}

// The grid fields change only on success, so a failed projection leaves the last easting, northing
// and convergence in place.
bool TFNav::ConvertVesselPosition()
{
    TGridPosition grid;
    if (!ProjectPosition(VesselLatitude, VesselLongitude, VesselAltitude, grid))
        return false;
    GridEasting = grid.Easting;
    GridNorthing = grid.Northing;
    GridConvergence = grid.Convergence;
    return true;
}

// A grid position of exactly 0, 0 counts as no position yet and yields no area. Otherwise the
// result is a 128 by 128 pixel rectangle in screen coordinates, centred on the vessel.
std::vector<TRect> TFNav::VesselArea() const
{
    // The symbol's size follows the zoom; this much room shows it and its way ahead at the usual scales.
    constexpr int Room = 64;
    if (!fcad || (GridEasting == 0 && GridNorthing == 0))
        return {};
    int x = 0;
    int y = 0;
    fcad->WorldToScreen(GridEasting, GridNorthing, x, y);
    const TPoint at = fcad->ClientToScreen(TPoint(x, y));
    return {TRect(at.X - Room, at.Y - Room, at.X + Room, at.Y + Room)};
}

// Headings turn clockwise from grid north, so sin moves easting and cos moves northing. Example:
// with h = 0 the bow lies at (e, n + bow), starboard at (e + side, n) and port at (e - side, n).
// Three spokes and two bow edges make the arrow. Rings follow at FirstRadius plus i times
// RingInterval, and a RingCount of 0 draws none.
void TFNav::DrawVesselSymbol()
{
    // The tick asks for one repaint after it moved everything: clearing the old symbol paints nothing.
    fcad->ReplaceLayerShapes(VesselLayerId);
    if (GridEasting == 0 && GridNorthing == 0)
        return;
    if (Navset) {
        fcad->SetLayerPenFg(VesselLayerId, Navset->VesselColor->Selected);
        fcad->SetLayerPenWidth(VesselLayerId,
                               static_cast<int>(MapSettingNumber(Navset->VesselWidth, "Vessel width", MapTick.VesselWidth)));
    }
    const double e = GridEasting, n = GridNorthing;
    const double h = GridHeading * Radian;
    const double bow = MapCache.BowLength, side = MapCache.SideLength;
    const double bowE = e + bow * std::sin(h), bowN = n + bow * std::cos(h);
    const double starE = e + side * std::sin(h + Pi / 2), starN = n + side * std::cos(h + Pi / 2);
    const double portE = e + side * std::sin(h - Pi / 2), portN = n + side * std::cos(h - Pi / 2);
    fcad->DrawLine(e, n, bowE, bowN, VesselLayerId);
    fcad->DrawLine(e, n, starE, starN, VesselLayerId);
    fcad->DrawLine(e, n, portE, portN, VesselLayerId);
    fcad->DrawLine(bowE, bowN, starE, starN, VesselLayerId);
    fcad->DrawLine(bowE, bowN, portE, portN, VesselLayerId);
    for (int i = 0; i < MapCache.RingCount; ++i)
        fcad->DrawCircle(e, n, MapCache.FirstRadius + i * MapCache.RingInterval, VesselLayerId);
}

// Needs at least three panels but writes only the first two. The texts are kept in
// StatusPositionTexts so that ShowGnssStale can later recognise its own text and append the no-fix
// mark. Each panel is sized to its text plus 20 pixels.
void TFNav::ShowPositionInStatusBar()
{
    if (sStatusBar->Panels->Count() < 3)
        return;
    const String geographic = DmsText(VesselLatitude, 'N', 'S') + ", " + DmsText(VesselLongitude, 'E', 'W');
    const String grid = "E" + FloatToStrF(GridEasting, ffFixed, 12, 2) + ", N" + FloatToStrF(GridNorthing, ffFixed, 12, 2);
    StatusPositionTexts[0] = geographic;
    StatusPositionTexts[1] = grid;
    for (int i = 0; i < 2; ++i) {
        sStatusBar->Panels->Items[i]->Text = StatusPositionTexts[i];
        sStatusBar->Panels->Items[i]->Width = sStatusBar->Canvas->TextWidth(StatusPositionTexts[i]) + 20;
    }
}

// The first call only anchors the track. After that, a point is drawn only once the vessel has
// moved TrackDistance from the last drawn point. The anchor moves only when something is drawn, so
// slow drift still adds up to a segment.
void TFNav::ExtendTrack()
{
    const double e = GridEasting, n = GridNorthing;
    if (!MapTick.TrackStarted) {
        MapTick.LastTrackEasting = e;
        MapTick.LastTrackNorthing = n;
        MapTick.TrackStarted = true;
        return;
    }
    if (!Navset)
        return;
    const double distance = std::hypot(e - MapTick.LastTrackEasting, n - MapTick.LastTrackNorthing);
    if (distance < MapSettingNumber(Navset->TrackDistance, "Track distance", MapTick.TrackDistance))
        return;
    const char* name = "track_nofix";
    int* id = &TrackNoFixLayerId;
    TColor color = Navset->GridColor->Selected;
    // Quality 4 goes to track_fix, while 5, 2 and 3 go to track_float. Any other quality, 0
    // included, goes to track_nofix in the grid colour.
    const int quality = ZGPS1->FixQuality();
    if (quality == 4) {
        name = "track_fix";
        id = &TrackFixLayerId;
        color = Navset->ColorTracklines1->Selected;
    } else if (quality == 5 || quality == 2 || quality == 3) {
        name = "track_float";
        id = &TrackFloatLayerId;
        color = Navset->ColorTracklines0->Selected;
    }
    *id = fcad->LayerFindByName(name);
    // A missing layer is created by EnsureNavigationLayers and then looked up again.
    if (*id < 0) {
        EnsureNavigationLayers(fcad);
        *id = fcad->LayerFindByName(name);
    }
    // The layer's pen restyles all its shapes: set it only when it changes, before the new element takes it.
    const int width = static_cast<int>(MapSettingNumber(Navset->TrackWidth, "Track width", MapTick.TrackWidth));
    if (fcad->GetLayerPenFg(*id) != color)
        fcad->SetLayerPenFg(*id, color);
    if (fcad->GetLayerPenWidth(*id) != width)
        fcad->SetLayerPenWidth(*id, width);
    // Line mode joins the new point to the previous anchor; dot mode marks only the new point.
    if (Navset->cLineOrDot->Checked)
        fcad->DrawLine(e, n, MapTick.LastTrackEasting, MapTick.LastTrackNorthing, *id);
    else
        fcad->DrawPoint(e, n, *id);
    MapTick.LastTrackEasting = e;
    MapTick.LastTrackNorthing = n;
}

// The status line and source ages are refreshed on every tick. This happens before the early
// returns for a running canvas job or an unreadable cache, so the text stays current while the map
// waits.
void TFNav::tMapTimer(TObject*)
{
    const bool measuring = fLatency && fLatency->Visible;
    const TDateTime started = measuring ? Now() : TDateTime();
    const int quality = ZGPS1->FixQuality();
    const bool offsetsShown = Offsets && Offsets->Visible;

    // "-" shows that the offsets window holds the tide; "---" shows that no RTK level has been
    // measured.
    const String antenna = RtkLevelsKnown ? FloatToStrF(RtkElevation, ffFixed, 20, 2) : String("---");
    String tide = offsetsShown ? String("-") : RtkLevelsKnown ? FloatToStrF(RtkTide, ffFixed, 20, 2) : String("---");
    double speed = 0;
    if (fRealtime) {
        fRealtime->Fixed->Caption = IntToStr(quality);
        fRealtime->LAntennaH->Caption = antenna;
        fRealtime->LTideHt->Caption = tide;
        fRealtime->SatelliteLabel->Caption = IntToStr(ZGPS1->Satellites());
        tide = fRealtime->LTideHt->Caption;
        // The speed caption is in knots (ZGPS1SpeedChange divides by 1.852). Without the realtime
        // window, or on text that does not parse, the status shows 0.0 kn.
        if (!TryStrToFloat(fRealtime->Speed->Caption, speed))
            speed = 0;
    }

    GGAFixQuality = quality;
    // A value not known is "---" without its unit.
    const auto metres = [](const String& value) { return value == "---" ? value : value + " m"; };
    String status = Format("%s | Spd: %s kn | SV: %d | Ant: %s | Tide: %s", FixKindName(quality).c_str(),
                           FloatToStrF(speed, ffFixed, 10, 1).c_str(), ZGPS1->Satellites(),
                           metres(antenna).c_str(), metres(tide).c_str());
    if (FGPS && FGPS->SensorEnabled->Checked && SoundedDepth() > 0)
        status += Format(" | Depth: %.2f m", SoundedDepth());
    GGAStatusText = status;
    ShowSourceAges();

    // A job that reads or changes the drawing runs: the view, the vessel and the track wait for it.
    if (CanvasJobRunning)
        return;
    // The cache is filled lazily. A failing read is retried on every tick but is reported only
    // once.
    if (!MapCache.Filled && !RebuildMapCache())
        return;

    // A stale position (the receiver fell silent) is neither converted nor drawn nor added to the track.
    if (VesselPositionValid) {
        if (!ConvertVesselPosition())
            return;
        const double heading = FGPS->GyroEnabled->Checked ? GyroHeading : static_cast<double>(ZGPS1->Course());
        // Example: a course of 90 with a convergence of 1.5 gives a grid heading of 91.5, which
        // the symbol is drawn with.
        GridHeading = heading + GridConvergence;

        // While the user draws the view holds still under the mouse; the position is still converted.
        if (FollowingVessel && !UserDrawing)
            fcad->WorldPan(GridEasting - (fcad->WorldLeft + fcad->WorldRight) / 2,
                           GridNorthing - (fcad->WorldTop + fcad->WorldBottom) / 2);
        else
            fcad->Refresh();
        DrawVesselSymbol();
        ShowPositionInStatusBar();
        ExtendTrack();

        // A depth label needs a depth above 0 and a grid position other than the 0, 0 that means
        // none yet.
        if (DepthLabelSettings.Show && SoundedDepth() > 0 && (GridEasting != 0 || GridNorthing != 0)) {
            fcad->SetDepthLabelSettings(DepthLabelSettings.Show, DepthLabelSettings.Spacing,
                                        DepthLabelSettings.FontName, DepthLabelSettings.FontSize,
                                        DepthLabelSettings.TextColor);
            fcad->AddDepthLabel(GridEasting, GridNorthing, SoundedDepth());
        }
    } else {
        fcad->Refresh();
    }

    if (SoundedDepth() > 0) {
        // A frequency that measured nothing, or that a sounder of one frequency lacks, is "---".
        const bool single = FGPS && SingleFrequency(FGPS->cSBESMessage->Text);
        const bool lowShown = fRealtime && fRealtime->DepthFrameLo->Visible;
        // NaN marks the low frequency as not shown. A hidden low frame passes 0 instead of the
        // measured value.
        const double low = single || TrueDepthLow <= 0 ? std::nan("") : lowShown ? TrueDepthLow : 0;
        fcad->SetCurrentDepth(TrueDepthHigh > 0 ? TrueDepthHigh : std::nan(""), low, true);
    }
    // Sent on every tick, even without depth, from SpeedKnots as set by the RMC or VTG lines.
    fcad->SetCurrentSpeed(SpeedKnots, true);

    if (measuring) {
        // Measured on the calendar clock, so a tick across the hour or midnight keeps its true length.
        const long latency = std::lround((Now() - started) * 86400000.0);
        ++MapTick.LatencyCount;
        // Incremental mean. Example: a mean of 10 over 2 ticks, followed by a latency of 16, gives
        // (2 * 10 + 16) / 3 = 12.
        MapTick.LatencyMean = ((MapTick.LatencyCount - 1) * MapTick.LatencyMean + latency) / MapTick.LatencyCount;
        fLatency->eCurrentLatency->Text = Format("%ld", latency);
        fLatency->eLatencyAveraged->Text = FloatToStrF(MapTick.LatencyMean, ffFixed, 20, 1);
    }
}
