#include "monitor/uiomonitor.h"

#include <algorithm>

#include "platform/vcl/ControlPlacement.h"

TfIOMonitor* fIOMonitor = nullptr;

bool Paused = false;
bool GV_SHOW_DATE_TIME = false;
int SampleCount = 0;
double RunningAverage = 0;

namespace {

// Width of the controls inside the settings panel's group boxes.
constexpr int ControlWidth = 120;

// The least height of the group "Transmit": its edit and its button.
constexpr int TransmitHeight = 100;

// A group box at its design place: boxes aligned to the same side stack in the order of their tops.
TGroupBox* PlaceGroupBox(TWinControl* parent, const String& caption, TAlign align, int top, int height)
{
    auto* box = new TGroupBox(parent);
    box->Parent = parent;
    box->Caption = caption;
    box->Top = top;
    box->Height = height;
    box->Align = align;
    return box;
}

template <class TEditKind>
TEditKind* PlaceEdit(TWinControl* parent, int left, int top, int width)
{
    return Place<TEditKind>(parent, left, top, width, 21);
}

TLabeledEdit* PlaceLabeledEdit(TWinControl* parent, const String& caption, int top)
{
    auto* edit = PlaceEdit<TLabeledEdit>(parent, 8, top, ControlWidth);
    edit->EditLabel->Caption = caption;
    return edit;
}

TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const String& caption, TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

} // namespace

TfIOMonitor::TfIOMonitor(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Brisko";
    WindowState = wsMaximized;
    Font->Name = "Tahoma";
    ClientWidth = 1040;
    ClientHeight = 691;

    CreateTerminal();
    CreateValueSearch();
    CreatePortSettings();
    CreateTransmit();
    CreateMenus();

    FontDialog1 = new TFontDialog(this);
    ColorDialog1 = new TColorDialog(this);
    Timer1 = new TTimer(this);
    Timer1->Interval = 60000;
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    // After the window's children are aligned to its new size, so that a column shown is aligned in turn.
    OnResize = [this](TObject*) { ArrangeSettings(); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };

    zSerial = new TQuarexSerialGPS(this, TSerialGPSBuild::Monitor);
    zSerial->TimeFormat = "hh:nn:ss.zz";
    zSerial->OnNewCommand = [this](TObject* Sender, const AnsiString& Line) { zSerialNewCommand(Sender, Line); };
    Reconnect = new TSerialPortRecovery(this, zSerial);
    Reconnect->OnLost = [this](TObject* Sender) { zSerialPortLost(Sender); };
    Reconnect->OnBack = [this](TObject* Sender) { zSerialPortBack(Sender); };
}

void TfIOMonitor::CreateTerminal()
{
    pSettings = new TPanel(this);
    pSettings->Parent = this;
    pSettings->Width = 148;
    pSettings->Align = alLeft;

    Splitter1 = new TSplitter(this);
    Splitter1->Parent = this;
    Splitter1->Left = 148;
    Splitter1->Width = 5;
    Splitter1->Align = alLeft;

    pPortColumn = new TPanel(this);
    pPortColumn->Parent = this;
    pPortColumn->Visible = false;
    pPortColumn->Align = alLeft;

    Panel4 = new TPanel(this);
    Panel4->Parent = this;
    Panel4->Align = alClient;

    mTerminal = new TMemo(this);
    mTerminal->Parent = Panel4;
    mTerminal->Align = alClient;
    mTerminal->Color = clWhite;
    mTerminal->Font->Name = "Terminal";
    mTerminal->Font->Charset = OEM_CHARSET;
    mTerminal->Font->SetHeight(-19);
    mTerminal->Font->Color = clBlack;
    mTerminal->ScrollBars = ssVertical;
    mTerminal->WordWrap = false;
    mTerminal->Lines->Add("");
    mTerminal->OnDblClick = [this](TObject* Sender) { mTerminalDblClick(Sender); };
}

void TfIOMonitor::CreateValueSearch()
{
    GroupBox1 = PlaceGroupBox(pSettings, "Quick Value Search", alTop, 0, 185);
    eSearcString = PlaceLabeledEdit(GroupBox1, "Search String", 34);
    eFormatIdentifier = PlaceLabeledEdit(GroupBox1, "Scan Format Identifier", 76);
    // "ax + b" as a formula: each edit clear of the text before it, the row as wide as the controls above.
    Label12 = PlaceLabel(GroupBox1, "ax", 8, 107);
    eAX = PlaceEdit<TEdit>(GroupBox1, RightOfLabels({Label12}), 104, 40);
    Label13 = PlaceLabel(GroupBox1, "+b", RightOfLabels({eAX}), 107);
    eB = PlaceEdit<TEdit>(GroupBox1, RightOfLabels({Label13}), 104, 8 + ControlWidth - RightOfLabels({Label13}));

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu11 = AddMenuItem(this, PopupMenu1->Items, "Average", [this](TObject* S) { PopupMenu11Click(S); });

    eValue = PlaceEdit<TEdit>(GroupBox1, 8, 136, ControlWidth);
    eValue->Height = 32;
    eValue->Alignment = taCenter;
    eValue->Font->Name = "Arial Narrow";
    eValue->Font->SetHeight(-21);
    eValue->Font->Style = TFontStyles() << fsBold;
    eValue->Text = "eValue";
    eValue->PopupMenu = PopupMenu1;
}

