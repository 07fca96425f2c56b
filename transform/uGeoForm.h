#pragma once
// Zentova's main window `GeoForm`: the page control `TabDatum` with its ten tabs, the main menu shown as the
// buttons of `ToolBar1`, the status bar, the tray icon and the dialogs that the tabs share.
//
// Where the parts are:
// - GeoFormBuild.cpp: the window's controls, tab by tab, and its menus.
// - GeoFormShell.cpp: the menu commands, tray, help, theme dialog, tab change and pane layout.
// - GeoFormSettings.cpp: the settings file, read at every show and written at every close attempt.
// - GeoFormGrids.cpp: the twelve conversion grids, rebuilt by RegenerateCells1Click (ConversionGrid.h), and the
//   handlers on the grids: column moves, angle forms, renumbering, saves, control points.
//
// The conversion grids are not built with the window: they are made at the first show and again by a purge,
// and other code reaches them through their fields at the moment of use, never through a kept pointer.
#include <array>
#include <map>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Timer.h"
#include "transformcore/CadLists.h"

struct TGridLoad;

class TGeoForm : public TForm {
public:
    explicit TGeoForm(TComponent* AOwner);
    ~TGeoForm() override;

    // ---- Shell -------------------------------------------------------------------------------------
    TToolBar* ToolBar1;
    TPageControl* TabDatum;
    TStatusBar* Status; // panel 0: hints; panel 2: the file last handled
    TMemo* TempMemo;    // hidden line buffer
    TTrayIcon* TrayIcon1;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SDtxt;
    TOpenDialog* OpenKMZFile;
    TSaveDialog* SaveKMZFile;
    TOpenDialog* dlg1;
    TOpenDialog* dlg2;

    TMainMenu* MainMenu1;
    TMenuItem* File1;
    TMenuItem* PurgeTransformationCells1;
    TMenuItem* Exit1;
    TMenuItem* Tools1;
    TMenuItem* EarthCenteredEarthFixedCoordinateTransformation1;
    TMenuItem* DatumTransformation2;
    TMenuItem* UTMTransformation1;
    TMenuItem* XYZTransformation1;
    TMenuItem* N2DAffneTransformation1;
    TMenuItem* HelmertTransformation2D1;
    TMenuItem* InverseCoordinateFrameCalculation1;
    TMenuItem* GeoreferencigImage1;
    TMenuItem* Clipboard1;
    TMenuItem* Settings1;
    TMenuItem* DatumTransformation1;
    TMenuItem* OpenSourceDatum1;
    TMenuItem* OpenTargetDatum1;
    TMenuItem* Presicion1;
    TMenuItem* hemeSelection1;
    TMenuItem* CloseToTray1;
    TMenuItem* Help2;
    TMenuItem* Contents1;
    TMenuItem* About1;

    TPopupMenu* menuTray;
    TMenuItem* Show1;
    TMenuItem* Help1;
    TMenuItem* Exit2;

    TPopupMenu* MenuAllCellTransform;
    TMenuItem* PurgeAllConversionTables1;
    TMenuItem* RegenerateCells1;

    // ---- Tabs, in page order ------------------------------------------------------------------------
    TTabSheet* ECEF;
    TTabSheet* TabDatumTr;
    TTabSheet* TabUTM;
    TTabSheet* TabXYZ;
    TTabSheet* Tab2DAffineParTr;
    TTabSheet* TabSimilarity;
    TTabSheet* Tab3DRevHelmTr;
    TTabSheet* tKMZTools;
    TTabSheet* SMTab;
    TTabSheet* HydroBox;

    // Tab "ECEF Trans".
    TPanel* EcefPanel1;
    TPanel* EcefPanel2;
    TGroupBox* ECEFDatum;
    TEdit* Datum1;
    TGroupBox* GroupBox11;
    TEdit* Datum2;
    TEdit* North;
    TEdit* East;
    TEdit* Height;
    TEdit* ECEFX;
    TEdit* ECEFY;
    TEdit* ECEFZ;
    TGroupBox* Grecef01;
    TGroupBox* Grecef02;
    TStringGrid* ecefDMSgrd = nullptr;
    TStringGrid* ecefECEFgrd = nullptr;
    TSpeedButton* Save1;
    TSpeedButton* Save2;
    TSpeedButton* SpeedButton67;
    TSpeedButton* SpeedButton68;

