/*
 * Builds the new-datum window and writes the last seven-parameter estimate into datum A or datum B
 * of the datum window `fd`. Entering a radio button copies that datum's ellipsoid into SMA and
 * IFL. OK hands the chosen datum's name edit and its nine value edits to TakeOver. TakeOver checks
 * the name, the ellipsoid and all seven estimated parameters before it writes a single edit, so a
 * refused value leaves the datum as it was. GeoForm's button creates the window, shows it modally
 * and frees it.
 */
#include "transform/uFormEnterData.h"

#include <tuple>

#include "transform/FormLayout.h"
#include "transformcore/DatumFile.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"

TFormEnterData* FormEnterData = nullptr;

TFormEnterData::TFormEnterData(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Set As New Datum";
    BorderStyle = bsSizeToolWin;
    Position = poMainFormCenter;
    ClientWidth = 342;
    ClientHeight = 263;

    RadioGroup1 = PlaceGroupBox(this, "Select to set new datum", 8, 8, 326, 72);
    RBA = Place<TRadioButton>(RadioGroup1, 12, 20, 300, 20);
    RBA->Caption = "Replace A";
    RBB = Place<TRadioButton>(RadioGroup1, 12, 44, 300, 20);
    RBB->Caption = "Replace B";

    GroupBoxName = PlaceGroupBox(this, "Name of new datum", 8, 86, 326, 52);
    NOD = PlaceEdit(GroupBoxName, 12, 20, 302, "UNKNOWN DATUM NAME");

    GroupBoxEllipsoid = PlaceGroupBox(this, "Ellipsoid Definition", 8, 144, 326, 76);
    PlaceLabel(GroupBoxEllipsoid, "Semi major axis", 12, 23);
    SMA = PlaceEdit(GroupBoxEllipsoid, 122, 20, 192, "UNKNOWN SEMI MAJOR AXIS");
    PlaceLabel(GroupBoxEllipsoid, "Inverse flattening", 12, 49);
    IFL = PlaceEdit(GroupBoxEllipsoid, 122, 46, 192, "UNKNOWN INVERSE FLATENNING");

    BitBtn1 = Place<TBitBtn>(this, 168, 230, 80, 25);
    BitBtn1->Caption = "OK";
    BitBtn1->Default = true;
    BitBtn2 = Place<TBitBtn>(this, 254, 230, 80, 25);
    BitBtn2->Kind = bkCancel;

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    RBA->OnEnter = [this](TObject* Sender) { RBAEnter(Sender); };
    RBB->OnEnter = [this](TObject* Sender) { RBBEnter(Sender); };
    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
}

void TFormEnterData::FormShow(TObject*)
{
    RBA->Caption = "Overwrite A: " + fd->TargetDatumName->Text;
    RBB->Caption = "Overwrite B: " + fd->SourceDatumName->Text;
}

void TFormEnterData::RBAEnter(TObject*)
{
    SMA->Text = fd->WGSa->Text;
    IFL->Text = fd->WGSf_1->Text;
}

void TFormEnterData::RBBEnter(TObject*)
{
    SMA->Text = fd->LOCa->Text;
    IFL->Text = fd->LOCf_1->Text;
}

void TFormEnterData::TakeOver(TEdit* name, const std::array<TEdit*, 9>& edits, const String& question,
                              TMsgDlgButtons buttons)
{
    // Modified is set only by typing, so a name left as the preset "UNKNOWN DATUM NAME" is
    // refused, whatever its text.
    if (!NOD->Modified) {
        ShowMessage("Error: Invalid datum name.");
        NOD->SetFocus();
        return;
    }
    // A field left untyped, such as one still holding the ellipsoid copied by RBAEnter or
    // RBBEnter, needs a Yes to go on. Any other answer, including Cancel for datum B, ends here
    // without writing.
    if ((!SMA->Modified || !IFL->Modified) && MessageDlg(question, mtWarning, buttons, 0) != mrYes)
        return;
    // The ellipsoid is read as every typed number is, and held to the ranges a datum file holds it to: a datum
    // never takes a value the conversions would refuse later.
    for (const auto& [edit, caption, index] : {std::tuple{SMA, "Semi major axis", SemiMajorAxisLine},
                                               std::tuple{IFL, "Inverse flattening", InverseFlatteningLine}}) {
        if (const String fault = DatumValueFault(edit->Text, index); !fault.empty()) {
            ShowMessage(String("Error: ") + caption + " " + fault);
            edit->SetFocus();
            return;
        }
    }
    // So is the estimate: a poor fit can give a rotation or scale no datum holds.
    const std::array<String, 7>& parameters = GeoForm->HelmertDatumParameters;
    static const char* const ParameterCaptions[] = {"Scale Difference", "X Rotation", "Y Rotation", "Z Rotation",
                                                    "X Shift",          "Y Shift",    "Z Shift"};
    for (size_t i = 0; i < parameters.size(); ++i) {
        // ScaleLine + i maps each parameter to its datum-file line. Index 0 (scale) maps to
        // ScaleLine, and index 6 (Z Shift) maps to ScaleLine + 6, matching the order ppm, rx, ry,
        // rz, dx, dy, dz.
        if (const String fault = DatumValueFault(parameters[i], ScaleLine + int(i)); !fault.empty()) {
            ShowMessage(String("Error: the estimated ") + ParameterCaptions[i] + " " + fault);
            return;
        }
    }
    // Nothing is written before every check has passed. edits[2 + i] follows the lists built in
    // BitBtn1Click: a and 1/f first, then ppm, rx ... dz.
    name->Text = NOD->Text;
    edits[0]->Text = SMA->Text;
    edits[1]->Text = IFL->Text;
    for (size_t i = 0; i < parameters.size(); ++i)
        edits[2 + i]->Text = parameters[i];
    name->Modified = true;
    Close();
}

void TFormEnterData::BitBtn1Click(TObject*)
{
    if (RBA->Checked)
        TakeOver(fd->TargetDatumName,
                 {fd->WGSa, fd->WGSf_1, fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz},
                 "The values in the 'Ellipsoid Definition' are also correct. Are you sure?", mbYesNo);
    else if (RBB->Checked)
        TakeOver(fd->SourceDatumName,
                 {fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx, fd->LOCdy, fd->LOCdz},
                 "Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?",
                 mbYesNoCancel);
    else {
        // The constructor checks neither radio button, so pressing OK before making a choice lands
        // here.
        ShowMessage("Error: No address was identified to overwrite.");
        RadioGroup1->SetFocus();
    }
}

void TGeoForm::BitBtnHelmertClick(TObject*)
{
    // The global pointer is valid only while the window is shown. Both the normal path and the
    // catch delete the window and null the pointer, and the catch rethrows so the caller still
    // sees the error.
    FormEnterData = new TFormEnterData(this);
    try {
        FormEnterData->ShowModal();
    } catch (...) {
        delete FormEnterData;
        FormEnterData = nullptr;
        throw;
    }
    delete FormEnterData;
    FormEnterData = nullptr;
}
