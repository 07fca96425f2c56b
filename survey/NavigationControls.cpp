// The controls of Velmora's main window: tool bars, status panel, timers and the main menu.
#include "platform/vcl/ShortCuts.h"
#include "survey/unavigation.h"

namespace {

// A tool button with a caption at the end of `bar`.
TToolButton* AddButton(TToolBar* bar, const String& caption, const String& hint = "")
{
    // Owned by the bar, so freeing the bar frees the button; callers keep the returned pointer
    // only to store it in a field or hang a handler on it.
    auto* button = new TToolButton(bar);
    button->Parent = bar;
    button->Caption = caption;
    // An empty hint falls back to the caption, so AddButton(bar, "Pan") shows "Pan" as its hint,
    // while AddButton(bar, "Rect", "Rectangle") shows "Rectangle".
    button->Hint = hint.empty() ? caption : hint;
    button->ShowHint = true;
    return button;
}

// An 8-pixel gap between groups of buttons; nothing binds to it, and every caller drops the
// returned pointer.
TToolButton* AddSeparator(TToolBar* bar)
{
    auto* separator = new TToolButton(bar);
    separator->Parent = bar;
    separator->Style = tbsSeparator;
    separator->Width = 8;
    return separator;
}

// The item is owned by `owner` (the window in every call here) but placed under `parent`. The
// default empty shortcut text gives an item with no shortcut.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const String& caption, const char* shortCut = "")
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->ShortCut = TextToShortCut(shortCut);
    parent->Add(item);
    return item;
}

// A top-level entry of the menu bar, owned by the menu itself, so it goes when the menu is freed.
TMenuItem* AddMenu(TMainMenu* menu, const String& caption)
{
    auto* item = new TMenuItem(menu);
    item->Caption = caption;
    menu->Items->Add(item);
    return item;
}

} // namespace

// Builds two bars stacked along the top and one down the left side. The fields filled here are
// what CreateMenu and the Bind methods later hang handlers on, so this must run before them.
void TFNav::CreateToolBars()
{
    tRealtime = new TToolBar(this);
    tRealtime->Parent = this;
    tRealtime->Align = alTop;
    tRealtime->ShowCaptions = true;
    tRealtime->ButtonWidth = 76;
    tRealtime->ButtonHeight = 30;
    tRealtime->Height = 34;
    Realtime = new TSpeedButton(tRealtime);
    Realtime->Parent = tRealtime;
    Realtime->Caption = "Realtime";
    // With a group index and AllowAllUp, this speed button stays down when pressed and comes up on
    // the next press: an on/off switch alone in group 1.
    Realtime->GroupIndex = 1;
    Realtime->AllowAllUp = true;
    Realtime->SetBounds(2, 2, 70, 28);
    lLanguage = new TLabel(tRealtime);
    lLanguage->Parent = tRealtime;
    lLanguage->Caption = "TR";
    lLanguage->Visible = false;
    AddSeparator(tRealtime);
    ConnectIcon = AddButton(tRealtime, "Settings");
    tbRunline = AddButton(tRealtime, "Runline");
    AddSeparator(tRealtime);
    tbFixed = AddButton(tRealtime, "Fixed", "Clear fixed tracks");
    tbFloat = AddButton(tRealtime, "Float", "Clear float tracks");
    tbAuto = AddButton(tRealtime, "Auto", "Clear tracks without fix");
    bSelectTracks = AddButton(tRealtime, "Select Track");
    bDelSelected = AddButton(tRealtime, "Delete Slected");
    AddSeparator(tRealtime);
    ToolButton5 = AddButton(tRealtime, "Follow");
    ToolButton13 = AddButton(tRealtime, "No follow");

    // Both bars are top-aligned, and such controls are stacked by their Top, so this bar's Top is
    // set only once tRealtime has its height.
    tDraw = new TToolBar(this);
    tDraw->Parent = this;
    tDraw->Align = alTop;
    tDraw->ShowCaptions = true;
    tDraw->ButtonWidth = 52; // a narrow window wraps the buttons to a second row
    tDraw->ButtonHeight = 24;
    tDraw->Height = 28;
    tDraw->Top = tRealtime->Top + tRealtime->Height; // below tRealtime
    ToolButton156 = AddButton(tDraw, "Open");
    ToolButton158 = AddButton(tDraw, "Save");
    AddSeparator(tDraw);
    Zoomin = AddButton(tDraw, "Zoom In");
    Zoomout = AddButton(tDraw, "Zoom Out");
    Zoomextents = AddButton(tDraw, "Extents", "Zoom Extents");
    Zoomwindow = AddButton(tDraw, "Window", "Zoom Window");
    Zoomdynamic = AddButton(tDraw, "Dynamic", "Zoom Dynamic");
    Zoompan = AddButton(tDraw, "Pan");
    AddSeparator(tDraw);
    bMouseSelect = AddButton(tDraw, "Select", "Select Shapes");
    ToolButton11 = AddButton(tDraw, "Clear User Shapes");
    AddSeparator(tDraw);
    btEventAdd = AddButton(tDraw, "Add Event");
    btEventReset = AddButton(tDraw, "Reset Event");
    AddSeparator(tDraw);
    bRestart = AddButton(tDraw, "Restart");
    bExit = AddButton(tDraw, "Exit");

    tShape = new TToolBar(this);
    tShape->Parent = this;
    tShape->Align = alLeft;
    tShape->ShowCaptions = true;
    tShape->ButtonWidth = 60;
    tShape->ButtonHeight = 24;
    // Two pixels wider than its 60-pixel buttons, so the one-column bar holds each button whole.
    tShape->Width = 62;
    ToolButton7 = AddButton(tShape, "Point");
    ToolButton12 = AddButton(tShape, "Line");
    ToolButton21 = AddButton(tShape, "Rect", "Rectangle");
    ToolButton23 = AddButton(tShape, "Polyline");
    ToolButton27 = AddButton(tShape, "Ellipse");
    ToolButton28 = AddButton(tShape, "Polygon");
    ToolButton29 = AddButton(tShape, "Curve", "Smooth Curve");
    ToolButton30 = AddButton(tShape, "Arc", "Three-point Arc");
    ToolButton31 = AddButton(tShape, "Circle");
}

