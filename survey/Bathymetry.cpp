#include "survey/Bathymetry.h"

#include <cerrno>

#include "daylogs/DataPaths.h"
#include "daylogs/DateStamp.h"
#include "gnss/uNTRIPSettings.h"
#include "platform/vcl/AppendFile.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "survey/DayFolders.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationHost.h"
#include "survey/USoundVelocity.h"
#include "survey/VelmoraIni.h"

TOffsets* Offsets = nullptr;

namespace {

const char* const Section = "ECHOSOUNDER_OFFSETS";

// The values' keys as read, and as written: padded with blanks to 13 characters, as the settings file has
// always held them ("SurveyLocation" is longer and stays as it is).
struct TOffsetsKey {
    const char* Read;
    const char* Written;
};
const TOffsetsKey Keys[8] = {{"Offset A", "Offset A     "},     {"Offset B", "Offset B     "},
                             {"Offset C", "Offset C     "},     {"SV", "SV           "},
                             {"Tide Height", "Tide Height  "},  {"SurveyLocation", "SurveyLocation"},
                             {"SurveyBoat", "SurveyBoat   "},   {"Surveyor", "Surveyor     "}};

// The sketch of the offsets: the hull on the water line, the transducer below it and the antenna pole
// above it, with A (draft), B (transducer to antenna) and C (antenna above water).
class TOffsetsSketch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        TCanvas* c = Canvas;
        const int w = Width, h = Height;
        const int water = h * 11 / 20;
        c->Brush->Style = bsSolid;
        c->Brush->Color = clWhite;
        c->Pen->Color = clWhite;
        c->Rectangle(0, 0, w, h);
        c->Brush->Color = 0xF0D8B0; // light blue water
        c->Pen->Color = 0xF0D8B0;
        c->Rectangle(0, water, w, h);

        const int hullLeft = w / 6, hullRight = w * 4 / 6, keel = water + h / 8;
        c->Pen->Color = clBlack;
        c->Pen->Width = 2;
        c->Brush->Color = clSilver;
        const TPoint hull[] = {{hullLeft, water - h / 12}, {hullRight, water - h / 12}, {hullRight - w / 12, keel},
                               {hullLeft + w / 16, keel}};
        c->Polygon(hull);
        c->Pen->Color = clBlue;
        c->MoveTo(0, water);
        c->LineTo(w, water);

        const int pole = hullRight - w / 8;
        const int antenna = h / 8;
        const int transducer = keel + 6;
        c->Pen->Color = clBlack;
        c->MoveTo(pole, water - h / 12);
        c->LineTo(pole, antenna);
        c->Brush->Color = clRed;
        c->Ellipse(pole - 6, antenna - 6, pole + 6, antenna + 6);
        c->Brush->Color = clNavy;
        c->Rectangle(pole - 5, transducer - 5, pole + 5, transducer + 5);
        c->Pen->Color = clBlack;
        c->MoveTo(pole, keel);
        c->LineTo(pole, transducer);

        c->Pen->Width = 1;
        c->Brush->Style = bsClear;
        c->Font->Style = TFontStyles() << fsBold;
        const auto dimension = [&](int x, int top, int bottom, const char* name) {
            c->Pen->Color = clMaroon;
            c->MoveTo(x, top);
            c->LineTo(x, bottom);
            c->MoveTo(x - 4, top);
            c->LineTo(x + 5, top);
            c->MoveTo(x - 4, bottom);
            c->LineTo(x + 5, bottom);
            c->Font->Color = clMaroon;
            c->TextOut(x + 6, (top + bottom) / 2 - 8, name);
        };
        dimension(pole + 24, water, transducer, "A");
        dimension(pole + 52, antenna, transducer, "B");
        dimension(pole - 28, antenna, water, "C");
    }
};

TEdit* PlaceOffsetRow(TWinControl* parent, const String& label, const String& unit, int top)
{
    PlaceLabel(parent, label, 16, top + 3);
    auto* edit = Place<TEdit>(parent, 76, top, 96, 23);
    if (!unit.empty())
        PlaceLabel(parent, unit, 178, top + 3);
    return edit;
}

TEdit* PlaceTextRow(TWinControl* parent, const String& label, int top)
{
    PlaceLabel(parent, label, 16, top + 3);
    return Place<TEdit>(parent, 76, top, 200, 23);
}

} // namespace

