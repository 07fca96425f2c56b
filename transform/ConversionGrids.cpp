/*
 * Builds conversion grids and rebuilds all twelve of the main window's grids at once.
 * RegenerateCells1Click deletes each grid held in a form field and replaces it through a reference
 * with a new one placed in its group box and coloured by kind: geographic, ECEF or projected. Only
 * after that does it write the titles. PurgeAllConversionTables1Click runs the rebuild only after
 * the user confirms.
 */
#include "transform/ConversionGrids.h"

#include <sstream>

#include "transform/uGeoForm.h"

namespace {

constexpr TColor GeographicColor = 12648447; // light yellow
constexpr TColor EcefColor = 16768456;       // light blue
constexpr TColor ProjectedColor = 12648384;  // light green

constexpr int MaxTitles = 12;
constexpr size_t MaxTitleLength = 11;

} // namespace

TStringGrid* CreateConversionGrid(TComponent* owner)
{
    auto* grid = new TStringGrid(owner);
    grid->Align = alClient;
    grid->FixedCols = 0;
    grid->FixedRows = 1;
    grid->ColCount = 4;
    grid->RowCount = 10;
    grid->DefaultColWidth = (grid->Width - 10) / grid->ColCount;
    grid->DefaultRowHeight = 17;
    grid->Options = grid->Options.Get() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine
                                        << goRowSizing << goColSizing << goRowMoving << goColMoving;
    return grid;
}

int SetGridHeader(TStringGrid* grid, const String& titleText)
{
    std::istringstream words(titleText);
    String title;
    // The loop stops at 12 titles, at the last column, or when the words run out. The words are
    // split on runs of blanks, so "No Latitude  Longitude Height" fills columns 0 to 3.
    for (int column = 0; column < MaxTitles && column < grid->ColCount && words >> title; ++column)
        grid->Cells[column][0] = title.substr(0, MaxTitleLength);
    return 0;
}

void FitGridColumns(TStringGrid* grid)
{
    // For example, a width of 410 over 4 columns gives (410 - 10) / 4 = 100.
    grid->DefaultColWidth = (grid->Width - 10) / grid->ColCount;
}

void TGeoForm::RegenerateCells1Click(TObject*)
{
    struct Slot {
        // A reference to the form's own field, so the new grid replaces the member that other
        // handlers use.
        TStringGrid*& field;
        TGroupBox* box;
        TColor color;
    };
    for (const Slot& slot : {Slot{ecefDMSgrd, Grecef01, GeographicColor}, Slot{ecefECEFgrd, Grecef02, EcefColor},
                             Slot{datumTrGrid1, Grdatum01, GeographicColor},
                             Slot{datumTrGrid2, Grdatum02, GeographicColor}, Slot{utmDMS, Grutm01, GeographicColor},
                             Slot{utmEN, Grutm02, ProjectedColor}, Slot{grdEcef2, Grxyz01, EcefColor},
                             Slot{grdEcef3, Grxyz02, EcefColor}, Slot{affInput, Graffine01, ProjectedColor},
                             Slot{affOutput, Graffine02, ProjectedColor},
                             Slot{SimilSourGrd, Grsimilarity01, ProjectedColor},
                             Slot{SimilTargGrd, Grsimilarity02, ProjectedColor}}) {
        // Deletes the old grid with all its rows before its replacement is made.
        delete slot.field;
        slot.field = CreateConversionGrid(this);
        slot.field->Parent = slot.box;
        slot.field->Color = slot.color;
    }
    // The titles go on only now, because the grids they name were just created.
    SetGridHeader(datumTrGrid1, "No Latitude  Longitude Height");
    SetGridHeader(datumTrGrid2, "No Latitude  Longitude Height");
    SetGridHeader(utmDMS, "No Latitude  Longitude Height");
    SetGridHeader(ecefDMSgrd, "ID Latitude  Longitude Height");
    SetGridHeader(utmEN, "No Easting Northing Elevation");
    SetGridHeader(affInput, "No Eeasting Northing Elevation");
    SetGridHeader(affOutput, "No Easting Northing Elevation");
    SetGridHeader(grdEcef2, "No X Y Z");
    SetGridHeader(grdEcef3, "No X Y Z");
    SetGridHeader(ecefECEFgrd, "No X Y Z");
    SetGridHeader(SimilSourGrd, "No Easting Northing Elevation");
    SetGridHeader(SimilTargGrd, "No Easting Northing Elevation");
    GPSMemo->Clear();
    SonarMemo->Clear();
}

void TGeoForm::PurgeAllConversionTables1Click(TObject*)
{
    // Any answer other than Yes leaves the grids and memos as they are.
    if (MessageDlg("Are you sure to delete all data in the conversion cells?", mtWarning, mbYesNo, 0) == mrYes)
        RegenerateCells1Click(this);
}