    // Tab "Datum Trans".
    TPanel* DatumPanel1;
    TPanel* DatumPanel2;
    TGroupBox* GroupBox22;
    TEdit* Datum3;
    TGroupBox* GroupBox13;
    TEdit* Datum4;
    TEdit* North1;
    TEdit* East1;
    TEdit* Height1;
    TEdit* North2;
    TEdit* East2;
    TEdit* Height2;
    TGroupBox* Grdatum01;
    TGroupBox* Grdatum02;
    TStringGrid* datumTrGrid1 = nullptr;
    TStringGrid* datumTrGrid2 = nullptr;
    TSpeedButton* Save3;
    TSpeedButton* Save4;
    TSpeedButton* SpeedButton69;
    TSpeedButton* SpeedButton70;
    TSpeedButton* SpeedButton72; // "KMZ", beside datumTrGrid2

    // Tab "TM/UTM/GK Trans".
    TPanel* TMPanel1;
    TPanel* TMPanel2;
    TGroupBox* GroupBox17;
    TEdit* Datum5;
    TGroupBox* GroupBox19;
    TEdit* Datum6;
    TEdit* North3;
    TEdit* East3;
    TEdit* Height3;
    TEdit* Easting;
    TEdit* Northing;
    TLabel* GrPar; // the TM parameters; a click edits them
    TSpeedButton* SpeedButton57; // opens a projected coordinate file for utmEN, as sUTMFileOpen
    TGroupBox* Grutm01;
    TGroupBox* Grutm02;
    TStringGrid* utmDMS = nullptr;
    TStringGrid* utmEN = nullptr;
    TSpeedButton* Save5;
    TSpeedButton* Save6;
    TSpeedButton* SpeedButton71;
    TSpeedButton* SpeedButton80;
    TCheckBox* cSpacing;
    TEdit* eSpacing;

    // Tab "3-D Coordinates Trans".
    TPanel* XYZPanel1;
    TPanel* XYZPanel2;
    TGroupBox* GroupBox30;
    TEdit* Datum7;
    TGroupBox* GroupBox31;
    TEdit* Datum8;
    TEdit* ecefx2;
    TEdit* ecefy2;
    TEdit* ecefz2;
    TEdit* ecefx3;
    TEdit* ecefy3;
    TEdit* ecefz3;
    TGroupBox* Grxyz01;
    TGroupBox* Grxyz02;
    TStringGrid* grdEcef2 = nullptr;
    TStringGrid* grdEcef3 = nullptr;
    TSpeedButton* Save7;
    TSpeedButton* Save8;
    TSpeedButton* SpeedButton74;
    TSpeedButton* SpeedButton73;

    // Tab "2-D Affine Trans".
    TPanel* Panel7;
    TSplitter* Splitter1;
    TGroupBox* GBaffine;
    TStringGrid* AffineGr;
    TSpeedButton* SpeedButton54;
    TEdit* AffFileName;
    TGroupBox* GroupBoxAffinePar;
    TLabel* La0;
    TLabel* La1;
    TLabel* La2;
    TLabel* Lb0;
    TLabel* Lb1;
    TLabel* Lb2;
    TLabel* A0;
    TLabel* A1;
    TLabel* A2;
    TLabel* B0;
    TLabel* B1;
    TLabel* B2;
    TPanel* AffinPanel1;
    TPanel* AffinPanel2;
    TGroupBox* Graffine01;
    TGroupBox* Graffine02;
    TStringGrid* affInput = nullptr;
    TStringGrid* affOutput = nullptr;
    TSpeedButton* Save9;
    TSpeedButton* Save10;
    TSpeedButton* SpeedButton75;
    TSpeedButton* SpeedButton77;