TOffsets::TOffsets(TComponent* AOwner) : TForm(AOwner)
{
    Name = "Offsets";
    Caption = "Offsets Essential for Post Processing / Recovery";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderStyle = bsDialog;
    FormStyle = fsStayOnTop;
    Font->Name = "Segoe UI";
    ClientWidth = 600;
    ClientHeight = 372;

    OffsetA = PlaceOffsetRow(this, "A", "m", 16);
    OffsetB = PlaceOffsetRow(this, "B", "m", 46);
    OffsetC = PlaceOffsetRow(this, "C", "m", 76);
    SV = PlaceOffsetRow(this, "SV", "m/s", 106);
    TideHt = PlaceOffsetRow(this, "Tide Ht", "m", 136);
    Location = PlaceTextRow(this, "Location", 176);
    SurveyBoat = PlaceTextRow(this, "Vessel", 206);
    Surveyor = PlaceTextRow(this, "Surveyor", 236);
    // A and B, with their labels: what a user fills first on a first start.
    FirstFields = [this] {
        return std::vector<TRect>{
            TRect(ClientToScreen(TPoint(0, OffsetA->Top)),
                  OffsetB->ClientToScreen(TPoint(OffsetB->Width, OffsetB->Height)))};
    };
    PlaceLabel(this, "Date and Time (UTC)", 16, 272);
    time = PlaceLabel(this, "", 150, 272);
    time->Font->Style = TFontStyles() << fsBold;

    pSketch = Place<TPanel>(this, 296, 16, 288, 248);
    pSketch->BevelOuter = bvLowered;
    Image1 = new TOffsetsSketch(pSketch);
    Image1->Parent = pSketch;
    Image1->Align = alClient;

    bSVP = PlaceButton(this, "Sound Velocity Profile", 16, 322, 160);
    bNTRIPShow = PlaceButton(this, "NTRIP Client", 184, 322, 110);
    BitBtn1 = Place<TBitBtn>(this, 380, 318, 100, 32);
    BitBtn1->Caption = "Realtime";
    BitBtn1->Font->Style = TFontStyles() << fsBold;
    BitBtn3 = Place<TBitBtn>(this, 488, 318, 96, 32);
    BitBtn3->Caption = "Cancel";
    // Enter and Escape answer the window as its two buttons.
    BitBtn1->Default = true;
    BitBtn3->Cancel = true;

    Timer1 = new TTimer(this);
    Timer1->Interval = 1000;
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };

    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    BitBtn3->OnClick = [this](TObject* Sender) { BitBtn3Click(Sender); };
    bSVP->OnClick = [this](TObject* Sender) { bSVPClick(Sender); };
    bNTRIPShow->OnClick = [this](TObject* Sender) { bNTRIPShowClick(Sender); };
    OffsetA->OnExit = [this](TObject* Sender) { OffsetAExit(Sender); };
    OffsetB->OnExit = [this](TObject* Sender) { OffsetBExit(Sender); };
    OffsetC->OnExit = [this](TObject* Sender) { OffsetCExit(Sender); };
    SV->OnExit = [this](TObject* Sender) { SVExit(Sender); };
    TideHt->OnExit = [this](TObject* Sender) { TideHtExit(Sender); };
    OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    // The keyboards that type into this window's edits close with it.
    OnHide = [](TObject*) {
        if (TNavigationHost* host = NavigationHost())
            host->HideKeyboards();
    };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

bool TOffsets::Turkish() const
{
    const TNavigationHost* host = NavigationHost();
    return host && host->TurkishTexts();
}

const char* TOffsets::Text(const char* english, const char* turkish) const
{
    return Turkish() ? turkish : english;
}

TOffsetsEntry TOffsets::Entry() const
{
    return {OffsetA->Text, OffsetB->Text, OffsetC->Text, SV->Text,
            TideHt->Text,  Location->Text, SurveyBoat->Text, Surveyor->Text};
}

TEdit* TOffsets::EditOf(TOffsetsField field) const
{
    TEdit* const edits[8] = {OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor};
    return edits[static_cast<int>(field)];
}

void TOffsets::FormShow(TObject*)
{
    const TIniFile ini(VelmoraIniFileName());
    for (int i = 0; i < 8; ++i)
        EditOf(static_cast<TOffsetsField>(i))->Text = ini.ReadString(Section, Keys[i].Read, "");

    for (TEdit* edit : {OffsetA, OffsetB, OffsetC, SV, TideHt})
        edit->OnClick = [this](TObject* Sender) { NumericEditClick(Sender); };
    for (TEdit* edit : {Location, SurveyBoat, Surveyor})
        edit->OnClick = [this](TObject* Sender) { TextEditClick(Sender); };

    LoadFormPlacement(this, false);
    // The clock shows at once, not a second later.
    Timer1Timer(Timer1);
}

