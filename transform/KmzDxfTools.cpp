// The tab "KMZ DXF Tools" of Zentova's main window and the KMZ buttons of the grids: KML/KMZ read into
// grdKMZ, KMZ to DXF, DXF read into the preview, preview to KML or KMZ. The preview's painting and mouse
// handling are in CadPreview.cpp.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "exchange/KmlDocumentFile.h"
#include "exchange/KmlText.h"
#include "exchange/KmzArchive.h"
#include "exchange/PlacemarkCutOff.h"
#include "geodesy/NumberText.h"
#include "geodesy/TransverseMercator.h"
#include "platform/os/Shell.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/LargeText.h"
#include "platform/vcl/SysUtils.h"
#include "transform/ShownAngles.h"
#include "transform/ConversionGrid.h"
#include "transform/CoordinateConversion.h"
#include "transformcore/DxfPreview.h"
#include "transformcore/DxfToKml.h"
#include "transformcore/KmlPlacemarks.h"
#include "transformcore/KmzExport.h"
#include "transformcore/KmzGridRows.h"
#include "transformcore/KmzToDxf.h"
#include "transformcore/LoadCounts.h"
#include "transform/ParameterBuilders.h"
#include "transform/ProgressLoop.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uTMParameters.h"

namespace {

// The path chosen for a grid's KMZ: the coordinate file opened last, else the save dialog's choice.
bool ChooseKmzPath(TOpenDialog* opened, TSaveDialog* save, String& path)
{
    path = opened->FileName;
    if (!path.empty())
        return true;
    if (!save->Execute())
        return false;
    path = save->FileName;
    return true;
}

// Exports the grid's points as KMZ with the progress window, which offers Cancel, and says how it went.
void ExportGridToKmz(TStringGrid* grid, const String& path)
{
    const TGridPointSource points = [grid](long long row, TGridPointTexts& texts) {
        // Row 0 is the title row whatever FixedRows became when the grid was emptied to it.
        const long long r = 1 + row;
        if (r >= grid->RowCount)
            return false;
        const int at = static_cast<int>(r);
        texts.Name = Trim(grid->Cells[0][at]);
        texts.Latitude = Trim(PointText(grid, 1, at));
        texts.Longitude = Trim(PointText(grid, 2, at));
        texts.Height = grid->ColCount >= 4 ? Trim(grid->Cells[3][at]) : String("0");
        return true;
    };
    TKmzExportResult result;
    {
        TProgressLoop progress(2 * std::max(0, grid->RowCount - 1), true, true);
        result = ExportPointsToKmz(points, path, [&](long long done) { return progress.Running(done); });
    }
    if (const String message = KmzExportMessage(result); !message.empty())
        ShowMessage(message);
    if (result.Outcome == TKmzOutcome::Written)
        ShellOpen(result.ArchivePath);
}

// Explorer's "/select," on Linux: the folder that holds the file, in the desktop's file manager.
void ShowInFolder(const String& path)
{
    ShellOpen(ExtractFileDir(path));
}

// The KML text of a file as read. The placemark search runs over Text() and gives back the room of what it has
// passed, so a long line string's text and its rows are never held whole together.
struct TKmlContent {
    String Bytes;
    // After a UTF-8 byte order mark.
    size_t Start = 0;
    // The bytes keep the file's line ends; a name's are made CR LF as in KmlText.
    bool CrLfNames = false;
    // Why there is no text, when there is none.
    String Missing;
    std::string_view Text() const { return std::string_view(Bytes).substr(Start); }
};

// Why a KML text is none to search: binary data, or neither a <kml> element nor a placemark; empty when it is
// one. A KML document without placemarks is still KML, and is read as such.
String NotKmlReason(std::string_view text)
{
    if (text.find("<kml") != std::string_view::npos || text.find("<Placemark") != std::string_view::npos)
        return {};
    if (text.find('\0') != std::string_view::npos)
        return "it holds binary data, not KML text.";
    return "it holds no KML: neither a <kml> element nor a placemark.";
}

// The KML text of a ".kmz" or ".kml" file; none, with the reason, for any other extension or when there is
// none inside.
TKmlContent ReadKmlContent(const String& path)
{
    const String extension = LowerCase(ExtractFileExt(path));
    TKmlContent content;
    if (extension == ".kmz") {
        bool notZip = false;
        TKmzDocument document = ReadFirstKmlMember(path, MaxKmlDocumentBytes, &notZip);
        switch (document.Status) {
        case TKmzStatus::Ok:
            content.Bytes = std::move(document.Bytes);
            if (content.Bytes.empty())
                content.Missing = "the KML document in the archive is empty.";
            return content;
        case TKmzStatus::CannotOpen:
            throw EFOpenError("Cannot open file \"" + path + "\": " + document.Reason);
        case TKmzStatus::NoKml:
            if (notZip)
                throw EInOutError("\"" + path + "\" is not a KMZ archive: " + document.Reason);
            content.Missing = "the archive holds no member whose name holds \".kml\".";
            return content;
        case TKmzStatus::Unreadable:
            throw EInOutError("The KML document in \"" + path + "\" cannot be read: " + document.Reason);
        }
        return content;
    }
    if (extension != ".kml") {
        content.Missing = "only .kml and .kmz files are read.";
        return content;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > MaxKmlDocumentBytes)
        throw EInOutError("\"" + path + "\" is too large for a KML file");
    if (!ReadFileBytes(path, content.Bytes, MaxKmlDocumentBytes))
        throw FileOpenError(path);
    if (content.Bytes.empty())
        content.Missing = "the file is empty.";
    const std::string_view bytes = content.Bytes;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        content.Bytes = KmlText(bytes);
        return content;
    }
    // Only the names show line ends: the whole text is not copied to change them.
    content.Start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    content.CrLfNames = true;
    return content;
}