    // Tab "2-D Similarity Trans".
    TPanel* Panel14;
    TSplitter* Splitter2;
    TGroupBox* GBSimil;
    TStringGrid* SimilarityGrd;
    TSpeedButton* SpeedButton53;
    TEdit* SimilFileName;
    TGroupBox* GroupBoxSimilPar;
    TLabel* Laa0;
    TLabel* Laa1;
    TLabel* Lbb0;
    TLabel* Lbb1;
    TLabel* aa0;
    TLabel* aa1;
    TLabel* bb0;
    TLabel* bb1;
    TPanel* SimilarityPanel1;
    TPanel* SimilarityPanel2;
    TGroupBox* Grsimilarity01;
    TGroupBox* Grsimilarity02;
    TStringGrid* SimilSourGrd = nullptr;
    TStringGrid* SimilTargGrd = nullptr;
    TSpeedButton* Save11;
    TSpeedButton* Save12;
    TSpeedButton* SpeedButton76;
    TSpeedButton* SpeedButton78;

    // Tab "Datum Param Estimation".
    TPanel* Panel19;
    TPanel* PanelHelmert;
    TGroupBox* GroupBox2;
    TStringGrid* helmStrGrd;
    TSpeedButton* SpeedButton52;

    // ---- Tabs "Merge Position" (MergeTab.cpp) and "Depth" (HydroBox.cpp) -------------------------------
    // Tab "Merge Position": the GGA and sounder logs, their filters and the merge.
    TPanel* GGAPanel;
    TSpeedButton* SpeedButton55; // "NMEA GGA"
    TEdit* GGAFormat;
    TEdit* GPSIntervalEdit;
    TSpeedButton* SpeedButton58; // "Clean Fix :"
    TComboBox* FixKind;
    TSpeedButton* SpeedButton59; // "Keep Fix :"
    TComboBox* GoodFixKind;
    TMemo* GPSMemo;
    TLabel* GPSCount;
    TSpeedButton* SpeedButton56; // "NMEA SENSOR"
    TComboBox* SensorFormatString;
    TSpeedButton* SpeedButton60; // "Clean '0' depth"
    TComboBox* ZeroDepth;
    TMemo* SonarMemo;
    TLabel* SonarCount;
    TLabeledEdit* Draft;
    TLabeledEdit* Tide;
    TLabeledEdit* SV;
    TCheckBox* cSVP;
    TSpeedButton* bConvertUTM; // "Process"
    // Tab "Depth": the sounder's position-and-depth records into the TM tab's geographic grid.
    TPanel* Panel4;
    TSpeedButton* SpeedButton61; // "Message"
    TEdit* ODCFormat;
    TMemo* ODCMemo;
    TLabel* ODCCount;
    TLabeledEdit* ODCTide;
    TSpeedButton* SpeedButtonHB; // "Convert To (U)TM"

    void SpeedButton55Click(TObject* Sender);
    void SpeedButton56Click(TObject* Sender);
    void SpeedButton58Click(TObject* Sender);
    void SpeedButton59Click(TObject* Sender);
    void SpeedButton60Click(TObject* Sender);
    void bConvertUTMClick(TObject* Sender);
    void cSVPClick(TObject* Sender);
    void SpeedButton61Click(TObject* Sender);
    void SpeedButtonHBClick(TObject* Sender);
    void BuildDepthTab();
    // Runs the dialog and loads the chosen log into the memo, keeping the lines that hold `key`; the count label
    // then shows `prefix` and the memo's line count.
    void LoadLogMemo(TOpenDialog* dialog, const String& key, TMemo* memo, TLabel* count, const String& prefix);
    // Per log memo, the filter that removed its every line ("\"Clean Fix\" \",,,,,\" removed all 5 lines"), for
    // "Process" to say; none once a load fills the memo again or a filter leaves lines in it.
    std::map<const TMemo*, String> LogEmptiedBy;

