/*
 * Reads the current texts of the caller's edits and passes them to the text-level composers of
 * geodesy/ParameterTexts.h. It also switches and colours the datum selectors, cycles an angle
 * pair's form, and keeps the five TM edits in a settings section. Each call reads the edits anew.
 */
#include "transform/ParameterBuilders.h"

#include <array>

#include "geodesy/EngineSettings.h"
#include "geodesy/ParameterTexts.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/StdCtrls.h"
#include "transform/ShownAngles.h"
#include "transform/ZentovaIni.h"

namespace {

// LoadTmParameters and SaveTmParameters share this section and these keys. Key i belongs to the
// i-th edit passed to them, so reordering either list moves stored values between edits.
const String TmSection = "UTM";
// The keys of the five TM edits, in the edits' order (the reference latitude's key is spelled so).
const std::array<String, 5> TmKeys{"CentralMeridian", "ReferenceLatidute", "ScaleFactor", "FalseEasting",
                                   "FalseNorthing"};

} // namespace

String ComposeDatumPair(TEdit* nameA, TEdit* nameB, TEdit* first, TEdit* second,
                        TEdit* aA, TEdit* f_1A, TEdit* mA, TEdit* rxA, TEdit* ryA, TEdit* rzA, TEdit* dxA,
                        TEdit* dyA, TEdit* dzA,
                        TEdit* aB, TEdit* f_1B, TEdit* mB, TEdit* rxB, TEdit* ryB, TEdit* rzB, TEdit* dxB,
                        TEdit* dyB, TEdit* dzB)
{
    // Aggregate initialisation fills DatumParameterTexts in member order, so the edits must be
    // listed in that order.
    const DatumParameterTexts datumA{aA->Text, f_1A->Text, mA->Text, rxA->Text, ryA->Text,
                                     rzA->Text, dxA->Text, dyA->Text, dzA->Text};
    const DatumParameterTexts datumB{aB->Text, f_1B->Text, mB->Text, rxB->Text, ryB->Text,
                                     rzB->Text, dxB->Text, dyB->Text, dzB->Text};
    return ComposeDatumPair(nameA->Text, nameB->Text, first->Text, second->Text, datumA, datumB);
}

String ComposeEllipsoidPair(TEdit* nameA, TEdit* nameB, TEdit* first, TEdit* second, TEdit* WGSa, TEdit* WGSf_1,
                            TEdit* LOCa, TEdit* LOCf_1)
{
    return ComposeEllipsoidPair(nameA->Text, nameB->Text, first->Text, second->Text, WGSa->Text, WGSf_1->Text,
                                LOCa->Text, LOCf_1->Text);
}

String ComposeTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN)
{
    return ComposeTmParameters(CM->Text, RL->Text, SF->Text, FE->Text, FN->Text);
}

void ToggleDatumName(TEdit* selector, TEdit* nameA, TEdit* nameB)
{
    // For example, with name A "N1" and name B "N2", a selector showing "N1" becomes "N2", and any
    // other text becomes "N1".
    selector->Text = selector->Text != nameA->Text ? nameA->Text.Get() : nameB->Text.Get();
}

void ColorDatumSelector(TEdit* selector, TEdit* nameA, TEdit* nameB)
{
    // When both name edits hold the same text, A's colour wins.
    if (selector->Text == nameA->Text)
        selector->Color = nameA->Color.Get();
    else if (selector->Text == nameB->Text)
        selector->Color = nameB->Color.Get();
    else
        selector->Color = clRed;
}

void ToggleAngleFormat(TEdit* latitude, TEdit* longitude)
{
    const std::optional<AngleForm> form = NextPairForm(latitude->Text, longitude->Text);
    if (!form)
        return;
    // Only decimal degrees take a count of decimals; DM and DMS texts are built with 0.
    const int decimals = *form == AngleForm::Degrees ? DegreeDecimals() : 0;
    const String shownLatitude = ToggledAngleText(latitude, 0, 0, latitude->Text, AngleAxis::Latitude, *form, decimals);
    const String shownLongitude =
        ToggledAngleText(longitude, 0, 0, longitude->Text, AngleAxis::Longitude, *form, decimals);
    // Both texts are computed before either edit is assigned, so a throw from ToggledAngleText
    // leaves the pair unchanged rather than half toggled.
    latitude->Text = shownLatitude;
    longitude->Text = shownLongitude;
}

void LoadTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN)
{
    const TIniFile ini(ZentovaIniFileName());
    const std::array<TEdit*, 5> edits{CM, RL, SF, FE, FN};
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i]->Text = ini.ReadString(TmSection, TmKeys[i], "");
}

void SaveTmParameters(TEdit* CM, TEdit* RL, TEdit* SF, TEdit* FE, TEdit* FN)
{
    TMemIniFile ini(ZentovaIniFileName());
    const std::array<TEdit*, 5> edits{CM, RL, SF, FE, FN};
    for (size_t i = 0; i < edits.size(); ++i)
        ini.WriteString(TmSection, TmKeys[i], edits[i]->Text);
    // The writes go to the in-memory copy, and UpdateFile flushes them; without it the file stays
    // as it was.
    ini.UpdateFile();
}