// Along the bottom, the not-recording flag sits at the left and the status bar fills the rest;
// Panel4 then takes whatever space the bars leave.
void TFNav::CreateStatusPanel()
{
    pRealtime = new TPanel(this);
    pRealtime->Parent = this;
    pRealtime->Align = alBottom;
    pRealtime->Height = 24;
    pRealtime->BevelOuter = bvNone;
    // While the survey logs cannot be written: red, at the bar's left, the failure as its hint.
    pNotRecording = new TPanel(pRealtime);
    pNotRecording->Parent = pRealtime;
    pNotRecording->Align = alLeft;
    pNotRecording->Width = 130;
    pNotRecording->BevelOuter = bvNone;
    pNotRecording->Color = clRed;
    pNotRecording->Font->Color = clWhite;
    pNotRecording->Font->Style = TFontStyles() << fsBold;
    pNotRecording->Caption = "NOT RECORDING";
    pNotRecording->ShowHint = true;
    pNotRecording->Visible = false;
    sStatusBar = new TStatusBar(pRealtime);
    sStatusBar->Parent = pRealtime;
    sStatusBar->Align = alClient;
    // Seven panels of 100 pixels each. SetCurrentFileStatus writes the file's folder into the
    // panel at index 3 and resizes it to the text; it does nothing while three or fewer panels
    // exist.
    for (int i = 0; i < 7; ++i)
        sStatusBar->Panels->Add()->Width = 100;

    // Client-aligned, it gets the space left after the top, left and bottom bars.
    Panel4 = new TPanel(this);
    Panel4->Parent = this;
    Panel4->Align = alClient;
    Panel4->BevelOuter = bvNone;
}

// The timers' OnTimer handlers are set elsewhere; BindEchogramEvents sets tEchogram's, so it must
// run after this.
void TFNav::CreateTimers()
{
    // tMap starts disabled and ticks every 500 ms once enabled.
    tMap = new TTimer(this);
    tMap->Interval = 500;
    tMap->Enabled = false;
    tEchogram = new TTimer(this);
    // Each 200 ms tick checks the sounder against its 5000 ms silence limit, so a silent sounder
    // is reported about 5000 to 5200 ms after its last line.
    tEchogram->Interval = 200;
    tScreenshot = new TTimer(this);
    tScreenshot->Interval = 30000;
}