    // Tab "KMZ DXF Tools" and the KMZ exports of the grids (KmzDxfTools.cpp, CadPreview.cpp).
    TSpeedButton* SpeedButton64 = nullptr; // "KMZ" of datumTrGrid1
    TSpeedButton* SpeedButton79 = nullptr; // "KMZ" of utmDMS
    TPanel* Panel1;
    TSplitter* Splitter3;
    TPanel* Panel2;
    TPanel* KmzButtons;
    TSpeedButton* bKMZOpen;
    TSpeedButton* bKMZtoDXF;
    TGroupBox* gKMZView;
    TStringGrid* grdKMZ;
    TGroupBox* GroupBox15;
    TEdit* eDatum7;
    TLabel* Label14; // the TM parameters, as GrPar
    TPanel* DxfButtons;
    TSpeedButton* bDXFOpen;
    TSpeedButton* bDXFtoKMZ;
    TGroupBox* gDXFView;
    TPaintBox* pbCAD;

    // The DXF preview: one vertex per row of the four lists, and how the preview shows them.
    TCadCoordinateList* CadXList = nullptr;
    TCadCoordinateList* CadYList = nullptr;
    TCadKindList* CadKindList = nullptr;
    TCadIdList* CadIdList = nullptr;
    double CadMinX = 0, CadMinY = 0, CadMaxX = 0, CadMaxY = 0;
    double CadZoom = 1.0;
    double CadPanX = 0, CadPanY = 0;
    bool CadPanning = false;
    int CadLastX = 0, CadLastY = 0;
    unsigned CadLastPressTick = 0;
    // The KML or KMZ file read last, and the DXF drawing the preview holds; the status bar only shows them.
    String KmzSourcePath;
    String DxfPath;

    void SpeedButton64Click(TObject* Sender);
    void SpeedButton79Click(TObject* Sender);
    void bKMZOpenClick(TObject* Sender);
    void bKMZtoDXFClick(TObject* Sender);
    void eDatum7Click(TObject* Sender);
    void bDXFOpenClick(TObject* Sender);
    void bDXFtoKMZClick(TObject* Sender);
    void pbCADPaint(TObject* Sender);
    void DrawCadGrid(TCanvas* canvas, int width, int height);
    void DrawCadEntities(TCanvas* canvas, int width, int height);
    void ResetCadView();
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void pbCADMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pbCADMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void pbCADMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // ---- Fits: 2-D affine and similarity, 3-D Helmert (GeoFormBuild.cpp, FitHandlers.cpp, HelmertEstimate.cpp,
    // uFormEnterData.cpp) ------------------------------------------------------------------------------------
    // The fitted 2-D parameters live only as the captions of A0 ... B2 and aa0 ... bb1 (FloatToStr texts).
    TSpeedButton* SpeedButton17; // estimate affine
    TSpeedButton* SpeedButton18; // affine, SOURCE to TARGET
    TSpeedButton* SpeedButton19; // affine, TARGET to SOURCE
    TCheckBox* ChkBoxAfn;
    TSpeedButton* SpeedButton20; // estimate similarity
    TSpeedButton* SpeedButton21; // similarity, SOURCE to TARGET
    TSpeedButton* SpeedButton22; // similarity, TARGET to SOURCE
    TCheckBox* ChkBoxSml;
    TSpeedButton* SpeedButton23; // estimate the seven parameters
    TCheckBox* ChkBoxHlm;
    TGroupBox* GroupBoxWgs84;
    TLabel* SemiM;
    TLabel* IFlat;
    TGroupBox* GroupBoxEstimated;
    // The seven parameters shown for the direction WGS-84 to local, with the output decimals.
    TLabel* scale;
    TLabel* rx;
    TLabel* ry;
    TLabel* rz;
    TLabel* dx;
    TLabel* dy;
    TLabel* dz;
    TBitBtn* BitBtnHelmert;
    // The last successful seven-parameter estimate as a datum definition takes it (local to WGS-84: scale
    // difference in ppm, rotations in arc-seconds, shifts in m), in the general form with 15 digits; empty
    // before the first estimate. The new-datum window copies these, not the rounded, opposite labels.
    std::array<String, 7> HelmertDatumParameters;

