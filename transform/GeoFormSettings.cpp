// Zentova's settings file: read into the main window at every show, written at every close attempt.
//
// The key names are the file's own, misspellings included ("InverseFlatening", "ReferenceLatidute"); in
// section "Similarity" the key "Scale" holds the rotation (label bb0) and "Rotation" the scale (label bb1),
// read and written alike, so each value comes back to its label.
#include <array>
#include <utility>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "transform/ConversionGrid.h"
#include "transform/GridTitles.h"
#include "transform/ParameterBuilders.h"
#include "transform/ZentovaIni.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uTMParameters.h"

namespace {

// The ten keys of a datum section, in the order of the datum's edits (name, a, 1/f, ppm, rx ... dz).
const std::array<const char*, 10> DatumKeys = {"DatumName", "SemiMajorAxis", "InverseFlatening", "ScaleDifference",
                                               "XRotation", "YRotation", "ZRotation", "XShift", "YShift", "ZShift"};

const std::array<const char*, 8> SelectorKeys = {"ECEF_Left",   "ECEF_Right",  "DatumTr_Left", "DatumTr_Right",
                                                 "UTMPr_Left",  "UTMPr_Right", "XYZTr_Left",   "XYZTr_Right"};

const int SystemWindowColor = -16777211; // clWindow
const int DefaultKmzPaneWidth = 444;

std::array<TEdit*, 10> DatumAEdits()
{
    return {fd->TargetDatumName, fd->WGSa, fd->WGSf_1, fd->WGSm, fd->WGSrx,
            fd->WGSry,           fd->WGSrz, fd->WGSdx,  fd->WGSdy, fd->WGSdz};
}

std::array<TEdit*, 10> DatumBEdits()
{
    return {fd->SourceDatumName, fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx,
            fd->LOCry,           fd->LOCrz, fd->LOCdx,  fd->LOCdy, fd->LOCdz};
}

// The single-point edits of tabs 0 to 3 with their keys in section "TransformedValues".
std::array<std::pair<const char*, TEdit*>, 23> TransformedValues(const TGeoForm& f)
{
    return {{{"ECEFLat0", f.North},      {"ECEFLon0", f.East},       {"ECEFHei0", f.Height},
             {"ECEFX0", f.ECEFX},        {"ECEFY0", f.ECEFY},        {"ECEFZ0", f.ECEFZ},
             {"DatumTLat1", f.North1},   {"DatumTLon1", f.East1},    {"DatumTHei1", f.Height1},
             {"DatumTLat2", f.North2},   {"DatumTLon2", f.East2},    {"DatumTHei2", f.Height2},
             {"UTMTLat0", f.North3},     {"UTMTLon0", f.East3},      {"UTMTHei0", f.Height3},
             {"UTMTEasting", f.Easting}, {"UTMTNorthing", f.Northing}, {"XYZTX1", f.ecefx2},
             {"XYZTY1", f.ecefy2},       {"XYZTZ1", f.ecefz2},       {"XYZTX2", f.ecefx3},
             {"XYZTY2", f.ecefy3},       {"XYZTZ2", f.ecefz3}}};
}

std::array<std::pair<const char*, TLabel*>, 6> AffineParameters(const TGeoForm& f)
{
    return {{{"A0", f.A0}, {"A1", f.A1}, {"A2", f.A2}, {"B0", f.B0}, {"B1", f.B1}, {"B2", f.B2}}};
}

std::array<std::pair<const char*, TLabel*>, 4> SimilarityParameters(const TGeoForm& f)
{
    return {{{"Xso", f.aa0}, {"Yso", f.aa1}, {"Scale", f.bb0}, {"Rotation", f.bb1}}};
}

void ReadDatum(const TIniFile& ini, const char* section, const std::array<TEdit*, 10>& edits)
{
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->Text = ini.ReadString(section, DatumKeys[i], "");
}

void WriteDatum(TIniFile& ini, const char* section, const std::array<TEdit*, 10>& edits)
{
    for (size_t i = 0; i < edits.size(); ++i)
        ini.WriteString(section, DatumKeys[i], edits[i]->Text);
}

} // namespace

