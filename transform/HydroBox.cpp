// The tab "Depth" of Zentova's main window: the HydroBox sounder's position-and-depth records, reduced by the
// tide, into the geographic grid of the TM tab.
#include "platform/vcl/SysUtils.h"
#include "transform/ConversionGrid.h"
#include "transform/DepthGrid.h"
#include "transformcore/DepthRecords.h"
#include "transform/FormLayout.h"
#include "transform/LogTabLayout.h"
#include "transformcore/TypedNumbers.h"
#include "transform/uGeoForm.h"

namespace {

const String OdcCountPrefix = "Valid Data Count: ";

} // namespace

void TGeoForm::BuildDepthTab()
{
    Panel4 = PlaceAlignedPanel(HydroBox, alClient);
    TPanel* strip = PlaceAlignedPanel(Panel4, alTop, 66);
    SpeedButton61 = PlaceSpeedButton(strip, "Message", 4, 20, 100);
    PlaceLabel(strip, "Search String", 112, 25);
    ODCFormat = PlaceEdit(strip, 196, 21, 110, "M,A");
    ODCTide = PlaceLabeledEdit(strip, "Tide Ht.", 330, 21, 90, "0.00");
    SpeedButtonHB = PlaceSpeedButton(strip, "Convert To (U)TM", 440, 20, 130);
    PlaceLogMemo(Panel4, "Date and Time Stamped NMEA GGA Log", OdcCountPrefix, ODCMemo, ODCCount);
    ODCMemo->Hint = "Valid ODC strings";
    ODCMemo->ShowHint = true;

    SpeedButton61->OnClick = Bind(&TGeoForm::SpeedButton61Click);
    SpeedButtonHB->OnClick = Bind(&TGeoForm::SpeedButtonHBClick);
}

void TGeoForm::SpeedButton61Click(TObject*)
{
    LoadLogMemo(dlg1, ODCFormat->Text, ODCMemo, ODCCount, OdcCountPrefix);
}

void TGeoForm::SpeedButtonHBClick(TObject*)
{
    TempMemo->Clear();
    const long double tide = TypedNumber(ODCTide->EditLabel->Caption, ODCTide->Text);
    const TLoadCounts counts = AddDepthPointLines(*ODCMemo->Lines, tide, *TempMemo->Lines);
    TabDatum->ActivePageIndex = 2;
    LoadDepthMemoToGrid(*TempMemo->Lines, utmDMS);
    // The projected results were those of the points the records replace.
    ClearGrid(utmEN);
    Status->Panels->Items[2]->Text = "Depth records: " + LoadCountsText(counts);
}