// The rows whose texts size the columns: enough to show the widths of a file's values; measuring all of half
// a million rows would hold the window.
constexpr int MeasuredKmzRows = 1000;

std::vector<TPlacemarkRow> GridRows(TStringGrid* grid)
{
    const TGridCells& cells = static_cast<const TStringGrid*>(grid)->Texts();
    std::vector<TPlacemarkRow> rows(static_cast<size_t>(std::max(0, cells.RowCount() - 1)));
    for (size_t i = 0; i < rows.size(); ++i)
        GetPlacemarkRow(cells, static_cast<int>(i) + 1, rows[i]);
    return rows;
}

void ResetKmzGrid(TStringGrid* grid)
{
    int column = 0;
    for (const char* title : {"Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude"})
        grid->Cells[column++][0] = title;
    FitColumnsToTexts(grid, 0);
    grid->RowCount = 2;
    for (int c = 0; c < grid->ColCount; ++c)
        grid->Cells[c][1] = "";
}

// Why the selector `eDatum7` cannot serve a conversion now; "" when it can. Datums of one name would make
// the parameter builders run from A to B whatever the selector says.
String SelectorProblem(TEdit* selector)
{
    if (const String problem = DatumNamesProblem(); !problem.empty())
        return problem;
    if (selector->Text != fd->TargetDatumName->Text && selector->Text != fd->SourceDatumName->Text)
        return "Click \"Datum Name\" to select the datum of the coordinates first.";
    return {};
}

// The engine's three parameter texts for the selector's datum on both sides of the chain.
struct TKmzDatumTexts {
    String Tm;
    String Ellipsoids;
    String Datums;
};

TKmzDatumTexts ComposeSelectorTexts(TEdit* selector)
{
    TKmzDatumTexts texts;
    texts.Tm = ComposeTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                                   fTMParameters->FN);
    texts.Ellipsoids = ComposeEllipsoidPair(fd->TargetDatumName, fd->SourceDatumName, selector, selector, fd->WGSa,
                                            fd->WGSf_1, fd->LOCa, fd->LOCf_1);
    texts.Datums = ComposeDatumPair(fd->TargetDatumName, fd->SourceDatumName, selector, selector, fd->WGSa,
                                    fd->WGSf_1, fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy,
                                    fd->WGSdz, fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz,
                                    fd->LOCdx, fd->LOCdy, fd->LOCdz);
    return texts;
}

