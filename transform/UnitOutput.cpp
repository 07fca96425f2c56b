#include "transform/UnitOutput.h"

#include "geodesy/EngineSettings.h"
#include "platform/vcl/SysUtils.h"
#include "transform/FormLayout.h"
#include "transformcore/TypedNumbers.h"

TFormUnits* FormUnits = nullptr;

namespace {

constexpr int RowHeight = 28;

// The most decimals a fixed number is written with.
constexpr int MostDecimals = 18;

// The decimals typed in `edit`, read as every typed number is; a refusal names the edit by its caption
// ("Units: Distance") and where to mend it.
int TypedDecimals(const TLabel* label, const TEdit* edit)
{
    String caption = label->Caption;
    if (!caption.empty() && caption.back() == ':')
        caption.pop_back();
    try {
        return TypedWholeNumber("Units: " + caption, edit->Text, 0, MostDecimals);
    } catch (const ETypedNumber& e) {
        throw ETypedNumber(e.Message + "\nMend it in the Units window (Settings > Output Presicion...).");
    }
}

// One row of the group: caption, edit with its design value, and the up-down bound to the edit.
TEdit* PlacePrecisionRow(TGroupBox* group, int row, const String& caption, int value, TLabel*& label,
                         TUpDown*& upDown)
{
    const int top = 24 + row * RowHeight;
    label = PlaceLabel(group, caption, 16, top + 3);
    TEdit* edit = PlaceEdit(group, 88, top, 49, IntToStr(value));
    upDown = new TUpDown(group);
    upDown->Parent = group;
    upDown->Min = 0;
    upDown->Max = 10;
    upDown->Position = value;
    upDown->Associate = edit;
    return edit;
}

} // namespace

TFormUnits::TFormUnits(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Units";
    BorderStyle = bsToolWindow;
    FormStyle = fsStayOnTop;
    Position = poMainFormCenter;
    ClientWidth = 177;
    ClientHeight = 180;

    GroupBox1 = PlaceGroupBox(this, "Precision", 8, 4, 161, 136);
    bClose = PlaceButton(this, "Close", 94, 148, 75);
    bClose->Cancel = true;
    bClose->OnClick = [this](TObject*) { Close(); };
    UDist = PlacePrecisionRow(GroupBox1, 0, "Distance:", 3, Label1, UpDown1);
    UDeg = PlacePrecisionRow(GroupBox1, 1, "Degrees:", 8, Label2, UpDown2);
    UMin = PlacePrecisionRow(GroupBox1, 2, "Minuts", 6, Label3, UpDown3);
    USec = PlacePrecisionRow(GroupBox1, 3, "Second", 4, Label4, UpDown4);

    EngineSettings settings = ZentovaEngineSettings();
    settings.UDist = [this] { return TypedDecimals(Label1, UDist); };
    settings.UDeg = [this] { return TypedDecimals(Label2, UDeg); };
    settings.UMin = [this] { return TypedDecimals(Label3, UMin); };
    settings.USec = [this] { return TypedDecimals(Label4, USec); };
    InstallEngineSettings(settings);
}

TFormUnits::~TFormUnits()
{
    // The providers read this window's edits: they must not outlive it.
    InstallEngineSettings(ZentovaEngineSettings());
}