void TfIOMonitor::CreatePortSettings()
{
    GroupBox2 = PlaceGroupBox(pSettings, "COM Port Settings", alTop, GroupBox1->Top + GroupBox1->Height, 370);
    int row = 0;
    const auto combo = [&](TLabel*& label, const String& caption, std::initializer_list<const char*> items,
                           const char* selected) {
        const int top = 20 + 28 * row++;
        label = PlaceLabel(GroupBox2, caption, 8, top + 3);
        auto* box = new TComboBox(this);
        box->Parent = GroupBox2;
        box->Style = csDropDownList;
        box->SetBounds(72, top, 68, 21);
        for (const char* item : items)
            box->Items->Add(item);
        box->ItemIndex = selected ? box->Items->IndexOf(selected) : -1;
        box->OnChange = [this](TObject* Sender) { bConnectClick(Sender); };
        return box;
    };
    Port = combo(Label1, "Port No: ", {}, nullptr);
    BaudRate = combo(Label2, "Baud Rate",
                     {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, "19200");
    DataWidth = combo(Label3, "Data Width", {"5", "6", "7", "8"}, "8");
    StopBits = combo(Label4, "Stop Bits", {"1", "1.5", "2"}, "1");
    Parity = combo(Label5, "Parity", {"Even", "Mark", "None", "Odd", "Space"}, "None");
    Priority = combo(Label6, "Priority", {"Higher", "Highest", "Idle", "Lower", "Lowest", "Normal"}, "Normal");
    Delay = combo(Label7, "Delay", {"1", "5", "10", "50", "100", "500", "1000"}, "5");
    NMEALog = combo(Label8, "NMEA Log", {"True", "False"}, "False");
    LogTime = combo(Label9, "Log Time", {"True", "False"}, "False");
    EnableDTR = combo(Label10, "Enable DTR", {"True", "False"}, "True");
    EnableRTS = combo(Label11, "Enable RTS", {"True", "False"}, "True");
    // The boxes start clear of the widest label (the font decides) and end at the group's inner edge, so that
    // their texts keep as much room as the labels leave.
    const int BoxRight = std::max(140, GroupBox2->ClientWidth - 4);
    const int boxLeft = RightOfLabels(
        {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11}, Port->Left);
    for (TComboBox* box : {Port, BaudRate, DataWidth, StopBits, Parity, Priority, Delay, NMEALog, LogTime, EnableDTR,
                           EnableRTS})
        box->SetBounds(boxLeft, box->Top, BoxRight - boxLeft, box->Height);

    bConnect = PlaceButton(GroupBox2, "Connect", 8, 20 + 28 * row, 58);
    bConnect->OnClick = [this](TObject* Sender) { bConnectClick(Sender); };
    bPause = PlaceButton(GroupBox2, "Pause", 70, 20 + 28 * row, 58);
    bPause->OnClick = [this](TObject* Sender) { bPauseClick(Sender); };
}

void TfIOMonitor::CreateTransmit()
{
    GroupBox3 = PlaceGroupBox(pSettings, "Transmit", alClient, GroupBox2->Top + GroupBox2->Height, TransmitHeight);
    eBroadcast = PlaceLabeledEdit(GroupBox3, "Broadcast", 34);
    Button1 = PlaceButton(GroupBox3, "Broadcast", 8, 62, ControlWidth);
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
}

void TfIOMonitor::ArrangeSettings()
{
    const int oneColumn = GroupBox1->Height + GroupBox2->Height + TransmitHeight;
    const bool apart = pSettings->Visible && pSettings->ClientHeight < oneColumn;
    if (apart == pPortColumn->Visible)
        return;
    if (apart) {
        // Between the panel and the splitter, as wide as the panel.
        pPortColumn->Width = pSettings->Width;
        pPortColumn->Left = Splitter1->Left - 1;
        GroupBox2->Parent = pPortColumn;
        GroupBox2->Top = 0;
        pPortColumn->Visible = true;
    } else {
        pPortColumn->Visible = false;
        GroupBox2->Parent = pSettings;
        GroupBox2->Top = GroupBox1->Top + GroupBox1->Height;
    }
    // Laid out again in its new parent, above the group "Transmit" there.
    GroupBox2->Align = alNone;
    GroupBox2->Align = alTop;
}

void TfIOMonitor::CreateMenus()
{
    MainMenu1 = new TMainMenu(this);
    TMenuItem* root = MainMenu1->Items;
    File1 = AddMenuItem(this, root, "File");
    New1 = AddMenuItem(this, File1, "New", [this](TObject* S) { New1Click(S); });
    Tools1 = AddMenuItem(this, root, "Tools");
    ShowControls1 = AddMenuItem(this, Tools1, "Settings", [this](TObject* S) { ShowControls1Click(S); });
    Clear1 = AddMenuItem(this, Tools1, "Clear", [this](TObject* S) { Clear1Click(S); });
    DateTime1 = AddMenuItem(this, Tools1, "Toggle Date Time", [this](TObject* S) { DateTime1Click(S); });
    Font1 = AddMenuItem(this, Tools1, "Font...", [this](TObject* S) { Font1Click(S); });
    BackColor1 = AddMenuItem(this, Tools1, "Background Color...", [this](TObject* S) { BackColor1Click(S); });
    OpenLogFolder1 = AddMenuItem(this, Tools1, "Open Log Folder", [this](TObject* S) { OpenLogFolder1Click(S); });
    Help1 = AddMenuItem(this, root, "Help");
    About2 = AddMenuItem(this, Help1, "About", [this](TObject* S) { About2Click(S); });
    Menu = MainMenu1;
}

std::array<TComboBox*, 11> TfIOMonitor::PortCombos() const
{
    return {Port, BaudRate, DataWidth, StopBits, Parity, Priority, Delay, NMEALog, LogTime, EnableDTR, EnableRTS};
}