// Two numbers of an engine result, or nothing.
std::optional<std::pair<double, double>> TwoNumbers(const String& result)
{
    long double values[2] = {0, 0};
    if (result.empty() || !ReadAllNumbers(result, values, NumberWidth::Double))
        return std::nullopt;
    return std::make_pair(static_cast<double>(values[0]), static_cast<double>(values[1]));
}

// Why a drawing gave the preview no rows.
String DxfPreviewFailure(TDxfPreviewEnd end, const TDxfFile& file, const TDxfPreviewRefused& refused)
{
    switch (end) {
    case TDxfPreviewEnd::Binary:
        return "Binary DXF files are not supported.";
    case TDxfPreviewEnd::LineTooLong:
    case TDxfPreviewEnd::ReadFailed:
        return file.Fault();
    case TDxfPreviewEnd::CutShort:
        return "The file is cut short within an entity: the group code on line " +
               IntToStr(static_cast<long long>(file.LineNumber())) + " has no value line.";
    case TDxfPreviewEnd::Empty:
        return "The file is empty.";
    case TDxfPreviewEnd::NoEntities:
        return "It is not a DXF drawing: it has no ENTITIES section.";
    case TDxfPreviewEnd::NoVertex:
        if (refused.Entities > 0)
            return "Every POINT, LINE and POLYLINE vertex of it has a coordinate that is not a finite number (" +
                   IntToStr(refused.Entities) + (refused.Entities == 1 ? " entity" : " entities") + ", first: line " +
                   IntToStr(static_cast<long long>(refused.FirstLine)) + ").";
        return "Its ENTITIES section holds no POINT, LINE or POLYLINE entity.";
    case TDxfPreviewEnd::Read:
        break;
    }
    return {};
}

String CountsText(const TDxfFeatureCounts& counts)
{
    return CountOf(counts.Points, "point") + ", " + CountOf(counts.Lines, "line") + ", " +
           CountOf(counts.Polygons, "polygon");
}

} // namespace

void TGeoForm::SpeedButton64Click(TObject*)
{
    String path;
    if (datumTrGrid1 && ChooseKmzPath(OpenDialog1, SaveKMZFile, path))
        ExportGridToKmz(datumTrGrid1, path);
}

void TGeoForm::SpeedButton79Click(TObject*)
{
    String path;
    if (utmDMS && ChooseKmzPath(OpenDialog1, SaveKMZFile, path))
        ExportGridToKmz(utmDMS, path);
}

void TGeoForm::bKMZOpenClick(TObject*)
{
    if (!OpenKMZFile->Execute())
        return;
    const String path = OpenKMZFile->FileName;
    // The file is read and searched on a thread of its own while the windows keep painting; the button waits.
    struct TReading {
        TSpeedButton* Button;
        explicit TReading(TSpeedButton* button) : Button(button) { Button->Enabled = false; }
        ~TReading() { Button->Enabled = true; }
    } reading(bKMZOpen);
    TKmlContent content = WhilePainting<TKmlContent>([&] { return ReadKmlContent(path); });
    if (content.Text().empty()) {
        ShowMessage("No KML content found in \"" + path + "\": " +
                    (content.Missing.empty() ? String("the file holds only a byte order mark.") : content.Missing));
        return;
    }
    if (const String reason = NotKmlReason(content.Text()); !reason.empty()) {
        ShowMessage("No KML content found in \"" + path + "\": " + reason);
        return;
    }
    ResetKmzGrid(grdKMZ);
    try {
        // Read on the thread into texts of their own, which then take the place of the grid's.
        TGridCells cells = grdKMZ->Texts();
        TPlacemarkReading search;
        search.CrLfNames = content.CrLfNames;
        const std::string_view text = content.Text();
        search.Passed = [text](size_t offset) { GiveBackPages(text.data(), offset); };
        const TKmlPlacemarks placemarks =
            WhilePainting<TKmlPlacemarks>([&] { return ReadPlacemarkRows(text, search, cells); });
        content = TKmlContent();
        if (placemarks.TooManyRows) {
            ShowMessage("\"" + path + "\" holds more than " + IntToStr(static_cast<int>(MaxKmzGridRows)) +
                        " coordinates, the most this list shows.");
            return;
        }
        grdKMZ->RowCount = cells.RowCount();
        grdKMZ->Texts() = std::move(cells);
        FitColumnsToTexts(grdKMZ, MeasuredKmzRows);
        gKMZView->Caption = "KMZ View - " + ExtractFileName(path) + " (" +
                            CountsText({placemarks.Points, placemarks.Lines, placemarks.Polygons}) + ")";
        KmzSourcePath = path;
        Status->Panels->Items[2]->Text = path;
        const String csvPath = path + ".csv";
        if (!WritePlacemarkCsv(grdKMZ->Texts(), csvPath))
            ShowMessage(FileFailureText("Cannot write file", csvPath));
        // A file cut short keeps the rows it holds, and the loss is said over them.
        if (placemarks.CutOff)
            ShowMessage(PlacemarkCutOffText(path, static_cast<size_t>(placemarks.Placemarks)));
    } catch (const Exception&) {
        ShowMessage("Error parsing KML content.");
    }
}