void TOffsets::BitBtn1Click(TObject*)
{
    if (TNavigationHost* host = NavigationHost())
        host->SaveProject();
    if (String(time->Caption).find(':') != String::npos)
        ShowMessage(Text("Time format does not fit requirements. The date and time fromat must be YYYY-DD-MM "
                         "HHmmssfff",
                         "Tarih ve saat formatı gereksinimleri karşılamıyor. Bilgisayar tarih ve zaman formatının "
                         "YYYY-DD-MM HHmmssfff olduguna emin olunuz."));
    EnsureDayFolders();

    const auto failure = CheckOffsets(Entry(), Turkish());
    TEdit* const reported = FReportedEdit;
    const String reportedText = FReportedText;
    FReportedEdit = nullptr;
    if (failure) {
        TEdit* edit = EditOf(failure->Field);
        // A text its exit check has just reported is not reported twice.
        if (edit != reported || String(edit->Text) != reportedText)
            ShowMessage(failure->Message);
        FocusEdit(edit);
        return;
    }

    AppendReport();
    StoreValues();
    if (TNavigationHost* host = NavigationHost())
        host->StartRealtime();
    SaveFormPlacement(this);
    Close();
}

void TOffsets::AppendReport()
{
    const String path = DataPaths.LogFolder + DateStamp() + " Offsets.log";
    const bool profileUsed = fSVP && fSVP->cUseSVP->Checked;
    const String report = OffsetsReport(Entry(), time->Caption, Turkish(), profileUsed);
    errno = 0;
    TAppendFile file(path);
    if (file.IsOpen() && file.Append(report))
        return;
    // The offsets are what post-processing needs: a report that is not written is said.
    const int error = errno != 0 ? errno : EIO;
    ShowMessage("The offsets report cannot be written to " + path + ": " + SysErrorMessage(error));
}

void TOffsets::StoreValues()
{
    TMemIniFile ini(VelmoraIniFileName());
    for (int i = 0; i < 8; ++i)
        ini.WriteString(Section, Keys[i].Written, EditOf(static_cast<TOffsetsField>(i))->Text);
    ini.WriteString(Section, "Time         ", time->Caption);
    ini.UpdateFile();
}

void TOffsets::BitBtn3Click(TObject*)
{
    SaveFormPlacement(this);
    Close();
}

void TOffsets::FormCloseQuery(TObject*, bool& CanClose)
{
    LoadFormPlacement(this, false);
    CanClose = true;
}

void TOffsets::FormDblClick(TObject*)
{
    Height = 410;
}

void TOffsets::bSVPClick(TObject*)
{
    if (fSVP)
        fSVP->Show();
}

void TOffsets::bNTRIPShowClick(TObject*)
{
    if (frmNTRIPSettings)
        frmNTRIPSettings->ShowModal();
}

void TOffsets::Timer1Timer(TObject*)
{
    time->Caption = DateTimeToStr(Now());
}

void TOffsets::FocusEdit(TEdit* edit)
{
    // Moving the focus raises the exit check of the edit that had it; that one must not answer with a
    // message and a focus of its own, or two failing edits would take the focus from each other forever.
    FFocusing = true;
    edit->SetFocus();
    FFocusing = false;
}

void TOffsets::CheckNumberOnExit(TEdit* edit)
{
    // An empty edit lets the window be left (and cancelled); "Realtime" refuses it all the same.
    if (FFocusing || edit->Text.Get().empty())
        return;
    double value = 0;
    String message;
    if (ConvertOffset(edit->Text, value, message))
        return;
    FReportedEdit = edit;
    FReportedText = edit->Text;
    ShowMessage(message);
    FocusEdit(edit);
}

void TOffsets::OffsetAExit(TObject*)
{
    CheckNumberOnExit(OffsetA);
}

void TOffsets::OffsetBExit(TObject*)
{
    CheckNumberOnExit(OffsetB);
}

void TOffsets::OffsetCExit(TObject*)
{
    CheckNumberOnExit(OffsetC);
}

void TOffsets::SVExit(TObject*)
{
    CheckNumberOnExit(SV);
}

void TOffsets::TideHtExit(TObject*)
{
    CheckNumberOnExit(TideHt);
}

void TOffsets::NumericEditClick(TObject* Sender)
{
    TNavigationHost* host = NavigationHost();
    if (auto* control = dynamic_cast<TWinControl*>(Sender); control && host)
        host->ShowNumericKeypad(control);
}

void TOffsets::TextEditClick(TObject* Sender)
{
    TNavigationHost* host = NavigationHost();
    if (auto* control = dynamic_cast<TWinControl*>(Sender); control && host)
        host->ShowSimpleKeyboard(control);
}