    void SpeedButton17Click(TObject* Sender);
    void SpeedButton20Click(TObject* Sender);
    void SpeedButton18Click(TObject* Sender);
    void SpeedButton19Click(TObject* Sender);
    void SpeedButton21Click(TObject* Sender);
    void SpeedButton22Click(TObject* Sender);
    void SpeedButton23Click(TObject* Sender);
    void BitBtnHelmertClick(TObject* Sender);

    // ---- Start, show and close ---------------------------------------------------------------------
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // ---- Menu commands, tray and help ----------------------------------------------------------------
    void Exit1Click(TObject* Sender);
    void Show1Click(TObject* Sender);
    void CloseToTray1Click(TObject* Sender);
    void Help1Click(TObject* Sender);
    void Contents1Click(TObject* Sender);
    // Edits the TM parameters in fTMParameters, saves them in section "UTM" however the window was closed and
    // shows them on GrPar and Label14.
    void GrParDblClick(TObject* Sender);
    void About1Click(TObject* Sender);
    void Clipboard1Click(TObject* Sender);
    void Presicion1Click(TObject* Sender);
    void DatumTransformation1Click(TObject* Sender);
    void OpenSourceDatum1Click(TObject* Sender);
    void OpenTargetDatum1Click(TObject* Sender);
    void EarthCenteredEarthFixedCoordinateTransformation1Click(TObject* Sender);
    void DatumTransformation2Click(TObject* Sender);
    void UTMTransformation1Click(TObject* Sender);
    void XYZTransformation1Click(TObject* Sender);
    void N2DAffneTransformation1Click(TObject* Sender);
    void HelmertTransformation2D1Click(TObject* Sender);
    void InverseCoordinateFrameCalculation1Click(TObject* Sender);
    void GeoreferencigImage1Click(TObject* Sender);
    void hemeSelection1Click(TObject* Sender);
    void ThemePreviewTimerTick(TObject* Sender);

    // ---- Tabs and panes ------------------------------------------------------------------------------
    void TabDatumChange(TObject* Sender);
    void TabDatumResize(TObject* Sender);
    void ECEFResize(TObject* Sender);
    void ECEFShow(TObject* Sender);
    void EcefPanel1Resize(TObject* Sender);
    void TabDatumTrResize(TObject* Sender);
    void TabDatumTrShow(TObject* Sender);
    void DatumPanel1Resize(TObject* Sender);
    void TabUTMResize(TObject* Sender);
    void TabUTMShow(TObject* Sender);
    void TMPanel1Resize(TObject* Sender);
    void TabXYZResize(TObject* Sender);
    void TabXYZShow(TObject* Sender);
    void XYZPanel1Resize(TObject* Sender);
    void Tab2DAffineParTrResize(TObject* Sender);
    void Tab2DAffineParTrShow(TObject* Sender);
    void AffinPanel1Resize(TObject* Sender);
    void Panel7Resize(TObject* Sender);
    void TabSimilarityResize(TObject* Sender);
    void TabSimilarityShow(TObject* Sender);
    void SimilarityPanel1Resize(TObject* Sender);
    void Panel14Resize(TObject* Sender);
    void Tab3DRevHelmTrResize(TObject* Sender);
    void Tab3DRevHelmTrShow(TObject* Sender);
    void Panel19Resize(TObject* Sender);

    // ---- Conversion grids (GeoFormGrids.cpp) ------------------------------------------------------------
    void RegenerateCells1Click(TObject* Sender);
    void PurgeAllConversionTables1Click(TObject* Sender);