void TGeoForm::eDatum7Click(TObject*)
{
    if (fd->TargetDatumName->Text == fd->SourceDatumName->Text) {
        ShowMessage(SelectorProblem(eDatum7));
        return;
    }
    ToggleDatumName(eDatum7, fd->TargetDatumName, fd->SourceDatumName);
    ColorDatumSelector(eDatum7, fd->TargetDatumName, fd->SourceDatumName);
}

void TGeoForm::bKMZtoDXFClick(TObject*)
{
    const std::vector<TPlacemarkRow> rows = GridRows(grdKMZ);
    if (std::none_of(rows.begin(), rows.end(), [](const TPlacemarkRow& row) { return IsFeatureKind(row[0]); })) {
        ShowMessage("No points, lines or polygons found in the loaded data.");
        return;
    }
    if (KmzSourcePath.empty()) {
        ShowMessage("No source file loaded.");
        return;
    }
    if (const String problem = SelectorProblem(eDatum7); !problem.empty()) {
        ShowMessage(problem);
        return;
    }
    RequireTmParameters();
    RequirePlacemarkNumbers(rows);
    const String output = KmzSourcePath + ".dxf";
    const TKmzDatumTexts texts = ComposeSelectorTexts(eDatum7);
    const TGridProjector project = [&](long double lat, long double lon) {
        return TwoNumbers(GeoToGrid(GeneralText(lat) + " " + GeneralText(lon), texts.Datums, texts.Tm,
                                    texts.Ellipsoids));
    };
    TDxfFeatureCounts counts;
    if (!WriteFileAtomically(output, PlacemarkRowsDxf(rows, project, counts)))
        throw FileCreateError(output);

    ShowMessage("DXF file created: " + output + "\n" + CountsText(counts) + " converted.\nUTM: CM=" +
                fTMParameters->CM->Text + ", RL=" + fTMParameters->RL->Text + ", SF=" + fTMParameters->SF->Text +
                ", FE=" + fTMParameters->FE->Text + ", FN=" + fTMParameters->FN->Text);
    DxfPath = output;
    Status->Panels->Items[2]->Text = output;
    ShowInFolder(output);

    TCadListWriter preview(CadXList, CadYList, CadKindList, CadIdList, CadMinX, CadMaxX, CadMinY, CadMaxY);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!IsFeatureKind(rows[i][0]))
            continue;
        const TPlacemarkPosition position = PlacemarkPosition(rows[i], static_cast<int>(i) + 1);
        if (const auto grid = project(position.Latitude, position.Longitude))
            preview.Append(grid->first, grid->second, Trim(rows[i][0]), rows[i][2]);
    }
    pbCAD->Invalidate();
}

