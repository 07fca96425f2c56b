// The main window's Import: KML/KMZ placemarks through the grid conversion, XYZ/TXT/CSV point lists with
// their depths as labels, and DXF drawings, each into a layer named after the file.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "daylogs/EventLog.h"
#include "exchange/PlacemarkCutOff.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/WorkWhilePainting.h"
#include "survey/CanvasJob.h"
#include "surveycore/LocalEllipsoid.h"
#include "survey/LocalGridTexts.h"
#include "surveycore/PointListFile.h"
#include "surveycore/QuarexKMZLoader.h"
#include "survey/UGPS.h"
#include "survey/unavigation.h"

namespace {

const char* const ImportFilter =
    "KML/KMZ Files [*.kml;*.kmz]|*.kml;*.kmz|XYZ Files [*.xyz;*.txt;*.csv]|*.xyz;*.txt;*.csv|AutoCAD R12 DXF "
    "[*.dxf]|*.dxf|All Files [*.*]|*.*";

const int AllLayerActions = 15;

bool IsPointListExtension(const String& ext)
{
    return ext == ".xyz" || ext == ".txt" || ext == ".csv";
}

// The file's last-write time as a date-time value, 0 when it cannot be read. Kept to the file system's
// own resolution, so a file written again within the same second still counts as changed.
TDateTime FileWriteTime(const String& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(std::filesystem::path(path), error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    const double seconds = std::chrono::duration<double>(system.time_since_epoch()).count();
    return seconds / 86400.0 + 25569.0;
}

// Part of the placemarks' bar for reading and converting them; drawing them takes the rest.
constexpr double ReadShare = 0.9;

// Reads and converts the placemarks on threads of their own while the window keeps painting: the bar runs
// without an end while the file or archive opens, then through the reading. Each point is converted as it is
// read, from its numbers. False with the loader's LastError when nothing was read.
bool ReadPlacemarks(TQuarexKMZLoader& loader, const String& path, const std::optional<TGridConversion>& grid,
                    TCanvasJob& job)
{
    std::atomic<double> readPart{-1};
    loader.OnConvert = [&grid](double lat, double lon, double& x, double& y) {
        TFNav::KmlToGrid(&grid, &x, &y, lat, lon);
    };
    return RunWhilePainting(
        [&] {
            try {
                return loader.LoadFile(path, &readPart);
            } catch (const Exception& e) {
                loader.LastError = e.Message;
                return false;
            }
        },
        [&] { job.Show(ReadShare * readPart.load(std::memory_order_relaxed)); });
}

// The loader's points, lines and names into the layer, on the window's thread: the canvas is its. Points
// first, then every line string and polygon of two points or more, then the names.
void DrawPlacemarks(TQuarexCanvas* canvas, const TQuarexKMZLoader& loader, int layer, TCanvasJob& job)
{
    std::size_t steps = loader.Placemarks.size();
    for (const TKMLPlacemark& placemark : loader.Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            steps += geometry.Type == gtPoint ? geometry.Points.size() : 1;
    std::size_t done = 0;
    const auto step = [&] {
        if (++done % 4096 == 0)
            job.Moved(ReadShare + (1 - ReadShare) * static_cast<double>(done) /
                                      static_cast<double>(std::max<std::size_t>(1, steps)));
    };

    const auto placed = [](const TKMLPoint& point) { return point.X != 0 || point.Y != 0; };
    for (const TKMLPlacemark& placemark : loader.Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries)
            if (geometry.Type == gtPoint)
                for (const TKMLPoint& point : geometry.Points) {
                    if (placed(point))
                        canvas->DrawPoint(point.X, point.Y, layer);
                    step();
                }
    for (const TKMLPlacemark& placemark : loader.Placemarks)
        for (const TKMLGeometry& geometry : placemark.Geometries) {
            if (geometry.Type == gtPoint || geometry.Points.size() < 2)
                continue;
            TWorldPoints vertices;
            vertices.reserve(geometry.Points.size());
            for (const TKMLPoint& point : geometry.Points)
                if (placed(point))
                    vertices.push_back({point.X, point.Y});
            canvas->AddPolyline(std::move(vertices), layer, false);
            step();
        }
    for (const TKMLPlacemark& placemark : loader.Placemarks) {
        if (!placemark.Name.empty())
            for (const TKMLGeometry& geometry : placemark.Geometries)
                if (!geometry.Points.empty() && placed(geometry.Points.front()))
                    canvas->TextAdd(layer, placemark.Name, geometry.Points.front().X, geometry.Points.front().Y, 0);
        step();
    }
}

} // namespace

// The numbers go to the prepared conversion as they are: a day's track of a million vertices is converted
// without a text made and read for each one.
void TFNav::KmlToGrid(const std::optional<TGridConversion>* Grid, double* x, double* y, double Lat, double Lon)
{
    const std::optional<Point2> grid = *Grid ? GeoToGridPoint(**Grid, Lat, Lon) : std::nullopt;
    if (!grid)
        return;
    *x = static_cast<double>((*grid)[0]);
    *y = static_cast<double>((*grid)[1]);
}

void TFNav::Import1Click(TObject*)
{
    OpenDialog1->Filter = ImportFilter;
    if (!OpenDialog1->Execute()) {
        EnsureNavigationLayers(fcad);
        return;
    }
    const String path = OpenDialog1->FileName;
    const String ext = LowerCase(ExtractFileExt(path));
    const String layerName = ChangeFileExt(ExtractFileName(path), "");

    // An unchanged point list keeps the points of its earlier import: the check comes before the layer is
    // emptied.
    TDateTime fileTime = 0;
    if (IsPointListExtension(ext)) {
        fileTime = FileWriteTime(path);
        const auto known = XyzImportTimes.find(path);
        if (known != XyzImportTimes.end() && known->second == fileTime) {
            ShowMessage("File unchanged since last import. Skipping.");
            return;
        }
    }

    int layer = fcad->LayerFindByName(layerName);
    if (layer >= 0)
        fcad->CadClearShapes(layer);
    else
        layer = fcad->LayerOpen(layerName);
    fcad->SetLayerAction(layer, AllLayerActions);

    if (ext == ".kml" || ext == ".kmz") {
        if (!ImportPlacemarks(path, layerName, layer))
            return;
    } else if (IsPointListExtension(ext)) {
        ImportPointList(path, layerName, layer, fileTime);
    } else if (ImportDrawing(path)) {
        // The drawing goes onto its own "_dxf_" layer; the layer above stays empty.
        SetCurrentFileStatus(path);
        AppendEventLog("Imported DXF: " + path, EventsLogFileName());
    }
    EnsureNavigationLayers(fcad);
}

bool TFNav::ImportDrawing(const String& path)
{
    TCanvasJob job(this);
    return fcad->DXFLoadReplace(path, job.Progress());
}

bool TFNav::ImportPlacemarks(const String& path, const String& layerName, int layer)
{
    if (String(FGPS->edSMA->Text).empty() || String(FGPS->edCM->Text).empty()) {
        ShowMessage("Please configure datum parameters in GPS Settings before importing KML/KMZ files.");
        return false;
    }
    if (const String problem = LocalEllipsoidProblem(FGPS->edSMA->Text, FGPS->edIF->Text); !problem.empty()) {
        ShowMessage(problem + ". Please correct the datum parameters in GPS Settings before importing KML/KMZ files.");
        return false;
    }
    const std::optional<TGridConversion> grid = LocalGridConversionNow();
    TQuarexKMZLoader loader;
    std::optional<TCanvasJob> job(std::in_place, this);
    if (!ReadPlacemarks(loader, path, grid, *job)) {
        job.reset(); // the window is whole again while the failure is said
        ShowMessage("Failed to load KML/KMZ file: " + loader.LastError);
        return true;
    }
    DrawPlacemarks(fcad, loader, layer, *job);
    job.reset();

    AppendEventLog("Imported KML/KMZ: " + path + " to layer: " + layerName, EventsLogFileName());
    SetCurrentFileStatus(path);
    fcad->WorldExtents();
    // A file cut short keeps what it holds, and the loss is said over the drawing.
    if (loader.CutOff)
        ShowMessage(PlacemarkCutOffText(path, loader.Placemarks.size()));
    return true;
}

void TFNav::ImportPointList(const String& path, const String& layerName, int layer, TDateTime fileTime)
{
    const auto fail = [&path](const String& reason) {
        ShowMessage("Failed to open XYZ file: " + path + "\n" + reason);
    };
    int error = 0;
    TReadingStream file(path, error);
    if (!file.IsOpen()) {
        fail(SysErrorMessage(error));
        return;
    }
    std::istream& in = file.Stream();

    // The file is read on a thread of its own while the window keeps painting (the first half of the bar),
    // then its points are drawn here (the second half).
    std::optional<TCanvasJob> job(std::in_place, this);
    std::error_code sizeError;
    const double size = std::max<double>(1, static_cast<double>(std::filesystem::file_size(path, sizeError)));
    std::atomic<std::uint64_t> bytesRead{0};
    TPointList list;
    try {
        list = RunWhilePainting([&] { return ReadPointList(in, &bytesRead); },
                                  [&] { job->Show(bytesRead.load(std::memory_order_relaxed) / size / 2); });
    } catch (const EInOutError& error) {
        job.reset(); // the window is whole again while the failure is said
        fail(error.Message);
        return;
    }
    // A file refused is read again on the next import, changed or not.
    XyzImportTimes[path] = fileTime;
    const std::vector<TListedPoint>& points = list.Points;
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        const TListedPoint& p = points[i];
        const long point = fcad->DrawPoint(p.X, p.Y, layer);
        if (point > 0) {
            fcad->SetShapePointSize(point, 1);
            fcad->SetShapePenWidth(point, 1);
        }
        const long label = fcad->TextAdd(layer, FloatToStrF(p.Z, ffFixed, 10, 2, TFormatSettings()), p.X, p.Y, 0);
        if (label > 0) {
            fcad->SetShapeTextAlign(label, 1);
            fcad->SetShapeTextJustify(label, 1);
        }
        if (i % 4096 == 4095)
            job->Moved(0.5 + 0.5 * (i + 1) / count);
    }

    const String refused =
        list.RefusedLines == 0 ? String() : ", " + std::to_string(list.RefusedLines) + " lines refused";
    AppendEventLog("Imported XYZ: " + path + " (" + IntToStr(count) + " points" + refused + ") to layer: " + layerName,
                   EventsLogFileName());
    SetCurrentFileStatus(path);
    fcad->WorldExtents();
    // Lines that hold no number to draw with are said over the drawing, each with its line.
    if (list.RefusedLines != 0) {
        String said = "XYZ file: " + path + "\n" + std::to_string(list.RefusedLines) +
                      " lines were refused and not drawn:";
        for (const String& refusal : list.Refusals)
            said += "\n" + refusal;
        if (list.RefusedLines > list.Refusals.size())
            said += "\n...";
        ShowMessage(said);
    }
}