    // ---- Grid handlers (GeoFormGrids.cpp): column moves, angle forms, renumbering, saves, control points ----
    // After a column move each grid writes its fixed titles back from column 0 on.
    void ecefDMSgrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void ecefECEFgrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void datumTrGrid1ColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void datumTrGrid2ColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void utmDMSColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void utmENColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void grdEcef2ColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void grdEcef3ColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void affInputColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void affOutputColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void SimilSourGrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void SimilTargGrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void helmStrGrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void SimilarityGrdColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    void AffineGrColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    // A double-click on a geographic grid rewrites its angles in the next form (D, DM, DMS).
    void ecefDMSgrdDblClick(TObject* Sender);
    void datumTrGrid1DblClick(TObject* Sender);
    void datumTrGrid2DblClick(TObject* Sender);
    void utmDMSDblClick(TObject* Sender);
    // Renumber buttons, each for the grid beside it (SpeedButton72 and SpeedButton70: datumTrGrid2,
    // SpeedButton80: utmEN).
    void SpeedButton67Click(TObject* Sender);
    void SpeedButton68Click(TObject* Sender);
    void SpeedButton69Click(TObject* Sender);
    void SpeedButton70Click(TObject* Sender);
    void SpeedButton71Click(TObject* Sender);
    void SpeedButton72Click(TObject* Sender);
    void SpeedButton80Click(TObject* Sender);
    void SpeedButton74Click(TObject* Sender);
    void SpeedButton73Click(TObject* Sender);
    void SpeedButton75Click(TObject* Sender);
    void SpeedButton77Click(TObject* Sender);
    void SpeedButton76Click(TObject* Sender);
    void SpeedButton78Click(TObject* Sender);
    // Save buttons of the conversion grids, through SDtxt; Save6 adds the spaced copy of utmEN.
    void Save1Click(TObject* Sender);
    void Save2Click(TObject* Sender);
    void Save3Click(TObject* Sender);
    void Save4Click(TObject* Sender);
    void Save5Click(TObject* Sender);
    void Save6Click(TObject* Sender);
    void Save7Click(TObject* Sender);
    void Save8Click(TObject* Sender);
    void Save9Click(TObject* Sender);
    void Save10Click(TObject* Sender);
    void Save11Click(TObject* Sender);
    void Save12Click(TObject* Sender);
    // Control-point loads of the fit tabs, through OpenDialog1: affine, similarity, Helmert.
    void SpeedButton54Click(TObject* Sender);
    void SpeedButton53Click(TObject* Sender);
    void SpeedButton52Click(TObject* Sender);
    void AffFileNameChange(TObject* Sender);
    void SimilFileNameChange(TObject* Sender);
    // ---- Coordinate files: open into a grid, or convert a large file directly (OpenHandlers.cpp) ---------------
    // One "Open" button in the strip of each conversion grid; each handler opens a coordinate file for its grid.
    TSpeedButton* sGeoFileOpen3 = nullptr;  // ecefDMSgrd
    TSpeedButton* bECEFFileOpen = nullptr;  // ecefECEFgrd
    TSpeedButton* sGeoFileOpen1 = nullptr;  // datumTrGrid1
    TSpeedButton* sGeoFileOpen2 = nullptr;  // datumTrGrid2
    TSpeedButton* sGeoFileOpen = nullptr;   // utmDMS
    TSpeedButton* sUTMFileOpen = nullptr;   // utmEN
    TSpeedButton* bECEFFileOpen1 = nullptr; // grdEcef2
    TSpeedButton* bECEFFileOpen2 = nullptr; // grdEcef3
    TSpeedButton* sUTMFileOpen1 = nullptr;  // affInput
    TSpeedButton* sUTMFileOpen2 = nullptr;  // affOutput
    TSpeedButton* sUTMFileOpen3 = nullptr;  // SimilSourGrd
    TSpeedButton* sUTMFileOpen4 = nullptr;  // SimilTargGrd
    void sGeoFileOpen3Click(TObject* Sender);
    void bECEFFileOpenClick(TObject* Sender);
    void sGeoFileOpen1Click(TObject* Sender);
    void sGeoFileOpen2Click(TObject* Sender);
    void sGeoFileOpenClick(TObject* Sender);
    void sUTMFileOpenClick(TObject* Sender);
    void bECEFFileOpen1Click(TObject* Sender);
    void bECEFFileOpen2Click(TObject* Sender);
    void sUTMFileOpen1Click(TObject* Sender);
    void sUTMFileOpen2Click(TObject* Sender);
    void sUTMFileOpen3Click(TObject* Sender);
    void sUTMFileOpen4Click(TObject* Sender);
    // The open buttons, in member order (1 to 12), then SpeedButton57.
    std::vector<TSpeedButton*> OpenFileButtons() const;
    // True while a direct conversion runs; the open buttons are disabled meanwhile.
    bool FileConversionRunning() const { return FFileConversionRunning; }
    // Places the open buttons in the grids' strips and binds them (at construction).
    void BuildOpenButtons();
    // The flow of the open handlers: member 1 to 12 in button order.
    void OpenCoordinateFile(int member);
    void ConvertLargeFile(int member, const String& fileName, long long lines);
    bool FFileConversionRunning = false;
    // ---- Conversions of the four conversion tabs (PointConversions.cpp, GridConversions.cpp), datum selectors,
    // angle toggles and the coordinate clipboard (DatumSelectors.cpp); their buttons (ConversionButtons.cpp) ----
    // On the inner edge of each panel: the upper button converts the panel's point, the lower one its grid,
    // into the other panel.
    TSpeedButton* SpeedButton1;  // ECEF: point, geographic to ECEF
    TSpeedButton* SpeedButton2;  // ECEF: point, ECEF to geographic
    TSpeedButton* SpeedButton3;  // ECEF: grid, geographic to ECEF
    TSpeedButton* SpeedButton4;  // ECEF: grid, ECEF to geographic
    TSpeedButton* SpeedButton5;  // Datum Trans: point, left to right
    TSpeedButton* SpeedButton6;  // Datum Trans: point, right to left
    TSpeedButton* SpeedButton7;  // Datum Trans: grid, left to right
    TSpeedButton* SpeedButton8;  // Datum Trans: grid, right to left
    TSpeedButton* SpeedButton9;  // TM: point, geographic to grid
    TSpeedButton* SpeedButton10; // TM: point, grid to geographic
    TSpeedButton* SpeedButton11; // TM: grid, geographic to grid
    TSpeedButton* SpeedButton12; // TM: grid, grid to geographic
    TSpeedButton* SpeedButton13; // 3-D: point, left to right
    TSpeedButton* SpeedButton14; // 3-D: point, right to left
    TSpeedButton* SpeedButton15; // 3-D: grid, left to right
    TSpeedButton* SpeedButton16; // 3-D: grid, right to left
    // Angle toggles D -> DM -> DMS -> D of the geographic points: North/East, North1/East1, North2/East2,
    // North3/East3.
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn8;
    TBitBtn* BitBtn9;
    // Copy and paste of each point panel through the clipboard window `fc`.
    TSpeedButton* SpeedButton38; // copy North, East, Height
    TSpeedButton* SpeedButton37; // paste
    TSpeedButton* SpeedButton40; // copy ECEFX, ECEFY, ECEFZ
    TSpeedButton* SpeedButton39;
    TSpeedButton* SpeedButton42; // copy North1, East1, Height1
    TSpeedButton* SpeedButton41;
    TSpeedButton* SpeedButton44; // copy North2, East2, Height2
    TSpeedButton* SpeedButton43;
    TSpeedButton* SpeedButton24; // copy North3, East3, Height3
    TSpeedButton* SpeedButton25;
    TSpeedButton* SpeedButton36; // copy Easting, Northing
    TSpeedButton* SpeedButton35;
    TSpeedButton* SpeedButton46; // copy ecefx2, ecefy2, ecefz2
    TSpeedButton* SpeedButton45;
    TSpeedButton* SpeedButton48; // copy ecefx3, ecefy3, ecefz3
    TSpeedButton* SpeedButton47;