void TGeoForm::FormShow(TObject*)
{
    // The grids are built once and then kept, so that a return from the tray finds the points as they were;
    // only a purge builds them again.
    if (!ecefDMSgrd)
        RegenerateCells1Click(this);

    {
        const TIniFile ini(ZentovaIniFileName());
        const std::array<std::pair<TLabel*, const char*>, 6> affineCaptions = {
            {{La0, "A0:"}, {La1, "A1:"}, {La2, "A2:"}, {Lb0, "B0:"}, {Lb1, "B1:"}, {Lb2, "B2:"}}};
        for (const auto& [label, caption] : affineCaptions)
            label->Caption = caption;
        AffFileName->Text = ini.ReadString("Affine", "FileName", "");
        for (const auto& [key, label] : AffineParameters(*this))
            label->Caption = ini.ReadString("Affine", key, "");

        Laa0->Caption = "Xsour. orj.:";
        Laa1->Caption = "Ysour. orj.:";
        Lbb0->Caption = "Rotation:";
        Lbb1->Caption = "Scale:";
        SimilFileName->Text = ini.ReadString("Similarity", "FileName", "");
        for (const auto& [key, label] : SimilarityParameters(*this))
            label->Caption = ini.ReadString("Similarity", key, "");

        // Every datum edit that changes resets the selectors, so these are read before the selectors.
        ReadDatum(ini, "BlueDatum", DatumAEdits());
        ReadDatum(ini, "GreenDatum", DatumBEdits());

        LoadTmParameters(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE, fTMParameters->FN);
        GrPar->Caption = fTMParameters->ParameterCaption();
        Label14->Caption = GrPar->Caption;

        const std::vector<TEdit*> selectors = DatumSelectors();
        for (size_t i = 0; i < selectors.size(); ++i)
            selectors[i]->Text = ini.ReadString("DatumNames", SelectorKeys[i], "");
        eDatum7->Text = ini.ReadString("DatumNames", "KMZtoDXF", "");
        eDatum7->Color = ini.ReadInteger("DatumNames", "KMZtoDXF_Color", SystemWindowColor);

        Panel1->Width = ini.ReadInteger("KMZTools", "Splitter3Position", DefaultKmzPaneWidth);

        for (const auto& [key, edit] : TransformedValues(*this))
            edit->Text = ini.ReadString("TransformedValues", key, "");

        TabDatum->ActivePageIndex = ini.ReadInteger("PageControl", "ActivePageIndex", 0);
        CloseToTray1->Checked = ini.ReadInteger("CloseToTray", "CloseToTray", 0) != 0;

        SensorFormatString->Text = ini.ReadString("Voskel", "SensorStringFormat", "");
        ZeroDepth->Text = ini.ReadString("Voskel", "ZeroDepthClean", "");
    }

    for (TEdit* selector : DatumSelectors())
        ColorDatumSelector(selector, fd->TargetDatumName, fd->SourceDatumName);
    SetGridHeader(helmStrGrd, HelmertControlTitles);
}

void TGeoForm::WriteSettings()
{
    TMemIniFile ini(ZentovaIniFileName());
    ini.WriteString("Affine", "FileName", AffFileName->Text);
    for (const auto& [key, label] : AffineParameters(*this))
        ini.WriteString("Affine", key, label->Caption);

    ini.WriteString("Similarity", "FileName", SimilFileName->Text);
    for (const auto& [key, label] : SimilarityParameters(*this))
        ini.WriteString("Similarity", key, label->Caption);

    WriteDatum(ini, "BlueDatum", DatumAEdits());
    WriteDatum(ini, "GreenDatum", DatumBEdits());

    const std::vector<TEdit*> selectors = DatumSelectors();
    for (size_t i = 0; i < selectors.size(); ++i)
        ini.WriteString("DatumNames", SelectorKeys[i], selectors[i]->Text);
    ini.WriteString("DatumNames", "KMZtoDXF", eDatum7->Text);
    ini.WriteInteger("DatumNames", "KMZtoDXF_Color", eDatum7->Color);

    ini.WriteInteger("KMZTools", "Splitter3Position", Panel1->Width);

    ini.WriteString("Theme", "StyleName", TStyleManager::ActiveStyle->Name);

    for (const auto& [key, edit] : TransformedValues(*this))
        ini.WriteString("TransformedValues", key, edit->Text);

    ini.WriteString("Voskel", "SensorStringFormat", SensorFormatString->Text);
    ini.WriteString("Voskel", "ZeroDepthClean", ZeroDepth->Text);

    ini.WriteString("PageControl", "ActivePageIndex", IntToStr(TabDatum->ActivePageIndex));
    ini.UpdateFile();
}

void TGeoForm::FormCloseQuery(TObject*, bool& CanClose)
{
    // A settings file that cannot be written must not keep the user from closing: one warning, then the close
    // goes on as the user asked.
    try {
        WriteSettings();
    } catch (const EIniFileException& e) {
        MessageDlg("The settings could not be saved:\n" + e.Message, mtWarning, mbOK, 0);
    }
    if (!CloseToTray1->Checked)
        return;
    // Without a system tray the window would be lost once hidden, so it goes to the task bar instead.
    if (TTrayIcon::Available()) {
        TrayIcon1->Visible = true;
        TrayIcon1->ShowBalloonHint();
        Hide();
    } else {
        WindowState = wsMinimized;
    }
    CanClose = false;
}