// Builds the menu bar, the shared file dialogs and the click handlers of the commands this window
// implements. It reads buttons made by CreateToolBars, so that must run first.
void TFNav::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);

    File1 = AddMenu(MainMenu1, "&File");
    New1 = AddItem(this, File1, "New", "Ctrl+N");
    Open1 = AddItem(this, File1, "Open...", "Ctrl+O");
    Save1 = AddItem(this, File1, "Save", "Ctrl+S");
    SaveAs1 = AddItem(this, File1, "Save As...", "Ctrl+W");
    Import1 = AddItem(this, File1, "Import...", "Ctrl+I");
    Export1 = AddItem(this, File1, "Export...", "Ctrl+X");
    Exit1 = AddItem(this, File1, "Exit", "Ctrl+Q");

    Zoom1 = AddMenu(MainMenu1, "&Zoom");
    In1 = AddItem(this, Zoom1, "In", "Ctrl+I");
    Out1 = AddItem(this, Zoom1, "Out", "Ctrl+O");
    Extents1 = AddItem(this, Zoom1, "Extents", "Ctrl+Alt+E");
    Window2 = AddItem(this, Zoom1, "Window", "Ctrl+W");
    Dynamic1 = AddItem(this, Zoom1, "Dynamic", "Ctrl+Alt+D");

    Settings1 = AddMenu(MainMenu1, "&Tools");
    VesselShape1 = AddItem(this, Settings1, "Vessel Shape...");
    OpenLogFolder1 = AddItem(this, Settings1, "Open Log Folder", "Ctrl+L");
    LatencyWatchSet1 = AddItem(this, Settings1, "Latency Watch/Set");

    ools1 = AddMenu(MainMenu1, "&Edit");
    Cleartracksunfixed1 = AddItem(this, ools1, "Clear tracks unfixed");
    Cleartracksfixed1 = AddItem(this, ools1, "Clear tracks fixed");
    Clearshapesuseradded1 = AddItem(this, ools1, "Clear shapes user added");
    Deletetracksselected1 = AddItem(this, ools1, "Delete tracks selected");
    // These two items set FollowingVessel to true or false through the same handlers as the Follow
    // and No follow buttons.
    Followvessel1 = AddItem(this, ools1, "Follow vessel");
    Donotfollowvessel1 = AddItem(this, ools1, "Do not follow vessel");
    MarkEvent1 = AddItem(this, ools1, "Mark Event", "F12");

    Window1 = AddMenu(MainMenu1, "&Window");
    NavigationSettings1 = AddItem(this, Window1, "Navigation Settings...");
    mRealtimeWindow1 = AddItem(this, Window1, "Realtime Window...");
    Echogram1 = AddItem(this, Window1, "Echogram...", "Ctrl+O");
    OffsetsandValues1 = AddItem(this, Window1, "Offsets...", "Ctrl+O");
    themeSelection1 = AddItem(this, Window1, "Theme Selection...");
    SoundVelocityProfile1 = AddItem(this, Window1, "Sound Velocity Profile...");
    QuarexNTRIPClient1 = AddItem(this, Window1, "Quarex NTRIP Client...");
    Generate1 = AddItem(this, Window1, "Generate Runline...");
    Parameters1 = AddItem(this, Window1, "Device Settings...", "F10");

    Help1 = AddMenu(MainMenu1, "&Help");
    RemoteSupport1 = AddItem(this, Help1, "Remote Support...");
    About1 = AddItem(this, Help1, "About...");

    // Assigning Menu attaches the bar to the window; until then none of the items built above is
    // shown.
    Menu = MainMenu1;

    // One open and one save dialog serve every file command. Open1Click and Import1Click set their
    // own filter on OpenDialog1, and SaveAs1Click and Export1Click set theirs on SaveDialog1,
    // before each Execute.
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Title = "Open";
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Title = "Save As";

    // Commands whose handlers this window has; the rest come with their features.
    const auto bind = [this](TMenuItem* item, void (TFNav::*handler)(TObject*)) {
        // The lambda keeps the window and the member pointer, so a click calls that member on this
        // window with the clicked item as Sender.
        item->OnClick = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
    };
    bind(Save1, &TFNav::Save1Click);
    bind(Exit1, &TFNav::Exit1Click);
    bind(About1, &TFNav::About1Click);
    bind(VesselShape1, &TFNav::VesselShape1Click);
    bind(Parameters1, &TFNav::Parameters1Click);
    bind(LatencyWatchSet1, &TFNav::LatencyWatchSet1Click);
    bind(NavigationSettings1, &TFNav::NavigationSettings1Click);
    bind(mRealtimeWindow1, &TFNav::mRealtimeWindow1Click);
    bind(OffsetsandValues1, &TFNav::OffsetsandValues1Click);
    bind(themeSelection1, &TFNav::themeSelection1Click);
    bind(SoundVelocityProfile1, &TFNav::SoundVelocityProfile1Click);
    bind(Followvessel1, &TFNav::ToolButton5Click);
    bind(Donotfollowvessel1, &TFNav::ToolButton13Click);
    // Copies Save1's handler only after it is bound, so the Save button and the Save menu item run
    // one closure; placed before the bind above, it would copy an empty handler.
    ToolButton158->OnClick = Save1->OnClick;
    // These two buttons have no menu item to copy a handler from, so each gets a lambda of its
    // own.
    ConnectIcon->OnClick = [this](TObject* Sender) { ConnectIconClick(Sender); };
    tbRunline->OnClick = [this](TObject* Sender) { tbRunlineClick(Sender); };
    // As with Save, these copies come after the menu items are bound.
    ToolButton5->OnClick = Followvessel1->OnClick;
    ToolButton13->OnClick = Donotfollowvessel1->OnClick;
}
