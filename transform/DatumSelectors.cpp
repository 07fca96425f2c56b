// The small controls around the point panels of the conversion tabs: the datum selectors, the angle toggles of
// the geographic points and the copy and paste buttons that carry a point through the clipboard window `fc`.
#include <array>

#include "transform/ParameterBuilders.h"
#include "transform/ShownAngles.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"

namespace {

// A selector click: datum A's name first, then B's and A's in turn, in the colour of the datum named.
void ClickDatumSelector(TEdit* selector)
{
    ToggleDatumName(selector, fd->TargetDatumName, fd->SourceDatumName);
    ColorDatumSelector(selector, fd->TargetDatumName, fd->SourceDatumName);
}

// The texts of a panel's point, into the clipboard window's three edits.
void CopyPoint(const String& first, const String& second, const String& third)
{
    fc->Edit1->Text = first;
    fc->Edit2->Text = second;
    fc->Edit3->Text = third;
}

// The point as the conversions read it, not the text an angle toggle shows for it.
void CopyPoint(TEdit* first, TEdit* second, TEdit* third)
{
    CopyPoint(PointText(first), PointText(second), PointText(third));
}

// The clipboard's point into a panel's edits, only when all three clipboard edits hold something (a single
// blank counts): a half-filled clipboard pastes nothing. A panel of two values takes the first two.
void PastePoint(TEdit* first, TEdit* second, TEdit* third = nullptr)
{
    if (fc->Edit1->Text.Get().empty() || fc->Edit2->Text.Get().empty() || fc->Edit3->Text.Get().empty())
        return;
    first->Text = fc->Edit1->Text.Get();
    second->Text = fc->Edit2->Text.Get();
    if (third)
        third->Text = fc->Edit3->Text.Get();
    // The pasted texts are the points now, even where one equals what a toggle showed before.
    for (TEdit* edit : {first, second, third})
        if (edit)
            ForgetShownAngles(edit);
}

} // namespace

void TGeoForm::Datum1Click(TObject*) { ClickDatumSelector(Datum1); }
void TGeoForm::Datum2Click(TObject*) { ClickDatumSelector(Datum2); }
void TGeoForm::Datum3Click(TObject*) { ClickDatumSelector(Datum3); }
void TGeoForm::Datum4Click(TObject*) { ClickDatumSelector(Datum4); }
void TGeoForm::Datum5Click(TObject*) { ClickDatumSelector(Datum5); }
void TGeoForm::Datum6Click(TObject*) { ClickDatumSelector(Datum6); }
void TGeoForm::Datum7Click(TObject*) { ClickDatumSelector(Datum7); }
void TGeoForm::Datum8Click(TObject*) { ClickDatumSelector(Datum8); }

void TGeoForm::BitBtn1Click(TObject*) { ToggleAngleFormat(North, East); }
void TGeoForm::BitBtn5Click(TObject*) { ToggleAngleFormat(North1, East1); }
void TGeoForm::BitBtn8Click(TObject*) { ToggleAngleFormat(North2, East2); }
void TGeoForm::BitBtn9Click(TObject*) { ToggleAngleFormat(North3, East3); }

void TGeoForm::SpeedButton38Click(TObject*) { CopyPoint(North, East, Height); }
void TGeoForm::SpeedButton37Click(TObject*) { PastePoint(North, East, Height); }
void TGeoForm::SpeedButton40Click(TObject*) { CopyPoint(ECEFX, ECEFY, ECEFZ); }
void TGeoForm::SpeedButton39Click(TObject*) { PastePoint(ECEFX, ECEFY, ECEFZ); }
void TGeoForm::SpeedButton42Click(TObject*) { CopyPoint(North1, East1, Height1); }
void TGeoForm::SpeedButton41Click(TObject*) { PastePoint(North1, East1, Height1); }
void TGeoForm::SpeedButton44Click(TObject*) { CopyPoint(North2, East2, Height2); }
void TGeoForm::SpeedButton43Click(TObject*) { PastePoint(North2, East2, Height2); }
void TGeoForm::SpeedButton24Click(TObject*) { CopyPoint(North3, East3, Height3); }
void TGeoForm::SpeedButton25Click(TObject*) { PastePoint(North3, East3, Height3); }
// The projected point has no third value: the clipboard's third edit gets a blank, so that it counts as full.
void TGeoForm::SpeedButton36Click(TObject*) { CopyPoint(Easting->Text, Northing->Text, " "); }
void TGeoForm::SpeedButton35Click(TObject*) { PastePoint(Easting, Northing); }
void TGeoForm::SpeedButton46Click(TObject*) { CopyPoint(ecefx2, ecefy2, ecefz2); }
void TGeoForm::SpeedButton45Click(TObject*) { PastePoint(ecefx2, ecefy2, ecefz2); }
void TGeoForm::SpeedButton48Click(TObject*) { CopyPoint(ecefx3, ecefy3, ecefz3); }
void TGeoForm::SpeedButton47Click(TObject*) { PastePoint(ecefx3, ecefy3, ecefz3); }
