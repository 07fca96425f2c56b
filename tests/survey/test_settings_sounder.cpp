// The sounder's message types: the format and low-frequency frame each choice gives, the values each
// default format reads from its sentence, and the check of a typed format.
#include "tests/survey/SettingsWindowTesting.h"

#include "sounding/ScanFormat.h"
#include "surveycore/SounderMessageTypes.h"

namespace {

using survey_test::SettingsWindowTest;

class SettingsSounder : public SettingsWindowTest {};

TEST_F(SettingsSounder, EachTypeWritesItsFormatAndSetsTheLowFrequencyFrame)
{
    const struct {
        const char* Type;
        const char* Format;
        bool FrameFromShown;   // the frame after the choice, when it was shown before
        bool FrameFromHidden;  // ... when it was hidden before
    } cases[] = {
        {"Quarex SMT", "%*8s,%lf,%lf", false, false},
        {"NMEA DPT", "%*6s,%lf", false, false},
        {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", false, false},
        {"Quarex XDR HI", "%*8s,%lf", false, false},
        {"Quarex XDR LO", "%*8s,%*lf,%*8s,%lf", true, true},
        {"Quarex XDR H/L", "%*8s,%lf,%*8s,%lf", true, true},
        {"ODC HI", "%*42s,%lf", false, false},
        {"OTHER", "", true, false},
    };
    TFGPS& w = Create();
    for (const auto& c : cases) {
        for (const bool shown : {true, false}) {
            Frame->Visible = shown;
            Realtime->ClientHeight = 300;
            w.eSBESFormat->Text = "%lf";
            Choose(w.cSBESMessage, c.Type);
            EXPECT_EQ(String(w.eSBESFormat->Text), c.Format) << c.Type;
            EXPECT_EQ(Frame->Visible, shown ? c.FrameFromShown : c.FrameFromHidden) << c.Type;
            // The realtime window's height follows the frame when the type shows or hides it.
            const int height = Frame->Visible == shown ? 300 : Frame->Visible ? 387 : 289;
            EXPECT_EQ(Realtime->ClientHeight, height) << c.Type;
        }
    }
    // A text in other letter case names no type: nothing changes.
    Frame->Visible = true;
    Choose(w.cSBESMessage, "nmea dpt");
    EXPECT_EQ(String(w.eSBESFormat->Text), "");
    EXPECT_TRUE(Frame->Visible);
    EXPECT_EQ(w.cSBESMessage->Items->Count(), SounderMessageTypeCount);
}

// What the main window gets from a sounder line with each type's tags and default format.
TEST(SounderMessageTypes, DefaultFormatsReadTheirSentences)
{
    String odc = "$ODC,B,2025-03-07,10:00:00.000,";
    odc.resize(42, '0');
    const struct {
        const char* Type;
        String Line;
        std::vector<double> Values;
    } cases[] = {
        {"Quarex SMT", "$PQXSMT1,12.34,11.90", {12.34, 11.90}},
        {"NMEA DPT", "$SDDPT,12.3,0.5", {12.3}},
        {"NMEA DBT", "$SDDBT,40.4,f,12.3,M,6.7,F", {12.3}},
        {"Quarex XDR HI", "$PQXDHI1,5.25", {5.25}},
        {"Quarex XDR LO", "$PQXDHI1,5.25,$PQXDLO1,7.75", {7.75}},
        {"Quarex XDR H/L", "$PQXDHI1,5.25,$PQXDLO1,7.75", {5.25, 7.75}},
        {"ODC HI", odc + ",31.5", {31.5}},
    };
    for (const auto& c : cases) {
        const TSounderMessageType* type = FindSounderMessageType(c.Type);
        ASSERT_NE(type, nullptr) << c.Type;
        EXPECT_TRUE(type->Matches(c.Line)) << c.Type;
        EXPECT_EQ(type->ValueCount, static_cast<int>(c.Values.size())) << c.Type;
        double values[MaxScanTargets] = {};
        ASSERT_EQ(ScanDoubles(c.Line, type->DefaultFormat, values, type->ValueCount), type->ValueCount) << c.Type;
        for (size_t i = 0; i < c.Values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], c.Values[i]) << c.Type;
    }
    // An XDR line without its low-frequency part is no line of the two-depth types.
    EXPECT_FALSE(FindSounderMessageType("Quarex XDR LO")->Matches("$PQXDHI1,5.25"));
    EXPECT_TRUE(FindSounderMessageType("OTHER")->Matches("anything"));
    EXPECT_EQ(FindSounderMessageType("quarex smt"), nullptr);
}

// A fresh settings file gives "Quarex SMT" with a one-value format, which reads no SMT line until the type
// is chosen (the realtime window does so ten seconds after start-up).
TEST_F(SettingsSounder, FreshStartFormatReadsNoSmtLineUntilTheTypeIsChosen)
{
    TFGPS& w = Create();
    EXPECT_EQ(String(w.cSBESMessage->Text), "Quarex SMT");
    EXPECT_EQ(String(w.eSBESFormat->Text), "%*8s,%lf");
    double values[2] = {};
    EXPECT_EQ(ScanDoubles("$PQXSMT1,12.34,11.90", w.eSBESFormat->Text, values, 2), 0);
    w.cSBESMessageChange(w.cSBESMessage);
    EXPECT_EQ(ScanDoubles("$PQXSMT1,12.34,11.90", w.eSBESFormat->Text, values, 2), 2);
}

// The type's change action as run once after start-up: a stored format that reads the type's values stays
// (the operator's "OTHER" format survives a restart), one that cannot is replaced by the type's default.
TEST_F(SettingsSounder, StartUpKeepsAStoredFormatThatReadsTheType)
{
    const struct {
        const char* Type;
        const char* Stored;
        const char* After;
        bool Frame;
    } cases[] = {
        {"OTHER", "DEPTH=%lf", "DEPTH=%lf", true},
        {"Quarex SMT", "%*8s,%lf", "%*8s,%lf,%lf", false},  // the fresh start's one-value format
        {"NMEA DPT", "%*[^,],%lf", "%*[^,],%lf", false},
        {"Quarex XDR H/L", "%s", "%*8s,%lf,%*8s,%lf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        WriteIni(std::string("[SENSOR COMUNICATION SETTINGS]\r\ncSBESMessage=") + c.Type + "\r\neSBESFormat=" +
                 c.Stored + "\r\n");
        TFGPS& w = Create();
        Frame->Visible = true;
        w.ApplyStoredMessageType();
        EXPECT_EQ(std::string(w.eSBESFormat->Text), c.After);
        EXPECT_EQ(Frame->Visible, c.Frame);
    }
}

// A typed format must convert exactly the type's values; a refused one shows one message and the last
// accepted format comes back.
TEST_F(SettingsSounder, TypedFormatIsCheckedForTheTypesValueCount)
{
    const struct {
        const char* Type;
        const char* Typed;
        bool Accepted;
    } cases[] = {
        {"Quarex SMT", "%*7s,%lf,%lf", true},
        {"Quarex SMT", "%*8s,%lf", false},          // one value where SMT has two
        {"NMEA DPT", "%*6s,%lf,%lf", false},
        {"NMEA DPT", "%s", false},                  // would write text into a double
        {"NMEA DPT", "%*6s,%lf%n", false},
        {"NMEA DPT", "%*[^,],%lf", true},
        {"Quarex XDR H/L", "%*8s,%lf,%*8s,%lf", true},
        {"OTHER", "%*s %lf", true},
        {"OTHER", "%lf %lf", false},
        {"nmea dpt", "%s", true},                   // no type: no line is read, the text is kept
    };
    TFGPS& w = Create();
    for (const auto& c : cases) {
        Choose(w.cSBESMessage, c.Type);
        const String before = w.eSBESFormat->Text;
        const size_t messages = Answerer::Requests().size();
        w.eSBESFormat->Text = c.Typed;
        w.eSBESFormat->OnExit(w.eSBESFormat);
        EXPECT_EQ(String(w.eSBESFormat->Text), c.Accepted ? String(c.Typed) : before) << c.Type << " " << c.Typed;
        EXPECT_EQ(Answerer::Requests().size(), messages + (c.Accepted ? 0 : 1)) << c.Type << " " << c.Typed;
        // Leaving the box again without a change asks nothing.
        w.eSBESFormat->OnExit(w.eSBESFormat);
        EXPECT_EQ(Answerer::Requests().size(), messages + (c.Accepted ? 0 : 1)) << c.Type << " " << c.Typed;
    }
    Choose(w.cSBESMessage, "NMEA DPT");
    w.eSBESFormat->Text = "%d";
    w.eSBESFormatExit(w.eSBESFormat);
    EXPECT_NE(Answerer::Requests().back().Text.find("NMEA DPT"), String::npos);
}

}  // namespace