    // Places the buttons above in the panels and binds them and the datum selectors.
    void BuildConversionButtons();
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton9Click(TObject* Sender);
    void SpeedButton10Click(TObject* Sender);
    void SpeedButton13Click(TObject* Sender);
    void SpeedButton14Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton7Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void SpeedButton11Click(TObject* Sender);
    void SpeedButton12Click(TObject* Sender);
    void SpeedButton15Click(TObject* Sender);
    void SpeedButton16Click(TObject* Sender);
    void Datum1Click(TObject* Sender);
    void Datum2Click(TObject* Sender);
    void Datum3Click(TObject* Sender);
    void Datum4Click(TObject* Sender);
    void Datum5Click(TObject* Sender);
    void Datum6Click(TObject* Sender);
    void Datum7Click(TObject* Sender);
    void Datum8Click(TObject* Sender);
    void BitBtn1Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);
    void BitBtn8Click(TObject* Sender);
    void BitBtn9Click(TObject* Sender);
    void SpeedButton38Click(TObject* Sender);
    void SpeedButton37Click(TObject* Sender);
    void SpeedButton40Click(TObject* Sender);
    void SpeedButton39Click(TObject* Sender);
    void SpeedButton42Click(TObject* Sender);
    void SpeedButton41Click(TObject* Sender);
    void SpeedButton44Click(TObject* Sender);
    void SpeedButton43Click(TObject* Sender);
    void SpeedButton24Click(TObject* Sender);
    void SpeedButton25Click(TObject* Sender);
    void SpeedButton36Click(TObject* Sender);
    void SpeedButton35Click(TObject* Sender);
    void SpeedButton46Click(TObject* Sender);
    void SpeedButton45Click(TObject* Sender);
    void SpeedButton48Click(TObject* Sender);
    void SpeedButton47Click(TObject* Sender);

    // A column-moved handler of this window as an event, as Bind does for notify events.
    using TMovedHandler = void (TGeoForm::*)(TObject*, int, int);
    TMovedEvent BindMoved(TMovedHandler method);

    // A handler of this window as an event: `Save1->OnClick = Bind(&TGeoForm::Save1Click)`.
    using THandler = void (TGeoForm::*)(TObject*);
    TNotifyEvent Bind(THandler method);

    // The two selectors of each conversion tab, Datum1 ... Datum8.
    std::vector<TEdit*> DatumSelectors() const;
    // The left panes that TabDatumResize keeps at half the sheet width.
    std::vector<TPanel*> HalfWidthPanes() const;

