// The conversion grids of the main window: built at the first show, and again by a purge.
#include "platform/vcl/Dialogs.h"
#include "transform/ConversionGrid.h"
#include "transform/GridTitles.h"
#include "transform/uGeoForm.h"

void TGeoForm::RegenerateCells1Click(TObject*)
{
    struct Slot {
        TStringGrid*& field;
        TGroupBox* box;
        TColor color;
    };
    const Slot slots[] = {
        {ecefDMSgrd, Grecef01, GeographicGridColor},    {ecefECEFgrd, Grecef02, EcefGridColor},
        {datumTrGrid1, Grdatum01, GeographicGridColor}, {datumTrGrid2, Grdatum02, GeographicGridColor},
        {utmDMS, Grutm01, GeographicGridColor},         {utmEN, Grutm02, ProjectedGridColor},
        {grdEcef2, Grxyz01, EcefGridColor},             {grdEcef3, Grxyz02, EcefGridColor},
        {affInput, Graffine01, ProjectedGridColor},     {affOutput, Graffine02, ProjectedGridColor},
        {SimilSourGrd, Grsimilarity01, ProjectedGridColor}, {SimilTargGrd, Grsimilarity02, ProjectedGridColor},
    };
    for (const Slot& slot : slots) {
        delete slot.field;
        slot.field = CreateConversionGrid(this);
        slot.field->Parent = slot.box;
        slot.field->Color = slot.color;
    }
    SetGridHeader(datumTrGrid1, GeographicTitles);
    SetGridHeader(datumTrGrid2, GeographicTitles);
    SetGridHeader(utmDMS, GeographicTitles);
    SetGridHeader(ecefDMSgrd, GeographicTitlesWithId);
    SetGridHeader(utmEN, ProjectedTitles);
    SetGridHeader(affInput, AffineInputTitles);
    SetGridHeader(affOutput, ProjectedTitles);
    SetGridHeader(grdEcef2, EcefTitles);
    SetGridHeader(grdEcef3, EcefTitles);
    SetGridHeader(ecefECEFgrd, EcefTitles);
    SetGridHeader(SimilSourGrd, ProjectedTitles);
    SetGridHeader(SimilTargGrd, ProjectedTitles);
    GPSMemo->Clear();
    SonarMemo->Clear();
}

void TGeoForm::PurgeAllConversionTables1Click(TObject*)
{
    if (MessageDlg("Are you sure to delete all data in the conversion cells?", mtWarning, mbYesNo, 0) == mrYes)
        RegenerateCells1Click(this);
}