void TGeoForm::bDXFOpenClick(TObject*)
{
    String path;
    {
        const std::unique_ptr<TOpenDialog> dialog(new TOpenDialog(this));
        dialog->Filter = "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*";
        dialog->Title = "Open DXF File";
        if (!dialog->Execute())
            return;
        path = dialog->FileName;
    }
    TDxfFile file;
    file.CarriageReturnEndsLine = true;
    errno = 0;
    if (!file.Open(path)) {
        ShowMessage(DxfLoadFailureText(path, SysErrorMessage(errno != 0 ? errno : EIO)));
        return;
    }
    // Read into lists of its own, so that a refused file leaves the preview as it was.
    TCadCoordinateList xs, ys;
    TCadKindList kinds;
    TCadIdList ids;
    double minX = CadMinX, maxX = CadMaxX, minY = CadMinY, maxY = CadMaxY;
    TDxfPreviewEnd end;
    TDxfPreviewRefused refused;
    {
        // The window keeps painting while the progress window shows how far the file is read.
        TProgressLoop progress(100, true);
        std::error_code error;
        const double percentPerByte = 100.0 / std::max<double>(1, std::filesystem::file_size(path, error));
        TCadListWriter writer(&xs, &ys, &kinds, &ids, minX, maxX, minY, maxY);
        end = ReadDxfPreview(file, writer, refused, [&](std::uint64_t bytesRead) {
            progress.Running(static_cast<long long>(bytesRead * percentPerByte));
        });
    }
    if (end != TDxfPreviewEnd::Read) {
        ShowMessage(DxfLoadFailureText(path, DxfPreviewFailure(end, file, refused)));
        return;
    }
    CadXList->SwapRows(xs);
    CadYList->SwapRows(ys);
    CadKindList->Swap(kinds);
    CadIdList->SwapRows(ids);
    CadMinX = minX;
    CadMaxX = maxX;
    CadMinY = minY;
    CadMaxY = maxY;
    ResetCadView();
    DxfPath = path;
    Status->Panels->Items[2]->Text = path;
    String loaded = "Loaded " + IntToStr(CadXList->Count()) + " vertices from DXF file.";
    if (refused.Entities > 0)
        loaded += " " + IntToStr(refused.Entities) + (refused.Entities == 1 ? " entity" : " entities") +
                  " skipped: a coordinate that is not a finite number (first: line " +
                  IntToStr(static_cast<long long>(refused.FirstLine)) + ").";
    ShowMessage(loaded);
}

void TGeoForm::bDXFtoKMZClick(TObject*)
{
    if (CadXList->Count() == 0) {
        ShowMessage("No DXF data loaded. Please open a DXF file first.");
        return;
    }
    if (const String problem = SelectorProblem(eDatum7); !problem.empty()) {
        ShowMessage(problem);
        return;
    }
    RequireTmParameters();
    const String defaultName = DxfPath.empty() ? String("output") : DxfPath;
    String path;
    {
        const std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(this));
        dialog->Filter = "KML Files (*.kml)|*.kml|KMZ Files (*.kmz)|*.kmz";
        dialog->Title = "Save as KML/KMZ";
        dialog->FileName = ChangeFileExt(defaultName, ".kml");
        if (!dialog->Execute())
            return;
        path = dialog->FileName;
    }
    const bool kmz = LowerCase(ExtractFileExt(path)) == ".kmz";
    if (FileExists(path) &&
        MessageDlg("\"" + path + "\" already exists. Replace it?", mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    const TKmzDatumTexts texts = ComposeSelectorTexts(eDatum7);
    const TGridUnprojector unproject = [&](double x, double y) {
        return TwoNumbers(GridToGeo(GeneralText(x) + " " + GeneralText(y), texts.Datums, texts.Tm,
                                    texts.Ellipsoids));
    };
    // Written into the file while it is made; Cancel in the progress window leaves the file that was there.
    TDxfFeatureCounts counts;
    TKmlDocumentFile out(path, kmz ? "doc.kml" : "");
    if (!out.IsOpen()) {
        ShowMessage(out.FailureText());
        return;
    }
    bool stopped = false;
    bool written = false;
    {
        TProgressLoop progress(CadXList->Count(), true, true);
        written = WriteCadListsKml(
            *CadXList, *CadYList, *CadKindList, *CadIdList, ExtractFileName(path), unproject,
            [&](const String& piece) { return out.Write(piece); },
            [&](int rowsDone) {
                stopped = !progress.Running(rowsDone);
                return !stopped;
            },
            counts);
    }
    if (stopped)
        return;
    if (!written || !out.Commit()) {
        ShowMessage(out.FailureText());
        return;
    }
    ShowMessage(String(kmz ? "KMZ" : "KML") + " file saved: " + path + "\n" + CountsText(counts) + " exported.");
    ShowInFolder(path);
}