private:
    void BuildMenus();
    void BuildShell();
    void BuildEcefTab();
    void BuildDatumTab();
    void BuildUtmTab();
    void BuildXyzTab();
    void BuildAffineTab();
    void BuildSimilarityTab();
    void BuildHelmertTab();
    void BuildKmzTab();
    void BuildMergeTab();
    void BindPaneHandlers();
    // Binds the save, renumber and control-point buttons, the file-name edits and the control-point grids.
    void BindGridHandlers();
    // Runs SDtxt and saves the grid with the chosen separator; false when the user cancelled.
    bool SaveGridAs(TStringGrid* grid);
    // Says what a grid file's load did: its counts in the status bar, its warnings in one message, or why the
    // file could not be opened.
    void ShowGridLoad(const String& fileName, const TGridLoad& load);
    // The renumber buttons: asks "Do you really want to renumarate the point numbers?" and renumbers on Yes.
    void RenumberPointIdsAsked(TStringGrid* grid);
    // Runs OpenDialog1 under its own title, which the file conversions change; false when cancelled.
    bool OpenControlPointFile();
    // Writes every setting of the close handler; EIniFileException when the file cannot be written.
    void WriteSettings();
    void ShowPage(TTabSheet* page);
    // Panel 2 of the status bar tells of the page it was written on: a page that hides keeps its text, and the
    // page shown gets its own back (empty when it wrote none).
    void KeepPageStatus(TTabSheet* hidden);

    // While the theme dialog is open: its list and the index whose style was applied last.
    TListBox* FThemePreviewList = nullptr;
    int FThemePreviewIndex = -1;
    std::map<const TTabSheet*, String> FPageStatus;
};

extern TGeoForm* GeoForm;

// The titles of the main window's ASCII open and save dialogs.
inline constexpr const char* OpenAsciiTitle = "OPEN ASCII FILE";
inline constexpr const char* SaveAsciiTitle = "SAVE AS ASCII FILE";
