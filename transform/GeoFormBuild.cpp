// The controls of Zentova's main window, tab by tab, and its menus.
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Keys.h"
#include "transform/ConversionGrid.h"
#include "transform/FormLayout.h"
#include "transformcore/LogLines.h"
#include "transformcore/ZentovaFormats.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"

// Null until the window is assigned; nothing here sets it.
TGeoForm* GeoForm = nullptr;

namespace {

// Design width of the left panes; TabDatumResize keeps them at half the sheet once the window is shown.
constexpr int PaneWidth = 444;
// Rows of a point group box sit this far apart. Row r of PlacePointRow starts at 20 + 26·r, and a
// box of three rows is 26 + 3·26 = 104 pixels high.
constexpr int PointRowHeight = 26;

// The item is created with `owner` as its owner and appended to `parent`, so call order gives menu
// order. Without a handler, a click does nothing.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const String& caption, TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

// A caption of "-" is how the menu shows a dividing line rather than a command.
void AddSeparator(TComponent* owner, TMenuItem* parent)
{
    AddItem(owner, parent, "-");
}

// Setting PageControl appends the sheet as the next page, so the order of these calls is the order
// of the tabs, and index 0 is the first sheet added.
TTabSheet* AddSheet(TPageControl* pages, const String& caption)
{
    auto* sheet = new TTabSheet(pages);
    sheet->PageControl = pages;
    sheet->Caption = caption;
    return sheet;
}

// The size is applied before Align so the aligned pane keeps it: a width for alLeft, a height for
// alTop or alBottom. For any other alignment `size` is ignored and the parent's alignment sizes
// the pane. For example, PlacePane(box, alTop, 28) gives a 28-pixel strip across the top of the
// box.
TPanel* PlacePane(TWinControl* parent, TAlign align, int size = PaneWidth)
{
    auto* pane = new TPanel(parent);
    pane->Parent = parent;
    pane->BevelOuter = bvNone;
    if (align == alLeft)
        pane->Width = size;
    else if (align == alTop || align == alBottom)
        pane->Height = size;
    pane->Align = align;
    return pane;
}

// Top and height are set before Align. Among alTop siblings, Top orders the boxes, so a box at 60
// stays below one at 0. For alClient the alignment overrides both values. For alLeft and alRight
// the caller sets the width afterwards.
TGroupBox* PlaceAlignedBox(TWinControl* parent, const String& caption, TAlign align, int top, int height)
{
    auto* box = new TGroupBox(parent);
    box->Parent = parent;
    box->Caption = caption;
    box->Top = top;
    box->Height = height;
    box->Align = align;
    return box;
}

// A datum selector in its "Datum Name" group box at the top of a pane.
TEdit* PlaceSelector(TWinControl* pane, TGroupBox*& box)
{
    // The group box runs from 0 to 52 at the top of the pane, which is why PlacePointBox starts at
    // 60. It is handed back through `box` so the caller keeps it as a form member.
    box = PlaceAlignedBox(pane, "Datum Name", alTop, 0, 52);
    box->Hint = "Toggle datum name";
    box->ShowHint = true;
    TEdit* selector = PlaceEdit(box, 10, 20, 300, DatumSelectorPlaceholder);
    // Read-only with a hand cursor, the edit works as a button: its text is shown, not typed, and
    // the choosing happens in the click handler that callers bind.
    selector->ReadOnly = true;
    selector->Cursor = crHandPoint;
    selector->Color = clActiveBorder;
    // From the keyboard the keys that open a selector choose the datum as a click does.
    selector->OnKeyDown = [selector](TObject*, WORD& key, TShiftState shift) {
        // Space, Enter and Alt+Down raise the same Click as the mouse. Setting key to 0 keeps the
        // edit from handling the key as well.
        if (key == VK_SPACE || key == VK_RETURN || (key == VK_DOWN && shift.Contains(ssAlt))) {
            selector->Click();
            key = 0;
        }
    };
    return selector;
}

// One row of a point group box: caption, edit and unit.
TEdit* PlacePointRow(TGroupBox* box, int row, const String& caption, const String& unit, const String& text = "")
{
    // For example, row 2 gets top 20 + 2·26 = 72. The caption sits 3 pixels lower so it lines up
    // with the edit's text. The edit spans x 90 to 290, and the unit label starts 6 pixels to its
    // right at 296.
    const int top = 20 + row * PointRowHeight;
    PlaceLabel(box, caption, 10, top + 3);
    TEdit* edit = PlaceEdit(box, 90, top, 200, text);
    // An empty unit places no unit label at all.
    if (!unit.empty())
        PlaceLabel(box, unit, 296, top + 3);
    return edit;
}

TGroupBox* PlacePointBox(TWinControl* pane, const String& caption, int rows)
{
    // Top 60 sits just below the selector box (0 to 52). The height leaves 26 pixels for the
    // caption and margins above the rows.
    return PlaceAlignedBox(pane, caption, alTop, 60, 26 + rows * PointRowHeight);
}

// The group box that a conversion grid fills, below a strip for the grid's buttons. A right click in the
// box (and so in its grid, which has no menu of its own) opens the purge menu.
TGroupBox* PlaceGridBox(TWinControl* pane, const String& caption, TPopupMenu* menu, TPanel*& strip)
{
    // alClient makes the box fill what the alTop boxes above it leave of the pane. The 28-pixel
    // strip is aligned to the top inside it, and the grid placed later takes the rest.
    TGroupBox* box = PlaceAlignedBox(pane, caption, alClient, 200, 200);
    box->PopupMenu = menu;
    // `strip` is overwritten on each call. The buttons placed right after a PlaceGridBox therefore
    // go into that box's strip.
    strip = PlacePane(box, alTop, 28);
    return box;
}

// Room a strip's flat button keeps around its caption, and the least width of one.
constexpr int ButtonCaptionRoom = 20;
// A strip button is never narrower than this, even for a one-character caption.
constexpr int LeastStripButton = 40;

// A flat button of a grid's strip, placed after the ones before it and as wide as its caption needs.
TSpeedButton* PlaceStripButton(TPanel* strip, const String& caption, const String& hint)
{
    // Each button starts 2 pixels right of the widest right edge already in the strip, with the
    // first at 2. Because StripEnd reads the current widths, a button's width must be final before
    // the next button is placed, as the KMZ tab does when it sets 110 between calls.
    auto* button = Place<TSpeedButton>(strip, StripEnd(strip, 2), 2, LeastStripButton, 23);
    button->Caption = caption;
    // For example, a caption 30 pixels wide gives max(40, 30 + 20) = 50, and a 15-pixel caption
    // stays at 40.
    button->Width = std::max(LeastStripButton, CaptionWidth(button, caption) + ButtonCaptionRoom);
    button->Hint = hint;
    // An empty hint, such as that of SpeedButton72, turns the hint off rather than showing an
    // empty tip.
    button->ShowHint = !hint.empty();
    return button;
}

// A control-point grid of the fit tabs, as designed: not editable, columns movable.
TStringGrid* PlaceControlPointGrid(TWinControl* parent, int columns)
{
    auto* grid = new TStringGrid(parent);
    grid->Parent = parent;
    grid->Align = alClient;
    grid->FixedCols = 0;
    // Row 0 is the fixed title row, matching TStringPointGrid's rows. The four starting rows are
    // the title row plus three points.
    grid->FixedRows = 1;
    grid->ColCount = columns;
    grid->RowCount = 4;
    grid->DefaultColWidth = 50;
    grid->DefaultRowHeight = 20;
    // The options leave out goEditing, so cells cannot be typed into. Rows and columns can be
    // resized, and columns can be dragged to a new order.
    grid->Options = TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine << goRowSizing
                                   << goColSizing << goColMoving;
    grid->Hint = "Right click to open the control  point file";
    grid->ShowHint = true;
    return grid;
}

// A fitted parameter: its row caption (set at show) and the white label that holds the value.
TLabel* PlaceParameter(TGroupBox* box, int row, TLabel*& caption)
{
    // Row r's top is 22 + 20·r, so the sixth affine row (r = 5) sits at 122. The value label is
    // one pixel higher, so its white box frames the caption's line.
    const int top = 22 + row * 20;
    caption = PlaceLabel(box, "", 10, top);
    auto* value = Place<TLabel>(box, 100, top - 1, 180, 17);
    // With AutoSize off, the white 180-by-17 box keeps its size while empty and for any length of
    // value.
    value->AutoSize = false;
    value->Color = clWhite;
    return value;
}

TEdit* PlaceFileNameEdit(TWinControl* parent)
{
    // The edit spans x 90 to 590, ending just before PlaceEstimate's button at 600 in the same
    // strip.
    TEdit* edit = PlaceEdit(parent, 90, 4, 500);
    edit->ReadOnly = true;
    edit->Color = clBtnFace;
    edit->Hint = "File path";
    edit->ShowHint = true;
    return edit;
}

// The estimate button and the "Report" box of a fit tab, after the file-name edit of its file strip.
TSpeedButton* PlaceEstimate(TWinControl* strip, const String& reportCaption, TCheckBox*& report)
{
    // Fixed positions: the button spans 600 to 680 and the check box starts at 690. A strip
    // without a file-name edit has to move both, as the Helmert tab does.
    auto* button = Place<TSpeedButton>(strip, 600, 3, 80, 23);
    button->Caption = "Calculate";
    button->Hint = "Estimate the transformation parameters";
    button->ShowHint = true;
    report = Place<TCheckBox>(strip, 690, 6, 200, 17);
    report->Caption = reportCaption;
    // The first estimate of each tab shows its report; closing a report frees the box (uFormOutput.cpp).
    report->Checked = true;
    // Disabled, the user cannot untick the box from this strip.
    report->Enabled = false;
    return button;
}

TLabel* PlaceTmParameterLabel(TWinControl* parent, int left, int top)
{
    // Blue, underlined and with a hand cursor, the label reads as a link. Callers bind its OnClick
    // to GrParDblClick.
    TLabel* label = PlaceLabel(parent, "CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)", left, top);
    label->Font->Color = clBlue;
    label->Font->Style = TFontStyles() << fsUnderline;
    label->Cursor = crHandPoint;
    return label;
}

} // namespace

