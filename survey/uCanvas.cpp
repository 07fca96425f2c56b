#include "survey/uCanvas.h"

#include "platform/vcl/IniFiles.h"
#include "survey/FormPlacement.h"
#include "survey/NavigationHost.h"
#include "survey/VelmoraIni.h"
#include "survey/unavset.h"

TfCanvas* fCanvas = nullptr;

namespace {

const char* const Section = "ECHOGRAM";

} // namespace

TfCanvas::TfCanvas(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fCanvas";
    Caption = "Acoustic Waterfall";
    // A tool window: until the user places it, it opens clear of the main window's bars.
    Position = poDefaultPosOnly;
    BorderIcons = TBorderIcons() << biSystemMenu;
    FormStyle = fsStayOnTop;
    ClientWidth = 374;
    ClientHeight = 92;
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
}

void TfCanvas::FormShow(TObject*)
{
    try {
        const TIniFile ini(VelmoraIniFileName());
        DataWidth = ini.ReadInteger(Section, "DataWidth", 50);
        Interval = ini.ReadInteger(Section, "Interval", 100);
        if (TNavigationHost* host = NavigationHost())
            host->SetEchogramInterval(Interval);
        if (Navset)
            Color = Navset->fcadColor->Selected;
        // The main window hides and shows the waterfall with the sounder's data: from the second showing on
        // it stays where the user put it.
        if (!PlacementLoaded) {
            PlacementLoaded = true;
            LoadFormPlacement(this, true);
        }
    } catch (const Exception&) {
        // The waterfall shows with what was set before.
    }
}

void TfCanvas::FormCloseQuery(TObject*, bool& CanClose)
{
    TMemIniFile ini(VelmoraIniFileName());
    ini.WriteInteger(Section, "DataWidth", DataWidth);
    ini.WriteInteger(Section, "Interval", Interval);
    ini.UpdateFile();
    SaveFormPlacement(this);
    CanClose = true;
}
