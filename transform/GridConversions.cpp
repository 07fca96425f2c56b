// The grid buttons of the four conversion tabs: each converts every row of its panel's grid into the other
// panel's grid, with the chain, datums and decimals of the panel's point button.
//
// The result is built whole before the target grid is touched: row i of the target belongs to row i of the
// source, a row that does not convert stays empty (ID included), and the target is replaced only when at least
// one row converted, so a click that converts nothing never wipes earlier results. How many rows converted is
// said in the status bar, and a message names the rows that did not; a grid without a point says there is
// nothing to convert.
#include <algorithm>
#include <array>
#include <vector>

#include "geodesy/NumberText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "transform/ConversionGrid.h"
#include "transform/CoordinateConversion.h"
#include "transform/ProgressLoop.h"
#include "transform/ShownAngles.h"
#include "transform/uGeoForm.h"

namespace {

using GridRow = std::array<String, 4>; // ID and the point's three values: the columns 0 to 3 read and written

// At most this many failed rows are listed by number in the message; the count covers them all.
constexpr int ListedFailures = 10;

bool IsBlank(const String& text)
{
    return Trim(text).empty();
}

// Rows without any value are the grid's spare rows, not points.
bool HoldsValues(const GridRow& row)
{
    return !IsBlank(row[1]) || !IsBlank(row[2]) || !IsBlank(row[3]);
}

void ConvertGrid(TStatusBar* status, ConversionChain chain, TEdit* inputSelector, PanelSide inputSide,
                 TEdit* outputSelector, TStringGrid* source, TStringGrid* target)
{
    const bool tmChain = chain == ConversionChain::GeographicToGrid || chain == ConversionChain::GridToGeographic;

    if (!HoldsAPoint(source)) {
        // An empty grid, e.g. after a load whose every line was refused: said, not a silent click.
        status->Panels->Items[2]->Text = "Nothing to convert";
        ShowMessage(NothingToConvert);
        return;
    }
    const int n = source->RowCount;
    std::vector<GridRow> input(static_cast<std::size_t>(std::max(n, 1)));
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            input[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = PointText(source, c, r);
    const TCoordinateConversion conversion(chain, inputSelector, inputSide, outputSelector);
    std::vector<GridRow> output(input.size());

    int points = 0;
    int converted = 0;
    int outsideTmWidth = 0;
    String failures;
    {
        TProgressLoop progress(n);
        for (int r = 1; r < n; ++r) {
            progress.ItemDone(r);
            const GridRow& row = input[static_cast<std::size_t>(r)];
            if (!HoldsValues(row))
                continue;
            ++points;
            try {
                const std::vector<String> fields(row.begin() + 1, row.begin() + 1 + conversion.InputCount());
                const String pointText = conversion.InputText(fields);
                // Latitude and longitude both zero stand for an empty row of the geographic grid of the TM tab.
                if (chain == ConversionChain::GeographicToGrid && pointText == "0 0")
                    throw EPointNotConverted("latitude and longitude 0 0 are taken for an empty row.");
                const std::vector<String> values = conversion.ConvertInput(pointText);
                GridRow& out = output[static_cast<std::size_t>(r)];
                out[0] = row[0];
                for (std::size_t c = 0; c < values.size(); ++c)
                    out[c + 1] = values[c];
                if (tmChain)
                    out[3] = row[3]; // the elevation passes through
                outsideTmWidth += conversion.OutsideTmSeriesWidth(pointText, values) ? 1 : 0;
                ++converted;
            } catch (const EPointNotConverted& e) {
                if (points - converted <= ListedFailures)
                    failures += "\nRow " + IntToStr(r) + ": " + e.Message;
            }
        }
        if (converted > 0) {
            ClearGrid(target);
            target->RowCount = n;
            for (int r = 1; r < n; ++r)
                for (int c = 0; c < 4; ++c)
                    target->Cells[c][r] = output[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        }
        progress.ResetBar();
    }

    const String count = IntToStr(converted) + " of " + IntToStr(points) + " rows converted";
    // Panel 0 belongs to the hints.
    status->Panels->Items[2]->Text =
        count + (outsideTmWidth > 0 ? ", " + IntToStr(outsideTmWidth) + " beyond the TM series' width" : String());
    const String widthWarning = outsideTmWidth > 0 ? "\n" + TmSeriesWidthWarning(outsideTmWidth) : String();
    if (converted < points || outsideTmWidth > 0)
        ShowMessage(count + "." + failures + widthWarning);
}

} // namespace

void TGeoForm::SpeedButton3Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::GeographicToEcef, Datum1, PanelSide::Left, Datum2, ecefDMSgrd,
                ecefECEFgrd);
}

void TGeoForm::SpeedButton4Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::EcefToGeographic, Datum2, PanelSide::Right, Datum1, ecefECEFgrd,
                ecefDMSgrd);
}

void TGeoForm::SpeedButton7Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::GeographicToGeographic, Datum3, PanelSide::Left, Datum4, datumTrGrid1,
                datumTrGrid2);
}

void TGeoForm::SpeedButton8Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::GeographicToGeographic, Datum4, PanelSide::Right, Datum3, datumTrGrid2,
                datumTrGrid1);
}

void TGeoForm::SpeedButton11Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::GeographicToGrid, Datum5, PanelSide::Left, Datum6, utmDMS, utmEN);
}

void TGeoForm::SpeedButton12Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::GridToGeographic, Datum6, PanelSide::Right, Datum5, utmEN, utmDMS);
}

void TGeoForm::SpeedButton15Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::EcefToEcef, Datum7, PanelSide::Left, Datum8, grdEcef2, grdEcef3);
}

void TGeoForm::SpeedButton16Click(TObject*)
{
    ConvertGrid(Status, ConversionChain::EcefToEcef, Datum8, PanelSide::Right, Datum7, grdEcef3, grdEcef2);
}