TGeoForm::TGeoForm(TComponent* AOwner) : TForm(AOwner)
{
    // The window opens maximized. The client size applies when it is restored.
    WindowState = wsMaximized;
    ClientWidth = 1100;
    ClientHeight = 700;
    ShowHint = true;

    // The order matters. BuildShell makes the page control and the sheets every tab fills.
    // BuildMenus makes MenuAllCellTransform, which the tabs hand to PlaceGridBox. BuildKmzTab
    // binds SpeedButton64 and SpeedButton79, which the datum and TM tabs create. BindPaneHandlers
    // needs every pane to exist.
    BuildShell();
    BuildMenus();
    BuildEcefTab();
    BuildDatumTab();
    BuildUtmTab();
    BuildXyzTab();
    BuildAffineTab();
    BuildSimilarityTab();
    BuildHelmertTab();
    BuildKmzTab();
    BuildMergeTab();
    BuildDepthTab();
    BindPaneHandlers();
    BindGridHandlers();
    BuildOpenButtons();
    BuildConversionButtons();
    // Selects the first sheet added, the ECEF tab.
    TabDatum->ActivePageIndex = 0;

    // The window's own events are bound last, once every control they may touch exists.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

TGeoForm::~TGeoForm()
{
    // The pages are freed after the form's own members: a page hidden then must not reach the status texts.
    for (int i = 0; i < TabDatum->PageCount(); ++i)
        TabDatum->Pages(i)->OnHide = nullptr;
    // These lists are created in FormCreate and owned by the form, so they are freed here by hand.
    delete CadXList;
    delete CadYList;
    delete CadKindList;
    delete CadIdList;
}

void TGeoForm::FormCreate(TObject*)
{
    ApplyFormatSettings();
    int column = 0;
    // The six titles fill row 0 of grdKMZ, whose six columns BuildKmzTab sets. `column` runs from
    // 0 to 5.
    for (const char* title : {"Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude"})
        grdKMZ->Cells[column++][0] = title;
    FitColumnsToTexts(grdKMZ, 0);
    CadXList = new TCadCoordinateList;
    CadYList = new TCadCoordinateList;
    CadKindList = new TCadKindList;
    CadIdList = new TCadIdList;
    // The CAD view starts with an empty extent, zoom 1, no pan, no drag in progress and no earlier
    // press.
    CadMinX = CadMinY = CadMaxX = CadMaxY = 0;
    CadZoom = 1.0;
    CadPanX = CadPanY = 0;
    CadPanning = false;
    CadLastX = CadLastY = 0;
    CadLastPressTick = 0;
}

void TGeoForm::BuildShell()
{
    ToolBar1 = new TToolBar(this);
    ToolBar1->Parent = this;
    // The tool bar is created first so it takes the top. The status bar is aligned to the bottom,
    // and the alClient page control fills what lies between them.
    ToolBar1->Height = 25;
    ToolBar1->ShowCaptions = true;

    Status = new TStatusBar(this);
    Status->Parent = this;
    Status->Align = alBottom;
    Status->Height = 19;
    // Three status panels, 250, 88 and 500 pixels wide from left to right.
    for (const int width : {250, 88, 500})
        Status->Panels->Add()->Width = width;
    Status->AutoHint = true; // panel 0: the hint of the control under the mouse

    TabDatum = new TPageControl(this);
    TabDatum->Parent = this;
    TabDatum->Align = alClient;

    // Hidden and disabled, the memo is never shown to the user.
    TempMemo = new TMemo(this);
    TempMemo->Parent = this;
    TempMemo->Visible = false;
    TempMemo->Enabled = false;
    TempMemo->WordWrap = false;

    // The sheets are added in tab order, ECEF first at index 0. Moving a line here moves its tab.
    ECEF = AddSheet(TabDatum, "ECEF Trans");
    TabDatumTr = AddSheet(TabDatum, "Datum Trans");
    TabUTM = AddSheet(TabDatum, "TM/UTM/GK Trans");
    TabXYZ = AddSheet(TabDatum, "3-D Coordinates Trans");
    Tab2DAffineParTr = AddSheet(TabDatum, "2-D Affine Trans");
    TabSimilarity = AddSheet(TabDatum, "2-D Similarity Trans");
    Tab3DRevHelmTr = AddSheet(TabDatum, "Datum Param Estimation");
    tKMZTools = AddSheet(TabDatum, "KMZ DXF Tools");
    SMTab = AddSheet(TabDatum, "Merge Position");
    HydroBox = AddSheet(TabDatum, "Depth");

    const String textFilter = "Text files [*.txt]|*.txt|All files [*.*]|*.*";
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Title = OpenAsciiTitle;
    OpenDialog1->Filter = textFilter;
    OpenDialog1->DefaultExt = "*.txt";
    SDtxt = new TSaveDialog(this);
    SDtxt->Title = SaveAsciiTitle;
    // The three filters name tab, comma and space separated output, in that order.
    SDtxt->Filter = "Tab Delimited [*.txt]|*.txt|CSV Comma Delimited [*.csv]|*.csv|Space Delimited [*.txt]|*.txt";
    SDtxt->DefaultExt = "*.txt";
    // The overwrite prompt is added to the dialog's existing options, not set in their place.
    SDtxt->Options = SDtxt->Options.Get() << ofOverwritePrompt;
    OpenKMZFile = new TOpenDialog(this);
    OpenKMZFile->Title = "Open KMZ File";
    OpenKMZFile->Filter = "Google KMZ [*.kmz]|*.kmz|Google KMZ [*.kml]|*.kml|All files [*.*]|*.*";
    OpenKMZFile->DefaultExt = "*.txt";
    SaveKMZFile = new TSaveDialog(this);
    SaveKMZFile->Title = "Save KMZ File";
    SaveKMZFile->Filter = "Google KMZ File [*.kmz]|*.kmz|Google KMZ File [*.kml]|*.kml";
    SaveKMZFile->DefaultExt = "*.kmz";
    SaveKMZFile->Options = SaveKMZFile->Options.Get() << ofOverwritePrompt;
    dlg1 = new TOpenDialog(this);
    dlg1->Title = "GPS LOG FILE";
    dlg1->DefaultExt = ".log";
    dlg1->Filter = GpsLogFilter;
    dlg2 = new TOpenDialog(this);
    dlg2->Title = "SONAR / SENSOR LOG FILE";
    dlg2->Filter = "SONAR / SENSOR Log File [*.log]|*.log|SONAR / SENSOR Text File [*.txt]|*.txt|"
                   "SONAR / SENSOR All Files [*.*]|*.*";
}

void TGeoForm::BuildMenus()
{
    MainMenu1 = new TMainMenu(this);
    TMenuItem* root = MainMenu1->Items;

    // Each member keeps the item AddItem returns. Items added with no handler, such as the four
    // tops, only open their submenus.
    File1 = AddItem(this, root, "File");
    // This File entry and the grid popup's "Purge All Conversion Tables" run the same handler.
    PurgeTransformationCells1 =
        AddItem(this, File1, "Purge Transformation Cells", Bind(&TGeoForm::PurgeAllConversionTables1Click));
    AddSeparator(this, File1);
    Exit1 = AddItem(this, File1, "Exit", Bind(&TGeoForm::Exit1Click));

    Tools1 = AddItem(this, root, "Tools");
    EarthCenteredEarthFixedCoordinateTransformation1 =
        AddItem(this, Tools1, "Earth Centered Earth Fixed",
                Bind(&TGeoForm::EarthCenteredEarthFixedCoordinateTransformation1Click));
    DatumTransformation2 = AddItem(this, Tools1, "Ellipsoidal Datum", Bind(&TGeoForm::DatumTransformation2Click));
    UTMTransformation1 = AddItem(this, Tools1, "Transverse Mercator", Bind(&TGeoForm::UTMTransformation1Click));
    XYZTransformation1 = AddItem(this, Tools1, "3-D Coordinates Frame ", Bind(&TGeoForm::XYZTransformation1Click));
    AddSeparator(this, Tools1);
    N2DAffneTransformation1 = AddItem(this, Tools1, "2-D Affine", Bind(&TGeoForm::N2DAffneTransformation1Click));
    HelmertTransformation2D1 =
        AddItem(this, Tools1, "2-D Similarity ", Bind(&TGeoForm::HelmertTransformation2D1Click));
    InverseCoordinateFrameCalculation1 = AddItem(this, Tools1, "3-D Transformation Parameters Estimation",
                                                 Bind(&TGeoForm::InverseCoordinateFrameCalculation1Click));
    AddSeparator(this, Tools1);
    GeoreferencigImage1 = AddItem(this, Tools1, "Image Map Referencing ", Bind(&TGeoForm::GeoreferencigImage1Click));
    AddSeparator(this, Tools1);
    Clipboard1 = AddItem(this, Tools1, "Clipboard...", Bind(&TGeoForm::Clipboard1Click));
    AddSeparator(this, Tools1);

    Settings1 = AddItem(this, root, "Settings");
    DatumTransformation1 = AddItem(this, Settings1, "Datum...", Bind(&TGeoForm::DatumTransformation1Click));
    AddSeparator(this, Settings1);
    OpenSourceDatum1 = AddItem(this, Settings1, "Open Source Datum...", Bind(&TGeoForm::OpenSourceDatum1Click));
    OpenTargetDatum1 = AddItem(this, Settings1, "Open Target Datum...", Bind(&TGeoForm::OpenTargetDatum1Click));
    AddSeparator(this, Settings1);
    Presicion1 = AddItem(this, Settings1, "Output Presicion...", Bind(&TGeoForm::Presicion1Click));
    AddSeparator(this, Settings1);
    hemeSelection1 = AddItem(this, Settings1, "Theme Selection...", Bind(&TGeoForm::hemeSelection1Click));
    AddSeparator(this, Settings1);
    CloseToTray1 = AddItem(this, Settings1, "Close To Tray", Bind(&TGeoForm::CloseToTray1Click));
    // The item starts checked.
    CloseToTray1->Checked = true;

    Help2 = AddItem(this, root, "Help");
    Contents1 = AddItem(this, Help2, "Zentova Help", Bind(&TGeoForm::Contents1Click));
    AddSeparator(this, Help2);
    About1 = AddItem(this, Help2, "About Zentova...", Bind(&TGeoForm::About1Click));

    // The menu shows only as the tool bar's buttons; the window has no menu bar.
    ToolBar1->Menu = MainMenu1;

    // The tray icon's right-click menu. Its Exit runs the same handler as File › Exit.
    menuTray = new TPopupMenu(this);
    Show1 = AddItem(this, menuTray->Items, "Show Zentova", Bind(&TGeoForm::Show1Click));
    AddSeparator(this, menuTray->Items);
    Help1 = AddItem(this, menuTray->Items, "Show Help", Bind(&TGeoForm::Help1Click));
    // AutoCheck flips the item's check mark on every click.
    Help1->AutoCheck = true;
    AddSeparator(this, menuTray->Items);
    Exit2 = AddItem(this, menuTray->Items, "Exit", Bind(&TGeoForm::Exit1Click));

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->Hint = "Zentova";
    TrayIcon1->BalloonTitle = "Zentova";
    TrayIcon1->BalloonHint = "I am hiding myself here for the safety of your data.  You can disable this future "
                             "from the main menu. To close, use the right click menu.";
    TrayIcon1->BalloonFlags = bfInfo;
    TrayIcon1->PopupMenu = menuTray;
    TrayIcon1->Visible = true;

    // The popup that each grid box opens on a right click, through PlaceGridBox. "Regenerate
    // Cells" is created hidden.
    MenuAllCellTransform = new TPopupMenu(this);
    PurgeAllConversionTables1 = AddItem(this, MenuAllCellTransform->Items, "Purge All Conversion Tables",
                                        Bind(&TGeoForm::PurgeAllConversionTables1Click));
    RegenerateCells1 =
        AddItem(this, MenuAllCellTransform->Items, "Regenerate Cells", Bind(&TGeoForm::RegenerateCells1Click));
    RegenerateCells1->Visible = false;
}

void TGeoForm::BuildEcefTab()
{
    TPanel* strip = nullptr;
    // The left pane takes PaneWidth pixels and the alClient right pane the rest. Top to bottom,
    // each holds its selector, its point box and its grid box.
    EcefPanel1 = PlacePane(ECEF, alLeft);
    Datum1 = PlaceSelector(EcefPanel1, ECEFDatum);
    TGroupBox* point = PlacePointBox(EcefPanel1, "Ellipsoidal Coordinates", 3);
    North = PlacePointRow(point, 0, "Latitude:", "d/dm/dms", "46  25  30.255");
    East = PlacePointRow(point, 1, "Longitude:", "d/dm/dms", "-30  44  55.876");
    Height = PlacePointRow(point, 2, "Height:", "m", "10.123");
    Grecef01 = PlaceGridBox(EcefPanel1, "Geographic coordinates", MenuAllCellTransform, strip);
    Save1 = PlaceStripButton(strip, "Save", "Save the points");
    // Placed after Save, so it starts 2 pixels past Save's final width.
    SpeedButton67 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");

    EcefPanel2 = PlacePane(ECEF, alClient);
    Datum2 = PlaceSelector(EcefPanel2, GroupBox11);
    point = PlacePointBox(EcefPanel2, "ECEF Coordinates", 3);
    ECEFX = PlacePointRow(point, 0, "X:", "m");
    ECEFY = PlacePointRow(point, 1, "Y:", "m");
    ECEFZ = PlacePointRow(point, 2, "Z:", "m");
    Grecef02 = PlaceGridBox(EcefPanel2, "ECEF Coordinates", MenuAllCellTransform, strip);
    Save2 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton68 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
}

void TGeoForm::BuildDatumTab()
{
    TPanel* strip = nullptr;
    DatumPanel1 = PlacePane(TabDatumTr, alLeft);
    Datum3 = PlaceSelector(DatumPanel1, GroupBox22);
    TGroupBox* point = PlacePointBox(DatumPanel1, "Ellipsoidal Coordinates", 3);
    North1 = PlacePointRow(point, 0, "Latitude:", "d/dm/dms", "-40.123456789");
    East1 = PlacePointRow(point, 1, "Longitude:", "d/dm/dms", "30.123456789");
    Height1 = PlacePointRow(point, 2, "Height:", "m", "10.123");
    Grdatum01 = PlaceGridBox(DatumPanel1, "Geographic coordinates", MenuAllCellTransform, strip);
    Save3 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton69 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    // A third strip button, placed after "1,2,3" in the same strip.
    SpeedButton64 = PlaceStripButton(strip, "KMZ", "Export the points as a KMZ file");

    DatumPanel2 = PlacePane(TabDatumTr, alClient);
    Datum4 = PlaceSelector(DatumPanel2, GroupBox13);
    point = PlacePointBox(DatumPanel2, "Ellipsoidal Coordinates", 3);
    North2 = PlacePointRow(point, 0, "Latitude:", "d/dm/dms");
    East2 = PlacePointRow(point, 1, "Longitude:", "d/dm/dms");
    Height2 = PlacePointRow(point, 2, "Height:", "m");
    Grdatum02 = PlaceGridBox(DatumPanel2, "Geographic coordinates", MenuAllCellTransform, strip);
    Save4 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton70 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    // With an empty hint, this KMZ button shows no tip.
    SpeedButton72 = PlaceStripButton(strip, "KMZ", "");
}

void TGeoForm::BuildUtmTab()
{
    TPanel* strip = nullptr;
    TMPanel1 = PlacePane(TabUTM, alLeft);
    Datum5 = PlaceSelector(TMPanel1, GroupBox17);
    TGroupBox* point = PlacePointBox(TMPanel1, "Ellipsoidal Coordinates", 3);
    North3 = PlacePointRow(point, 0, "Latitude:", "d/dm/dms", "46   12.123456789");
    East3 = PlacePointRow(point, 1, "Longitude:", "d/dm/dms", "52   55   33.233");
    Height3 = PlacePointRow(point, 2, "Height:", "m");
    // The height edit is shaded in a colour unlike the other point edits.
    Height3->Color = clScrollBar;
    Grutm01 = PlaceGridBox(TMPanel1, "Geographic coordinates", MenuAllCellTransform, strip);
    Save5 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton71 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    SpeedButton79 = PlaceStripButton(strip, "KMZ", "Export the points as a KMZ file");

    TMPanel2 = PlacePane(TabUTM, alClient);
    Datum6 = PlaceSelector(TMPanel2, GroupBox19);
    point = PlacePointBox(TMPanel2, "Transverse Mercator Coordinates", 3);
    Easting = PlacePointRow(point, 0, "Easting:", "m");
    Northing = PlacePointRow(point, 1, "Northing:", "m");
    // The label sits at 20 + 2·26 + 3 = 75, where a third point row would put its caption, under
    // the Easting and Northing rows.
    GrPar = PlaceTmParameterLabel(point, 10, 20 + 2 * PointRowHeight + 3);
    GrPar->OnClick = Bind(&TGeoForm::GrParDblClick);
    // The Open button starts at 330, right of the unit labels at 296, on the Easting row.
    SpeedButton57 = Place<TSpeedButton>(point, 330, 20, 50, 23);
    SpeedButton57->Caption = "Open";
    SpeedButton57->Hint = "Open a projected coordinate file";
    SpeedButton57->ShowHint = true;
    SpeedButton57->OnClick = Bind(&TGeoForm::sUTMFileOpenClick);
    Grutm02 = PlaceGridBox(TMPanel2, "Projected Coordinates", MenuAllCellTransform, strip);
    Save6 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton80 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    // The check box goes 8 pixels past the two strip buttons. Its design width of 130 is replaced
    // on the next line.
    cSpacing = Place<TCheckBox>(strip, StripEnd(strip, 8), 5, 130, 17);
    cSpacing->Caption = "Save with spacing";
    // The check mark and its spacing beside the caption.
    cSpacing->Width = CaptionWidth(cSpacing, cSpacing->Caption) + 2 * ButtonCaptionRoom;
    // The width has to be set before this line, because StripEnd reads the check box's right edge
    // to place the edit 4 pixels after it.
    eSpacing = PlaceEdit(strip, StripEnd(strip, 4), 3, 60, "0");
}

void TGeoForm::BuildXyzTab()
{
    TPanel* strip = nullptr;
    XYZPanel1 = PlacePane(TabXYZ, alLeft);
    Datum7 = PlaceSelector(XYZPanel1, GroupBox30);
    TGroupBox* point = PlacePointBox(XYZPanel1, "ECEF Coordinates", 3);
    ecefx2 = PlacePointRow(point, 0, "X:", "m", "3785141.887");
    ecefy2 = PlacePointRow(point, 1, "Y:", "m", "2251681.373");
    ecefz2 = PlacePointRow(point, 2, "Z:", "m", "4597944.294");
    Grxyz01 = PlaceGridBox(XYZPanel1, "ECEF Coordinates", MenuAllCellTransform, strip);
    Save7 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton74 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");

    XYZPanel2 = PlacePane(TabXYZ, alClient);
    Datum8 = PlaceSelector(XYZPanel2, GroupBox31);
    point = PlacePointBox(XYZPanel2, "ECEF Coordinates", 3);
    ecefx3 = PlacePointRow(point, 0, "X:", "m");
    ecefy3 = PlacePointRow(point, 1, "Y:", "m");
    ecefz3 = PlacePointRow(point, 2, "Z:", "m");
    Grxyz02 = PlaceGridBox(XYZPanel2, "ECEF Coordinates", MenuAllCellTransform, strip);
    Save8 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton73 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
}

void TGeoForm::BuildAffineTab()
{
    // The upper 180 pixels hold the parameters box on the right and, beside it, the file strip and
    // the control-point grid. The splitter placed below them lets the user resize this area.
    Panel7 = PlacePane(Tab2DAffineParTr, alTop, 180);
    GroupBoxAffinePar = PlaceAlignedBox(Panel7, "Affine parameters", alRight, 0, 180);
    GroupBoxAffinePar->Width = 300;
    TPanel* file = PlacePane(Panel7, alTop, 30);
    SpeedButton54 = Place<TSpeedButton>(file, 4, 3, 80, 23);
    SpeedButton54->Caption = "Open";
    SpeedButton54->Hint = "Open the control point file";
    AffFileName = PlaceFileNameEdit(file);
    // The estimate button is bound here. The Open button gets no handler in this method.
    SpeedButton17 = PlaceEstimate(file, "Report", ChkBoxAfn);
    SpeedButton17->OnClick = Bind(&TGeoForm::SpeedButton17Click);
    GBaffine = PlaceAlignedBox(Panel7, "Coordinates of Common Points in SOURCE and TARGET system", alClient, 30, 150);
    // Five columns: column 0 for each row's name, then the four coordinate columns the affine
    // estimate reads.
    AffineGr = PlaceControlPointGrid(GBaffine, 5);
    // Six parameter rows, 0 to 5, with their caption labels kept in La0 to Lb2.
    A0 = PlaceParameter(GroupBoxAffinePar, 0, La0);
    A1 = PlaceParameter(GroupBoxAffinePar, 1, La1);
    A2 = PlaceParameter(GroupBoxAffinePar, 2, La2);
    B0 = PlaceParameter(GroupBoxAffinePar, 3, Lb0);
    B1 = PlaceParameter(GroupBoxAffinePar, 4, Lb1);
    B2 = PlaceParameter(GroupBoxAffinePar, 5, Lb2);
    // Created after Panel7, so the alTop splitter sits just below it and drags its lower edge.
    Splitter1 = Place<TSplitter>(Tab2DAffineParTr, 0, 180, 100, 4);
    Splitter1->Align = alTop;

    TPanel* strip = nullptr;
    AffinPanel1 = PlacePane(Tab2DAffineParTr, alLeft);
    Graffine01 = PlaceGridBox(AffinPanel1, "SOURCE Coordinates", MenuAllCellTransform, strip);
    Save9 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton75 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    // Placed after "1,2,3", this button transforms SOURCE into TARGET. The same button in the
    // TARGET strip goes the other way.
    SpeedButton18 = PlaceStripButton(strip, "Transform", "SOURCE to TARGET");
    SpeedButton18->OnClick = Bind(&TGeoForm::SpeedButton18Click);
    AffinPanel2 = PlacePane(Tab2DAffineParTr, alClient);
    Graffine02 = PlaceGridBox(AffinPanel2, "TARGET Coordinates", MenuAllCellTransform, strip);
    Save10 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton77 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    SpeedButton19 = PlaceStripButton(strip, "Transform", "TARGET to SOURCE");
    SpeedButton19->OnClick = Bind(&TGeoForm::SpeedButton19Click);
}

void TGeoForm::BuildSimilarityTab()
{
    Panel14 = PlacePane(TabSimilarity, alTop, 180);
    GroupBoxSimilPar = PlaceAlignedBox(Panel14, "Similarity parameters", alRight, 0, 180);
    GroupBoxSimilPar->Width = 300;
    TPanel* file = PlacePane(Panel14, alTop, 30);
    SpeedButton53 = Place<TSpeedButton>(file, 4, 3, 80, 23);
    SpeedButton53->Caption = "Open";
    SpeedButton53->Hint = "Open the control point file";
    SimilFileName = PlaceFileNameEdit(file);
    SpeedButton20 = PlaceEstimate(file, "Report", ChkBoxSml);
    SpeedButton20->OnClick = Bind(&TGeoForm::SpeedButton20Click);
    GBSimil = PlaceAlignedBox(Panel14, "Coordinates of Common Points in SOURCE and TARGET system", alClient, 30, 150);
    // Like the affine grid, five columns. Four parameter rows follow, with captions in Laa0 to
    // Lbb1.
    SimilarityGrd = PlaceControlPointGrid(GBSimil, 5);
    aa0 = PlaceParameter(GroupBoxSimilPar, 0, Laa0);
    aa1 = PlaceParameter(GroupBoxSimilPar, 1, Laa1);
    bb0 = PlaceParameter(GroupBoxSimilPar, 2, Lbb0);
    bb1 = PlaceParameter(GroupBoxSimilPar, 3, Lbb1);
    Splitter2 = Place<TSplitter>(TabSimilarity, 0, 180, 100, 4);
    Splitter2->Align = alTop;

    TPanel* strip = nullptr;
    SimilarityPanel1 = PlacePane(TabSimilarity, alLeft);
    Grsimilarity01 = PlaceGridBox(SimilarityPanel1, "SOURCE Coordinates", MenuAllCellTransform, strip);
    Save11 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton76 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    SpeedButton21 = PlaceStripButton(strip, "Transform", "SOURCE to TARGET");
    SpeedButton21->OnClick = Bind(&TGeoForm::SpeedButton21Click);
    SimilarityPanel2 = PlacePane(TabSimilarity, alClient);
    Grsimilarity02 = PlaceGridBox(SimilarityPanel2, "TARGET Coordinates", MenuAllCellTransform, strip);
    Save12 = PlaceStripButton(strip, "Save", "Save the points");
    SpeedButton78 = PlaceStripButton(strip, "1,2,3", "Renumerate point IDs");
    SpeedButton22 = PlaceStripButton(strip, "Transform", "TARGET to SOURCE");
    SpeedButton22->OnClick = Bind(&TGeoForm::SpeedButton22Click);
}

void TGeoForm::BuildHelmertTab()
{
    // The 200-pixel bottom panel is created before the alClient panel, which then takes the space
    // above it.
    PanelHelmert = PlacePane(Tab3DRevHelmTr, alBottom, 200);
    Panel19 = PlacePane(Tab3DRevHelmTr, alClient);
    TPanel* file = PlacePane(Panel19, alTop, 30);
    SpeedButton52 = Place<TSpeedButton>(file, 4, 3, 80, 23);
    SpeedButton52->Caption = "Open";
    SpeedButton52->Hint = "Open the control point file";
    GroupBox2 = PlaceAlignedBox(Panel19, "WGS-84 && LOCAL Earth Centered Eearth Fixed (ECEF) coordinates", alClient,
                                30, 200);
    // Seven columns: one for the row's name and six for the coordinates of the two systems.
    helmStrGrd = PlaceControlPointGrid(GroupBox2, 7);
    SpeedButton23 = PlaceEstimate(file, "Report calculation details", ChkBoxHlm);
    SpeedButton23->OnClick = Bind(&TGeoForm::SpeedButton23Click);
    // This strip has no file-name edit, so the button is moved to 90 to 170 and the check box to
    // 180, just right of Open (4 to 84).
    SpeedButton23->Left = 90;
    ChkBoxHlm->Left = 180;

    GroupBoxWgs84 = PlaceAlignedBox(PanelHelmert, "WGS-84 definition", alLeft, 0, 200);
    GroupBoxWgs84->Width = 260;
    GroupBoxWgs84->Hint = "Refer to WGS-84 Implementation Manual";
    GroupBoxWgs84->ShowHint = true;
    PlaceLabel(GroupBoxWgs84, "Semi major axis:", 10, 26);
    SemiM = PlaceLabel(GroupBoxWgs84, "6378137", 130, 26);
    PlaceLabel(GroupBoxWgs84, "Inverse flattening:", 10, 50);
    IFlat = PlaceLabel(GroupBoxWgs84, "298.257223563", 130, 50);

    GroupBoxEstimated = PlaceAlignedBox(PanelHelmert, "Estimated parameters", alLeft, 0, 200);
    GroupBoxEstimated->Width = 480;
    TLabel* caption = nullptr;
    // Each Row holds a reference to a form member, so assigning r.Value in the loop sets rx, ry
    // and so on directly.
    struct Row {
        TLabel*& Value;
        const char* Caption;
    };
    int row = 0;
    for (const Row& r : {Row{rx, "X Rotation"}, Row{ry, "Y Rotation"}, Row{rz, "Z Rotation"}, Row{dx, "X Shifting"},
                         Row{dy, "Y Shifting"}, Row{dz, "Z Shifting"}, Row{scale, "Scale Diff."}}) {
        // PlaceParameter overwrites `caption` with the new row's caption label, and the next line
        // names that label. Seven rows, 0 to 6, with the last at top 142 inside the 200-pixel box.
        r.Value = PlaceParameter(GroupBoxEstimated, row++, caption);
        caption->Caption = r.Caption;
    }
    BitBtnHelmert = Place<TBitBtn>(GroupBoxEstimated, 300, 22, 160, 25);
    BitBtnHelmert->Caption = "Set As New Datum";
    // The button starts disabled.
    BitBtnHelmert->Enabled = false;
    BitBtnHelmert->OnClick = Bind(&TGeoForm::BitBtnHelmertClick);
}

void TGeoForm::BuildKmzTab()
{
    Panel1 = PlacePane(tKMZTools, alLeft);
    // At left PaneWidth, the alLeft splitter sits right of Panel1 and resizes it. Panel2 takes the
    // rest.
    Splitter3 = Place<TSplitter>(tKMZTools, PaneWidth, 0, 5, 100);
    Splitter3->Align = alLeft;
    Panel2 = PlacePane(tKMZTools, alClient);

    KmzButtons = PlacePane(Panel1, alTop, 30);
    bKMZOpen = PlaceStripButton(KmzButtons, "Open KMZ/KML", "Read the placemarks of a KMZ or KML file");
    // The width is set before the next button is placed, so StripEnd puts "KMZ to DXF" after the
    // full 110 pixels.
    bKMZOpen->Width = 110;
    bKMZtoDXF = PlaceStripButton(KmzButtons, "KMZ to DXF", "Write the placemarks as a DXF drawing");
    bKMZtoDXF->Width = 110;
    // alRight then moves this button to the strip's right edge, away from the position StripEnd
    // gave it.
    bKMZtoDXF->Align = alRight;
    gKMZView = PlaceAlignedBox(Panel1, "KMZ View", alClient, 30, 200);
    gKMZView->Hint = "Transformation via file (right click to access menu)";
    gKMZView->PopupMenu = MenuAllCellTransform;
    grdKMZ = new TStringGrid(gKMZView);
    grdKMZ->Parent = gKMZView;
    grdKMZ->Align = alClient;
    grdKMZ->FixedCols = 0;
    grdKMZ->ColCount = 6;
    grdKMZ->RowCount = 2;
    grdKMZ->DefaultRowHeight = 20;
    // goRowSelect selects whole rows. goRangeSelect lets a selection span several of them.
    grdKMZ->Options = TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine
                                     << goRangeSelect << goColSizing << goRowSelect;

    eDatum7 = PlaceSelector(Panel2, GroupBox15);
    DxfButtons = PlacePane(Panel2, alTop, 30);
    // Top 60 keeps the buttons under the selector box (0 to 52) among the pane's alTop controls.
    DxfButtons->Top = 60;
    bDXFOpen = PlaceStripButton(DxfButtons, "Open DXF", "Read the points, lines and polylines of a DXF drawing");
    bDXFOpen->Width = 110;
    // At x 124, just right of bDXFOpen, which spans 2 to 112.
    Label14 = PlaceTmParameterLabel(DxfButtons, 124, 7);
    Label14->OnClick = Bind(&TGeoForm::GrParDblClick);
    TPanel* bottom = PlacePane(Panel2, alBottom, 30);
    bDXFtoKMZ = PlaceStripButton(bottom, "DXF to KML/KMZ", "Write the preview as a KML or KMZ file");
    bDXFtoKMZ->Width = 130;
    gDXFView = PlaceAlignedBox(Panel2, "DXF View", alClient, 90, 200);
    gDXFView->Hint = "CAD View for DXF visualization";
    pbCAD = new TPaintBox(gDXFView);
    pbCAD->Parent = gDXFView;
    pbCAD->Align = alClient;
    pbCAD->Color = clWhite;

    // These two KMZ buttons belong to the datum and TM tabs. They are bound here, so this method
    // must run after the tabs that create them.
    SpeedButton64->OnClick = Bind(&TGeoForm::SpeedButton64Click);
    SpeedButton79->OnClick = Bind(&TGeoForm::SpeedButton79Click);
    bKMZOpen->OnClick = Bind(&TGeoForm::bKMZOpenClick);
    bKMZtoDXF->OnClick = Bind(&TGeoForm::bKMZtoDXFClick);
    eDatum7->OnClick = Bind(&TGeoForm::eDatum7Click);
    bDXFOpen->OnClick = Bind(&TGeoForm::bDXFOpenClick);
    bDXFtoKMZ->OnClick = Bind(&TGeoForm::bDXFtoKMZClick);
    pbCAD->OnPaint = Bind(&TGeoForm::pbCADPaint);
    pbCAD->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        pbCADMouseDown(Sender, Button, Shift, X, Y);
    };
    pbCAD->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        pbCADMouseMove(Sender, Shift, X, Y);
    };
    pbCAD->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        pbCADMouseUp(Sender, Button, Shift, X, Y);
    };
    // The wheel handler belongs to the form, not the paint box, so wheel turns anywhere in the
    // window reach it.
    OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled) {
        FormMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    };
}

