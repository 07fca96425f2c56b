// Numbers typed in the edits of every tab and window: one reader for all of them, so a decimal comma, a unit
// after the number, a blank between digits or a number beyond a double's range is refused with the edit's name
// and the one reason, never read short, as infinity, or with the class library's own words.
#include <functional>

#include "tests/transform/ConversionTesting.h"

namespace conversion_test {

namespace {

class TypedNumbers : public ConversionTabs {
protected:
    // Every tab's selectors name their datums; a changed datum edit puts them back, so this comes last.
    static void ChooseAll()
    {
        for (const auto& [selector, datum] :
             {std::pair{GeoForm->Datum1, DatumChoice::A}, std::pair{GeoForm->Datum2, DatumChoice::B},
              std::pair{GeoForm->Datum3, DatumChoice::B}, std::pair{GeoForm->Datum4, DatumChoice::A},
              std::pair{GeoForm->Datum5, DatumChoice::A}, std::pair{GeoForm->Datum6, DatumChoice::A},
              std::pair{GeoForm->Datum7, DatumChoice::A}, std::pair{GeoForm->Datum8, DatumChoice::B}})
            Choose(selector, datum);
    }
};

// The typed texts and the reason each is refused with.
struct Typed {
    const char* text;
    const char* reason;
};
const char* const CommaReason = "looks like a number written with a decimal comma: write the decimals with '.'.";
const Typed TypedTexts[] = {{"1e999", "is not a number."},
                            {"12,5", CommaReason},
                            {"0,5", CommaReason},
                            {"0.5m", "is not a number."},
                            {"1 000", "is not a number."}};

// An edit that takes a number, what the user does to have it read, and the words around its text in the
// message: `before` "<text>" <reason> `after`.
struct Door {
    const char* name;
    std::function<TCustomEdit*()> edit;
    std::function<void()> arrange;
    std::function<void()> act;
    String before;
    String after;
};

TEST_F(TypedNumbers, EveryNumericEditRefusesTheSameTextsWithTheSameReason)
{
    const auto process = [] { GeoForm->bConvertUTM->Click(); };
    const auto logs = [] {
        GeoForm->GPSMemo->Lines->Add("2024-03-01 093015000 $GPGGA");
        GeoForm->SonarMemo->Lines->Add("2024-03-01 093015500 $SDDPT");
    };
    const auto datumTab = [] {
        SetPoint({GeoForm->North1, GeoForm->East1, GeoForm->Height1}, {"40", "30", "10"});
    };
    const auto tmTab = [] {
        SetPoint({GeoForm->North3, GeoForm->East3}, {"30", "52"});
        SetPoint({GeoForm->Easting, GeoForm->Northing}, {"500000", "3300000"});
    };
    const auto ecefTab = [] {
        SetPoint({GeoForm->ECEFX, GeoForm->ECEFY, GeoForm->ECEFZ}, {"4000000", "3000000", "4000000"});
    };
    const auto xyzTab = [] {
        SetPoint({GeoForm->ecefx2, GeoForm->ecefy2, GeoForm->ecefz2}, {"4000000", "3000000", "4000000"});
    };
    const auto degreesShown = [] { SetPoint({GeoForm->North1, GeoForm->East1}, {"40.5", "30.25"}); };
    const auto minutesShown = [] { SetPoint({GeoForm->North1, GeoForm->East1}, {"40 30", "30 15"}); };
    const String tm = "\nClick the TM parameters to mend it.";
    const String units = "\nMend it in the Units window (Settings > Output Presicion...).";
    const String datum = "\nMend it in the datum window (Settings > Datum...).";
    const std::vector<Door> doors{
        {"merge tide", [] { return GeoForm->Tide; }, logs, process, "Tide Ht. ", ""},
        {"merge draft", [] { return GeoForm->Draft; }, logs, process, "Transducer draft ", ""},
        {"merge velocity", [] { return GeoForm->SV; }, logs, process, "SV (m/s) ", ""},
        {"merge interval", [] { return GeoForm->GPSIntervalEdit; }, logs, process, "Interval (ms) ", ""},
        {"depth tide", [] { return GeoForm->ODCTide; }, [] {}, [] { GeoForm->SpeedButtonHB->Click(); },
         "Tide Ht. ", ""},
        {"spacing", [] { return GeoForm->eSpacing; }, [] { GeoForm->cSpacing->Checked = true; },
         [] { GeoForm->Save6->Click(); }, "Save with spacing ", ""},
        {"TM scale factor", [] { return fTMParameters->SF; }, tmTab, [] { GeoForm->SpeedButton9->Click(); },
         "TM parameters: the Scale Factor ", tm},
        {"TM false easting", [] { return fTMParameters->FE; }, tmTab, [] { GeoForm->SpeedButton10->Click(); },
         "TM parameters: the False Easting ", tm},
        {"TM false northing", [] { return fTMParameters->FN; }, tmTab, [] { GeoForm->SpeedButton9->Click(); },
         "TM parameters: the False Northing ", tm},
        {"datum axis", [] { return fd->LOCa; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Datum B \"LOCAL\": the Semi major axis ", datum},
        {"datum scale", [] { return fd->LOCm; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Datum B \"LOCAL\": the Scale Difference ", datum},
        {"datum rotation", [] { return fd->WGSrz; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Datum A \"WGS84\": the Z Rotation ", datum},
        {"datum shift", [] { return fd->LOCdx; }, ecefTab, [] { GeoForm->SpeedButton2->Click(); },
         "Datum B \"LOCAL\": the X Shift ", datum},
        {"datum tab height", [] { return GeoForm->Height1; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Height ", ""},
        {"ECEF tab X", [] { return GeoForm->ECEFX; }, ecefTab, [] { GeoForm->SpeedButton2->Click(); }, "X ", ""},
        {"TM tab easting", [] { return GeoForm->Easting; }, tmTab, [] { GeoForm->SpeedButton10->Click(); },
         "Easting ", ""},
        {"3-D tab Z", [] { return GeoForm->ecefz2; }, xyzTab, [] { GeoForm->SpeedButton13->Click(); }, "Z ", ""},
        {"metre decimals", [] { return FormUnits->UDist; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Units: Distance ", units},
        {"degree decimals", [] { return FormUnits->UDeg; }, datumTab, [] { GeoForm->SpeedButton5->Click(); },
         "Units: Degrees ", units},
        {"minute decimals", [] { return FormUnits->UMin; }, degreesShown, [] { GeoForm->BitBtn5->Click(); },
         "Units: Minuts ", units},
        {"second decimals", [] { return FormUnits->USec; }, minutesShown, [] { GeoForm->BitBtn5->Click(); },
         "Units: Second ", units},
    };
    for (const Door& door : doors) {
        for (const Typed& typed : TypedTexts) {
            SCOPED_TRACE(String(door.name) + " " + typed.text);
            SetDatums(SevenParameters);
            door.arrange();
            TCustomEdit* edit = door.edit();
            const String before = edit->Text;
            edit->Text = typed.text;
            ChooseAll();
            Answerer::UseScript();
            door.act();
            edit->Text = before;
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], door.before + "\"" + typed.text + "\" " + typed.reason + door.after);
        }
    }
}

// A datum typed in the datum window is held to the ranges a datum file is held to: a value no datum of the Earth
// has is refused at the conversion with the datum, the field and the range, and a sphere converts.
TEST_F(TypedNumbers, DatumWindowValuesOutOfTheirRangesAreRefused)
{
    const String datum = "\nMend it in the datum window (Settings > Datum...).";
    struct Case {
        TCustomEdit* edit;
        const char* text;
        String message; // empty: converted
    };
    const Case cases[] = {
        {fd->LOCa, "637813.7",
         "Datum B \"LOCAL\": the Semi major axis \"637813.7\" is out of range: a semi-major axis lies between "
         "6,000,000 and 7,000,000 m." + datum},
        {fd->LOCf_1, "29.8",
         "Datum B \"LOCAL\": the Inverse flattening \"29.8\" is out of range: an inverse flattening lies between 250 "
         "and 350, or is 0 for a sphere." + datum},
        {fd->LOCm, "-1500",
         "Datum B \"LOCAL\": the Scale Difference \"-1500\" is out of range: a scale difference lies within "
         "±1,000 ppm." + datum},
        {fd->WGSrz, "61",
         "Datum A \"WGS84\": the Z Rotation \"61\" is out of range: a rotation lies within ±60 arc-seconds." + datum},
        {fd->LOCf_1, "0", ""},
        {fd->LOCdx, "-1500.25", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDatums(SevenParameters);
        SetPoint({GeoForm->North1, GeoForm->East1, GeoForm->Height1}, {"40", "30", "10"});
        const String before = c.edit->Text;
        c.edit->Text = c.text;
        ChooseAll();
        Answerer::UseScript();
        GeoForm->SpeedButton5->Click();
        c.edit->Text = before;
        if (c.message.empty()) {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
        } else {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
        }
    }
}

} // namespace

} // namespace conversion_test