void TGeoForm::BindPaneHandlers()
{
    TabDatum->OnChange = Bind(&TGeoForm::TabDatumChange);
    for (int i = 0; i < TabDatum->PageCount(); ++i) {
        TTabSheet* page = TabDatum->Pages(i);
        // Each page passes itself to KeepPageStatus when it hides. The destructor clears these
        // handlers before the pages are freed.
        page->OnHide = [this, page](TObject*) { KeepPageStatus(page); };
    }
    TabDatum->OnResize = Bind(&TGeoForm::TabDatumResize);
    ECEF->OnResize = Bind(&TGeoForm::ECEFResize);
    ECEF->OnShow = Bind(&TGeoForm::ECEFShow);
    EcefPanel1->OnResize = Bind(&TGeoForm::EcefPanel1Resize);
    // The right panes follow the left ones only after the sheet has aligned them again, so their grids are
    // fitted when they have their new width.
    EcefPanel2->OnResize = Bind(&TGeoForm::EcefPanel1Resize);
    TabDatumTr->OnResize = Bind(&TGeoForm::TabDatumTrResize);
    TabDatumTr->OnShow = Bind(&TGeoForm::TabDatumTrShow);
    DatumPanel1->OnResize = Bind(&TGeoForm::DatumPanel1Resize);
    // The KMZ tab's left pane shares the datum panes' resize handler.
    Panel1->OnResize = Bind(&TGeoForm::DatumPanel1Resize);
    DatumPanel2->OnResize = Bind(&TGeoForm::DatumPanel1Resize);
    TabUTM->OnResize = Bind(&TGeoForm::TabUTMResize);
    TabUTM->OnShow = Bind(&TGeoForm::TabUTMShow);
    TMPanel1->OnResize = Bind(&TGeoForm::TMPanel1Resize);
    TMPanel2->OnResize = Bind(&TGeoForm::TMPanel1Resize);
    TabXYZ->OnResize = Bind(&TGeoForm::TabXYZResize);
    TabXYZ->OnShow = Bind(&TGeoForm::TabXYZShow);
    XYZPanel1->OnResize = Bind(&TGeoForm::XYZPanel1Resize);
    XYZPanel2->OnResize = Bind(&TGeoForm::XYZPanel1Resize);
    Tab2DAffineParTr->OnResize = Bind(&TGeoForm::Tab2DAffineParTrResize);
    Tab2DAffineParTr->OnShow = Bind(&TGeoForm::Tab2DAffineParTrShow);
    AffinPanel1->OnResize = Bind(&TGeoForm::AffinPanel1Resize);
    AffinPanel2->OnResize = Bind(&TGeoForm::AffinPanel1Resize);
    Panel7->OnResize = Bind(&TGeoForm::Panel7Resize);
    TabSimilarity->OnResize = Bind(&TGeoForm::TabSimilarityResize);
    TabSimilarity->OnShow = Bind(&TGeoForm::TabSimilarityShow);
    SimilarityPanel1->OnResize = Bind(&TGeoForm::SimilarityPanel1Resize);
    SimilarityPanel2->OnResize = Bind(&TGeoForm::SimilarityPanel1Resize);
    Panel14->OnResize = Bind(&TGeoForm::Panel14Resize);
    Tab3DRevHelmTr->OnResize = Bind(&TGeoForm::Tab3DRevHelmTrResize);
    Tab3DRevHelmTr->OnShow = Bind(&TGeoForm::Tab3DRevHelmTrShow);
    Panel19->OnResize = Bind(&TGeoForm::Panel19Resize);
}

// The handler captures the form and the member pointer and calls the member on this form. It must
// not run after the form is freed.
TNotifyEvent TGeoForm::Bind(THandler method)
{
    return [this, method](TObject* Sender) { (this->*method)(Sender); };
}

std::vector<TEdit*> TGeoForm::DatumSelectors() const
{
    // The eight selectors of the first four tabs, two per tab in left-right order. eDatum7 of the
    // KMZ tab is not among them.
    return {Datum1, Datum2, Datum3, Datum4, Datum5, Datum6, Datum7, Datum8};
}

std::vector<TPanel*> TGeoForm::HalfWidthPanes() const
{
    // The left pane of each of the six tabs with a left-right split. The KMZ tab's Panel1 is not
    // among them.
    return {EcefPanel1, DatumPanel1, TMPanel1, XYZPanel1, AffinPanel1, SimilarityPanel1};
}
