// The main window's sounder lines: the depths each message type reads, their correction, the shallow-water
// alarm, the survey CSV logs and the lines that must give no depth and no row.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "surveycore/SounderMessageTypes.h"
#include "tests/support/PtyPair.h"
#include "tests/surveycore/FullDisk.h"
#include "tests/survey/NmeaTesting.h"
#include "tests/survey/VelmoraTesting.h"
#include "tests/survey/WindowShot.h"

namespace {

using survey_test::ReadBytes;

std::string Corrupted(std::string sentence)
{
    sentence.back() = sentence.back() == '0' ? '1' : '0';
    return sentence;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma = row.find(','); comma != std::string::npos; comma = row.find(',', start)) {
        fields.push_back(row.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(row.substr(start));
    return fields;
}

const char* const CoordinatesHeader =
    "Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),True Depth (Lo),Raw Depth (Hi),"
    "Raw Depth (Lo),Message Format,Sound Velocity,Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide";

class NavigationSounder : public survey_test::VelmoraTest {
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        Start();
        Offsets->OffsetA->Text = "0.5";
        Offsets->SV->Text = "1520";
        Offsets->OffsetC->Text = "2.0";
        Offsets->TideHt->Text = "1.25";
        Navset->edDepthAlert1->Text = "3";
        // WGS-84 to itself, UTM zone 35 north: a datum realtime starts with.
        survey_test::UseWgs84Utm("27");
        FGPS->SensorEnabled->Checked = true;
        fSVP->cUseSVP->Checked = false;
        TrueDepthHigh = TrueDepthLow = 0;
        NewDepthForEchogram = false;
        WaterfallShown = false;
        // The run's fix, RTK fixed: the rows carry its position and its own grid position.
        survey_test::TakeFix(41.0123456789, 29.5, 4);
        RtkElevation = 47.4;
        RtkTide = 45.4;
        RtkLevelsKnown = true;  // measured by an RTK fix
        Type("NMEA DPT");
    }
    static void Type(const char* type)
    {
        FGPS->cSBESMessage->Text = type;
        FGPS->cSBESMessageChange(FGPS->cSBESMessage);
    }
    static void Line(const std::string& line) { FNav->ZSENSORNewCommand(FNav->ZSENSOR, line); }
    static std::string XyzPath() { return std::string(DataPaths.XyzFolder) + "2025-03-07 Simple XYZ.csv"; }
    static std::vector<std::string> Rows(const std::string& path) { return SplitLines(ReadBytes(path)); }
    static std::vector<std::string> CoordinatesRows() { return Rows(std::string(DataPaths.CoordinatesPath)); }
    static std::string Messages() { return std::string(FMsg->Msg->Text); }

    // The GNSS receiver on COM9 and the sounder on COM10, as the settings file would give them, the raw logs on.
    static void UsePortsWithRawLogs()
    {
        FGPS->Port->Text = "COM9";
        FGPS->SPort->Text = "COM10";
        for (const bool sounder : {false, true}) {
            (sounder ? FGPS->SBaudRate : FGPS->BaudRate)->Text = "9600";
            (sounder ? FGPS->SDataWidth : FGPS->DataWidth)->Text = "8";
            (sounder ? FGPS->SStopBits : FGPS->StopBits)->Text = "1";
            (sounder ? FGPS->SParity : FGPS->Parity)->Text = "None";
            (sounder ? FGPS->SDelay : FGPS->Delay)->Text = "5";
            (sounder ? FGPS->SNMEALog : FGPS->NMEALog)->Text = "True";
            (sounder ? FGPS->SLogTime : FGPS->LogTime)->Text = "False";
        }
    }

    // One start and one end of the message window per spell of a full disk, each naming every raw log.
    static void ExpectOneStartAndEndPerSpell(const std::vector<std::string>& logs, size_t spells)
    {
        size_t starts = 0, ends = 0;
        for (int i = 0; i < FMsg->Msg->Lines->Count(); ++i) {
            const std::string said = FMsg->Msg->Lines->Strings(i);
            const bool start = said.find("NOT RECORDING since") == 0, end = said.find("Recording again:") == 0;
            starts += start;
            ends += end;
            for (const std::string& log : logs) {
                if (start) {
                    EXPECT_NE(said.find(" The raw log " + log + " cannot be written: No space left on device."),
                              std::string::npos)
                        << said;
                }
                if (end) {
                    EXPECT_NE(said.find(" The raw log " + log + " is written; the "), std::string::npos) << said;
                }
            }
        }
        EXPECT_EQ(starts, spells) << Messages();
        EXPECT_EQ(ends, spells) << Messages();
    }

    // The lines of a raw log lost at the close are said, with their count, the file and the system's reason.
    static void ExpectLossSaid(const std::string& shown, const std::string& log, const std::vector<std::string>& sent)
    {
        const size_t lost = sent.size() - Rows(log).size();
        EXPECT_GT(lost, 0u);
        EXPECT_NE(shown.find("NOT RECORDED: the " + std::to_string(lost) + " lines kept since "), std::string::npos)
            << shown;
        EXPECT_NE(shown.find(" are lost as the program ends. The raw log " + log +
                             " cannot be written: No space left on device.\n"),
                  std::string::npos)
            << shown;
    }
};

// Each message type reads its values; the depths are corrected with the offsets' sound velocity and draft,
// shown, and written as one row to each log.
TEST_F(NavigationSounder, EachTypeReadsItsDepthsAndWritesOneRow)
{
    String odc = "$ODC,B,2025-03-07,10:00:00.000,";
    odc.resize(42, '0');
    const struct {
        const char* type;
        std::string line;
        double rawHigh;
        double rawLow;
        const char* rawHighText;
    } cases[] = {
        {"Quarex SMT", "$PQXSMT1,12.345,12.5", 12.345, 0, "12.345"},
        {"NMEA DPT", NmeaSentenceOf("SDDPT,7.5,0.5"), 7.5, 0, "7.5"},
        {"NMEA DBT", NmeaSentenceOf("SDDBT,40.4,f,12.3,M,6.7,F"), 12.3, 0, "12.3"},
        {"Quarex XDR HI", "$PQXDHI1,5.25", 5.25, 0, "5.25"},
        {"Quarex XDR H/L", "$PQXDHI1,5.25,$PQXDLO1,7.75", 5.25, 7.75, "5.25"},
        {"ODC HI", std::string(odc) + ",31.5", 31.5, 0, "31.5"},
    };
    size_t rows = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Type(c.type);
        NewDepthForEchogram = false;
        Line(c.line);
        const double high = c.rawHigh * 1520 / 1500 + 0.5;
        const double low = c.rawLow * 1520 / 1500 + 0.5;
        EXPECT_DOUBLE_EQ(TrueDepthHigh, high);
        EXPECT_DOUBLE_EQ(TrueDepthLow, c.rawLow ? low : 0) << "the draft alone is no depth";
        EXPECT_EQ(std::string(fRealtime->lDepthHi->Caption), std::string(FloatToStrF(high, ffFixed, 15, 2)));
        // A single-frequency sounder has no low depth to show (not the draft); its frame is hidden.
        EXPECT_EQ(std::string(fRealtime->lDepthLo->Caption),
                  c.rawLow ? std::string(FloatToStrF(low, ffFixed, 15, 2)) : std::string("---"));
        EXPECT_EQ(fRealtime->DepthFrameLo->Visible.Get(), c.rawLow != 0);
        EXPECT_EQ(fRealtime->ClientHeight, c.rawLow ? 387 : 289);
        EXPECT_TRUE(NewDepthForEchogram);
        const std::vector<std::string> coordinates = CoordinatesRows();
        ASSERT_EQ(coordinates.size(), ++rows);
        const std::vector<std::string> row = Fields(coordinates.back());
        ASSERT_EQ(row.size(), 18u);
        EXPECT_EQ(row[9], c.rawHighText);
        EXPECT_EQ(row[11], c.type);
        EXPECT_EQ(Rows(XyzPath()).size(), rows);
    }
    EXPECT_EQ(CoordinatesRows().front(), CoordinatesHeader);
    EXPECT_EQ(Rows(XyzPath()).front(), "Easting,Northing,Elevation");

    // The first row whole: the SMT line, whose battery goes to the battery window and whose low depth is 0.
    const std::vector<std::string> all = CoordinatesRows();
    // cs2cs +proj=utm +zone=35: 710223.9749 4543138.2587.
    EXPECT_EQ(all[1], "2025-03-07 142305123,41.0123456789,29.5,710223.97,4543138.26,-11.76,0.75,13.01,0.50,"
                      "12.345,0,Quarex SMT,1520.00,0.50,4,47.40,1.25,45.40");
    EXPECT_EQ(Rows(XyzPath())[1], "710223.97,4543138.26,-11.76");
    Type("Quarex SMT");
    Line("$PQXSMT1,12.345,12.5");
    EXPECT_EQ(std::string(fJoystick->pBattery->Caption), "12.50");
    EXPECT_TRUE(fCanvas->Visible) << "the first line shows the waterfall";

    // "OTHER" reads the operator's format.
    Type("OTHER");
    FGPS->eSBESFormat->Text = "DEPTH=%lf";
    Line("DEPTH=9.0");
    EXPECT_DOUBLE_EQ(TrueDepthHigh, 9.0 * 1520 / 1500 + 0.5);
}

// Every line a frequency measured with is a row, through the ports as the surveyor runs it: a low-frequency
// sounder's depth goes to "True Depth (Lo)", a DBT sounder set to feet or fathoms gives metres, and the
// surface file takes the depth that was measured. A frequency that measured nothing shows "---" and sounds no
// alarm; a DBT line without any depth is skipped and said.
TEST_F(NavigationSounder, EveryMeasuredDepthIsARowWithItsAlarm)
{
    survey_test::TSerialDevice gnss{9, &TFNav::ZGPS1};
    survey_test::TSerialDevice sounder{10, &TFNav::ZSENSOR};
    gnss.Watch();
    sounder.Watch();
    FGPS->Port->Text = "COM9";
    FGPS->SPort->Text = "COM10";
    Navset->fcadColor->Selected = clWhite;
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(gnss.Feed(survey_test::Gga(41.0123456789, 29.5, 4)));
    const auto corrected = [](double raw) { return raw * 1520 / 1500 + 0.5; };
    const struct {
        const char* type;
        std::string line;
        double high;  // raw depths measured; 0: none
        double low;
        bool alarm;   // at the limit of 3 m
    } cases[] = {
        {"Quarex XDR LO", "$PQXDHI1,5.004,$PQXDLO1,5.504", 0, 5.504, false},
        {"Quarex XDR LO", "$PQXDHI1,5.004,$PQXDLO1,2.0", 0, 2.0, true},
        {"Quarex XDR H/L", "$PQXDHI1,0,$PQXDLO1,7.75", 0, 7.75, false},
        {"Quarex XDR H/L", "$PQXDHI1,2.2,$PQXDLO1,7.75", 2.2, 7.75, true},
        {"NMEA DBT", NmeaSentenceOf("SDDBT,16.4,f,,M,2.7,F"), 16.4 * 0.3048, 0, false},
        {"NMEA DBT", NmeaSentenceOf("SDDBT,,f,,M,2.7,F"), 2.7 * 1.8288, 0, false},
        {"NMEA DBT", NmeaSentenceOf("SDDBT,,f,,M,,F"), 0, 0, false},
    };
    size_t rows = 1;  // the header
    size_t surfaceRows = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Type(c.type);
        FMsg->Msg->Lines->Clear();
        FNav->fcad->SetBackColor(clBlack);
        ASSERT_TRUE(sounder.Feed(c.line));
        const bool measured = c.high != 0 || c.low != 0;
        if (!measured) {
            EXPECT_NE(Messages().find("cannot read are skipped"), std::string::npos) << Messages();
            EXPECT_EQ(FNav->fcad->BackColor, clBlack) << "a skipped line moves nothing";
            EXPECT_EQ(CoordinatesRows().size(), rows);
            continue;
        }
        const auto shown = [&](double raw) { return raw != 0 ? std::string(FloatToStrF(corrected(raw), ffFixed, 15, 2)) : std::string("---"); };
        EXPECT_EQ(std::string(fRealtime->lDepthHi->Caption), shown(c.high));
        EXPECT_EQ(std::string(fRealtime->lDepthLo->Caption), shown(c.low));
        EXPECT_EQ(FNav->fcad->BackColor, c.alarm ? static_cast<TColor>(0x0000FF) : clWhite);
        const std::vector<std::string> coordinates = CoordinatesRows();
        ASSERT_EQ(coordinates.size(), ++rows);
        const std::vector<std::string> xyz = Rows(XyzPath());
        ASSERT_EQ(xyz.size(), ++surfaceRows);
        const std::vector<std::string> row = Fields(coordinates.back());
        ASSERT_EQ(row.size(), 18u);
        EXPECT_EQ(row[8], std::string(FloatToStrF(c.low != 0 ? corrected(c.low) : 0.5, ffFixed, 15, 2)));
        EXPECT_EQ(row[10], std::string(FloatToStr(c.low)));
        const double surface = corrected(c.high != 0 ? c.high : c.low);
        EXPECT_EQ(Fields(xyz.back())[2], std::string(FloatToStrF(1.25 - surface, ffFixed, 15, 2)));
    }
    FNav->Realtime->Click();
}

// A run that passes midnight keeps its start day's files; the rows carry the new date. Lines are echoed into
// the settings window while it is shown, the refused ones too.
TEST_F(NavigationSounder, PastMidnightRowsStayInTheStartDaysFiles)
{
    FGPS->Show();
    const int echoed = FGPS->MemoSensor->Lines->Count();
    Line(NmeaSentenceOf("SDDPT,7.5,0.5"));
    SetClock(2025, 3, 8, 0, 0, 1, 5);
    FNav->RunFixes.Renew(Now(), 4);  // the receiver's fix of the new day
    Line(NmeaSentenceOf("SDDPT,7.6,0.5"));
    Line(Corrupted(NmeaSentenceOf("SDDPT,7.7,0.5")));
    const std::vector<std::string> rows = CoordinatesRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Fields(rows[2])[0], "2025-03-08 000001005");
    EXPECT_EQ(Rows(XyzPath()).size(), 3u);
    ASSERT_EQ(FGPS->MemoSensor->Lines->Count(), echoed + 3);
    EXPECT_EQ(std::string(FGPS->MemoSensor->Lines->Strings(echoed + 2)), Corrupted(NmeaSentenceOf("SDDPT,7.7,0.5")));
}

// Lines that must move nothing: no depth, no row; a failure is reported once however often it comes. A line
// that is not of the chosen type (another sentence, garbage, a type the list lacks) is no live depth either: the
// depth frames turn red instead of staying green.
TEST_F(NavigationSounder, RefusedLinesMoveNothingAndWriteNoRow)
{
    const struct {
        const char* name;
        const char* type;
        const char* format;  // null: the type's default
        std::string line;
        const char* report;
    } cases[] = {
        {"wrong checksum", "NMEA DPT", nullptr, Corrupted(NmeaSentenceOf("SDDPT,7.5,0.5")), "wrong checksum"},
        {"SMT line missing its battery", "Quarex SMT", nullptr, "$PQXSMT1,12.345", "cannot read are skipped"},
        {"format writing text", "OTHER", "%s", "DEPTH 9.0", "cannot read are skipped"},
        {"not a number", "NMEA DPT", nullptr, NmeaSentenceOf("SDDPT,nan,0.5"), "without a finite number"},
        {"another sentence", "NMEA DBT", nullptr, NmeaSentenceOf("SDDPT,7.5,0.5"),
         "Sounder lines that are not of the message type \"NMEA DBT\" are skipped"},
        {"garbage", "NMEA DPT", nullptr, "\x13\x7f\xfe 9.0,,$", "not of the message type \"NMEA DPT\""},
        {"unknown type", "nmea dpt", nullptr, NmeaSentenceOf("SDDPT,7.5,0.5"), "not of the message type \"nmea dpt\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FGPS->cSBESMessage->Text = c.type;
        const TSounderMessageType* type = FindSounderMessageType(c.type);
        FGPS->eSBESFormat->Text = c.format ? c.format : type ? type->DefaultFormat : "";
        FMsg->Msg->Lines->Clear();
        TrueDepthHigh = 99;
        NewDepthForEchogram = false;
        fRealtime->DepthFrameHi->Color = static_cast<TColor>(0x00FF00);
        Line(c.line);
        Line(c.line);
        EXPECT_DOUBLE_EQ(TrueDepthHigh, 99);
        EXPECT_FALSE(NewDepthForEchogram);
        EXPECT_FALSE(std::filesystem::exists(std::string(DataPaths.CoordinatesPath)));
        EXPECT_EQ(FMsg->Msg->Lines->Count(), 1) << Messages();
        EXPECT_NE(Messages().find(c.report), std::string::npos) << Messages();
        if (std::string(c.report).find("message type") != std::string::npos) {
            EXPECT_EQ(fRealtime->DepthFrameHi->Color, clRed);
        }
        EXPECT_NE(SounderLastLineTick, 0u) << "every line counts as a sign of life";
    }

    // A draft that is no number: the line is not corrected with a stale draft.
    Type("NMEA DPT");
    Offsets->OffsetA->Text = "0,5x";
    Line(NmeaSentenceOf("SDDPT,7.5,0.5"));
    EXPECT_DOUBLE_EQ(TrueDepthHigh, 99);
    EXPECT_FALSE(std::filesystem::exists(std::string(DataPaths.CoordinatesPath)));
    EXPECT_NE(Messages().find("Transducer draft '0,5x' is not a number"), std::string::npos);
}

// With the profile in use each depth takes the column line of its rounded depth; a depth beyond the column,
// or a line that is no number, takes the offsets' sound velocity, reported once.
TEST_F(NavigationSounder, ProfileTakesTheLineOfTheRoundedDepth)
{
    fSVP->mSVPColumn->Lines->Clear();
    for (int i = 0; i <= 20; ++i)
        fSVP->mSVPColumn->Lines->Add(i == 15 ? String("x") : String(std::to_string(1480 + i) + ".00"));
    fSVP->cUseSVP->Checked = true;
    ASSERT_TRUE(fSVP->cUseSVP->Checked);
    Offsets->OffsetA->Text = "0";
    const struct {
        double raw;
        double velocity;
    } cases[] = {{12.49, 1492}, {12.5, 1493}, {0.4, 1480}, {15.0, 1520}, {25.0, 1520}, {-3.0, 1520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        Line(NmeaSentenceOf("SDDPT," + std::string(FloatToStr(c.raw)) + ",0.5"));
        EXPECT_DOUBLE_EQ(TrueDepthHigh, c.raw * c.velocity / 1500);
        const std::vector<std::string> rows = CoordinatesRows();
        ASSERT_GE(rows.size(), 2u) << "the line wrote no row";
        EXPECT_EQ(Fields(rows.back())[12], std::string(FloatToStrF(c.velocity, ffFixed, 15, 2)));
    }
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 1) << Messages();
    EXPECT_NE(Messages().find("outside the sound velocity profile"), std::string::npos);
    // The low depth 0 of these lines used line 0.
    EXPECT_DOUBLE_EQ(TrueDepthLow, 0);

    // Without a readable offsets' sound velocity the profile still corrects the depths it covers; a depth it
    // lacks is refused.
    Offsets->SV->Text = "";
    const size_t rows = CoordinatesRows().size();
    Line(NmeaSentenceOf("SDDPT,10.0,0.5"));
    EXPECT_DOUBLE_EQ(TrueDepthHigh, 10.0 * 1490 / 1500);
    Line(NmeaSentenceOf("SDDPT,25.0,0.5"));
    EXPECT_DOUBLE_EQ(TrueDepthHigh, 10.0 * 1490 / 1500);
    EXPECT_EQ(CoordinatesRows().size(), rows + 1);
    EXPECT_NE(Messages().find("skipped while the sound velocity is not a number"), std::string::npos);
}

// The shallow-water alarm: red at and below the limit while realtime runs, except for the no-bottom depth;
// the background is left alone while realtime is stopped.
TEST_F(NavigationSounder, AlarmAtTheLimitOnlyWhileRealtimeRuns)
{
    Offsets->OffsetA->Text = "0";
    Offsets->SV->Text = "1500";
    Navset->fcadColor->Selected = clWhite;
    const struct {
        const char* draft;
        const char* depth;
        bool running;
        TColor back;
    } cases[] = {
        {"0", "3", true, static_cast<TColor>(0x0000FF)},
        {"0", "3.01", true, clWhite},
        {"0", "2.5", true, static_cast<TColor>(0x0000FF)},
        {"0.0000001", "0", true, clWhite},  // the no-bottom depth
        {"0", "1", false, clBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        FNav->Realtime->Down = c.running;
        FNav->fcad->SetBackColor(clBlack);
        Offsets->OffsetA->Text = c.draft;
        Line(NmeaSentenceOf("SDDPT," + std::string(c.depth) + ",0.5"));
        EXPECT_EQ(FNav->fcad->BackColor, c.back);
    }
    FNav->Realtime->Down = false;
}

// The day's file held by another program: its rows go to "_1" from then on, said with both names; no other
// name is tried.
TEST_F(NavigationSounder, HeldDayFileGivesWayOnceToItsFallback)
{
    const std::string base = std::string(DataPaths.CoordinatesPath);
    std::filesystem::create_directories(base);  // a directory in the file's place cannot be opened
    for (const char* depth : {"7.5", "7.6", "7.7"})
        Line(NmeaSentenceOf("SDDPT," + std::string(depth) + ",0.5"));
    const std::string fallback = std::string(DataPaths.LogFolder) + "2025-03-07 Coordinates_1.csv";
    const std::vector<std::string> rows = Rows(fallback);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], CoordinatesHeader);
    EXPECT_EQ(Fields(rows[3])[9], "7.7");
    EXPECT_EQ(Rows(XyzPath()).size(), 4u);
    EXPECT_EQ(FMsg->Msg->Lines->Count(), 1) << Messages();
    EXPECT_NE(Messages().find("The survey log " + base + " cannot be written: Is a directory. Its rows go to " +
                              fallback),
              std::string::npos)
        << Messages();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DataPaths.LogFolder)))
        files += entry.path().filename().string().find("Coordinates") != std::string::npos;
    EXPECT_EQ(files, 2u) << "the day's name and its one fallback";
    EXPECT_FALSE(FNav->pNotRecording->Visible);
}

// The survey logs cannot be written for a while: every row waits and is written, in order, once writing works;
// meanwhile the red panel and the message window say it; the events log gets the gap's start (as soon as it can
// be written) and end. A second spell in the same run is said again. The full disk is a small tmpfs mounted on
// the LOG folder (root); without the right to mount, the class library's simulated full disk.
TEST_F(NavigationSounder, LogGapsKeepEveryRowAndAreSaidEachTime)
{
    const std::filesystem::path logFolder = std::string(ExcludeTrailingPathDelimiter(DataPaths.LogFolder));
    const std::string events = std::string(DataPaths.LogFolder) + "2025-03-07 Events.log";
    std::filesystem::create_directories(logFolder);
    std::optional<survey_test::TFullDisk> disk;
    struct TFault {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
        const char* reason;
    };
    const TFault replaced{"LOG folder replaced by a file",
                          [&] {
                              std::filesystem::rename(logFolder, Folder / "LOG kept");
                              survey_test::WriteBytes(logFolder, "a file where the folder belongs");
                          },
                          [&] {
                              std::filesystem::remove(logFolder);
                              std::filesystem::rename(Folder / "LOG kept", logFolder);
                          },
                          "its folder cannot be made: Not a directory"};
    const TFault full{"full disk", [&] { disk->Fill(); }, [&] { disk->Free(); }, "No space left on device"};

    for (const TFault* fault : {&replaced, &full}) {
        SCOPED_TRACE(fault->name);
        if (fault == &full) {
            std::filesystem::remove_all(logFolder);
            disk.emplace(logFolder);
        }
        std::filesystem::remove_all(std::string(DataPaths.XyzFolder));
        FMsg->Msg->Lines->Clear();
        SetClock(2025, 3, 7, 14, 23, 5, 123);
        FNav->RunFixes.Renew(Now(), 4);
        std::vector<std::string> depths;
        int depth = 0;
        const auto line = [&] {
            depths.push_back(std::to_string(10 + depth++) + ".5");
            Line(NmeaSentenceOf("SDDPT," + depths.back() + ",0.5"));
        };
        line();
        // Two spells of the fault in one run, each with three soundings from its first failed row (a file on the
        // tmpfs still fills the rest of its last page first).
        for (int spell = 0; spell < 2; ++spell) {
            fault->begin();
            for (int i = 0; i < 200 && !FNav->pNotRecording->Visible; ++i)
                line();
            line();
            line();
            // The spell is said when it is a second old.
            SetClock(2025, 3, 7, 14, 23, 6 + 2 * spell, 500);
            FNav->RunFixes.Renew(Now(), 4);
            FNav->tEchogramTimer(FNav->tEchogram);
            EXPECT_TRUE(FNav->pNotRecording->Visible);
            EXPECT_NE(std::string(FNav->pNotRecording->Hint).find(fault->reason), std::string::npos)
                << std::string(FNav->pNotRecording->Hint);
            EXPECT_TRUE(FMsg->Visible);
            EXPECT_FALSE(FMsg->Timer1->Enabled) << "the message stays while the gap lasts";
            if (fault == &full) {
                // A full disk is no held file: the day's file keeps its name, no "_1" file is made.
                size_t coordinateFiles = 0;
                for (const auto& entry : std::filesystem::directory_iterator(logFolder))
                    coordinateFiles += entry.path().filename().string().find("Coordinates") != std::string::npos;
                EXPECT_EQ(coordinateFiles, 1u);
            }
            if (spell == 0)
                survey_test::SaveWindowShot(FNav, fault == &full ? "not-recording-full" : "not-recording");
            fault->end();
            line();
            EXPECT_FALSE(FNav->pNotRecording->Visible);
        }
        const std::string said = Messages();
        size_t gaps = 0;
        for (size_t at = said.find("NOT RECORDING"); at != std::string::npos; at = said.find("NOT RECORDING", at + 1))
            ++gaps;
        EXPECT_EQ(gaps, 2u) << said;
        EXPECT_NE(said.find("The survey log " + std::string(DataPaths.CoordinatesPath) + " cannot be written: "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(fault->reason), std::string::npos) << said;
        EXPECT_NE(said.find("the 3 soundings kept since 14:23:05 are in them"), std::string::npos) << said;

        // Every sounding in both logs, once, in order.
        const std::vector<std::string> rows = CoordinatesRows();
        const std::vector<std::string> xyz = Rows(XyzPath());
        ASSERT_EQ(rows.size(), depths.size() + 1);
        ASSERT_EQ(xyz.size(), depths.size() + 1);
        for (size_t i = 0; i < depths.size(); ++i) {
            EXPECT_EQ(Fields(rows[i + 1])[9], depths[i]);
            EXPECT_EQ(Fields(xyz[i + 1])[2], Fields(rows[i + 1])[5]);
        }
        const std::string log = ReadBytes(events);
        const size_t start = log.find("NOT RECORDING since 14:23:05");
        EXPECT_NE(start, std::string::npos) << log;
        EXPECT_NE(log.find("Recording again", start), std::string::npos) << log;
        EXPECT_NE(log.find("NOT RECORDING", log.find("Recording again", start)), std::string::npos)
            << "the second spell: " << log;
        disk.reset();
    }
}

// The raw logs of both ports through a full disk twice in one run: every line sent is in its raw log, once
// and in order; while lines wait the "NOT RECORDING" panel names each raw log with the system's reason, and
// the message window says each gap's start and end. The full disk is a 1 MiB tmpfs on the LOG folder (root):
// what the filler frees holds all that waits while the files fill their last pages; without the right to
// mount, the class library's simulated full disk.
TEST_F(NavigationSounder, RawLogsKeepEveryLineThroughAFullDiskTwice)
{
    const std::filesystem::path logFolder = std::string(ExcludeTrailingPathDelimiter(DataPaths.LogFolder));
    std::filesystem::remove_all(logFolder);
    std::filesystem::create_directories(logFolder);
    bool mounted = ::mount("tmpfs", logFolder.c_str(), "tmpfs", 0, "size=1m") == 0;
    std::printf("full disk: %s\n", mounted ? "a 1 MiB tmpfs" : "the simulated full disk");
    // A failed assertion must not leave the tmpfs on the scratch folder.
    const std::unique_ptr<bool, std::function<void(bool*)>> unmount(&mounted, [&](bool* on) {
        if (*on)
            ::umount(logFolder.c_str());
    });
    const auto fill = [&] {
        if (!mounted)
            return SimulateDiskFull(0);
        std::ofstream filler(logFolder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    };
    const auto release = [&] {
        if (mounted)
            std::filesystem::remove(logFolder / "filler");
        else
            SimulateDiskFull(-1);
    };

    TPtyPair gnss;
    gnss.MapPort(9);
    TPtyPair sounder;
    sounder.MapPort(10);
    UsePortsWithRawLogs();
    size_t handled = 0;
    for (TQuarexSerialGPS* component : {FNav->ZGPS1, FNav->ZSENSOR}) {
        auto handler = component->OnNewCommand;
        component->OnNewCommand = [&handled, handler](TObject* sender, const AnsiString& line) {
            ++handled;
            handler(sender, line);
        };
    }
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);

    std::vector<std::string> gnssSent, sounderSent;
    const auto send = [&] {
        const size_t before = handled;
        gnssSent.push_back(survey_test::Gga(41, 29.5 + 0.0001 * gnssSent.size(), 4));
        sounderSent.push_back(NmeaSentenceOf("SDDPT," + std::to_string(10 + sounderSent.size()) + ".5,0.5"));
        gnss.Send(gnssSent.back() + "\r\n");
        sounder.Send(sounderSent.back() + "\r\n");
        WaitUntil([&] {
            FNav->ZGPS1->PollTimer->OnTimer(FNav->ZGPS1->PollTimer);
            FNav->ZSENSOR->PollTimer->OnTimer(FNav->ZSENSOR->PollTimer);
            return handled >= before + 2;
        });
        EXPECT_EQ(handled, before + 2);
    };
    const std::string gnssLog = std::string(FNav->ZGPS1->LogFileName);
    const std::string sounderLog = std::string(FNav->ZSENSOR->LogFileName);
    const auto fillUntilBothWait = [&] {
        fill();
        // Until both raw logs wait (a file on the tmpfs still fills the rest of its last page first).
        for (int i = 0; i < 400 && (FNav->ZGPS1->WaitingLogLines().Empty() || FNav->ZSENSOR->WaitingLogLines().Empty());
             ++i)
            send();
        send();
    };
    send();
    for (int spell = 0; spell < 2; ++spell) {
        SCOPED_TRACE(spell);
        SetClock(2025, 3, 7, 14, 23, 10 + 10 * spell, 0);
        fillUntilBothWait();
        send();
        EXPECT_EQ(Messages().find("NOT RECORDING since " + std::to_string(14 + spell * 10)), std::string::npos)
            << "not said before the spell is a second old";
        SetClock(2025, 3, 7, 14, 23, 11 + 10 * spell, 500);
        FNav->tEchogramTimer(FNav->tEchogram);
        EXPECT_TRUE(FNav->pNotRecording->Visible);
        const std::string hint = std::string(FNav->pNotRecording->Hint);
        for (const std::string& log : {gnssLog, sounderLog})
            EXPECT_NE(hint.find("The raw log " + log + " cannot be written: No space left on device."),
                      std::string::npos)
                << hint;
        release();
        send();
        EXPECT_FALSE(FNav->pNotRecording->Visible) << std::string(FNav->pNotRecording->Hint);
    }
    FNav->Realtime->Click();

    EXPECT_EQ(Rows(gnssLog), gnssSent);
    EXPECT_EQ(Rows(sounderLog), sounderSent);
    ExpectOneStartAndEndPerSpell({gnssLog, sounderLog}, 2);

    // Lines still waiting when the run ends get one more try at the Stop...
    FNav->Realtime->Click();
    fillUntilBothWait();
    release();
    FNav->Realtime->Click();
    EXPECT_EQ(Rows(gnssLog), gnssSent);
    EXPECT_EQ(Rows(sounderLog), sounderSent);
    // ...and those the close cannot write are said, with their count, the file and the system's reason.
    FNav->Realtime->Click();
    fillUntilBothWait();
    const size_t requests = Answerer::Requests().size();
    bool canClose = false;
    FNav->FormCloseQuery(FNav, canClose);
    EXPECT_TRUE(canClose);
    std::string shown;
    for (size_t i = requests; i < Answerer::Requests().size(); ++i)
        if (Answerer::Requests()[i].Kind == TDialogKind::Message)
            shown += std::string(Answerer::Requests()[i].Text) + "\n";
    release();
    ExpectLossSaid(shown, gnssLog, gnssSent);
    ExpectLossSaid(shown, sounderLog, sounderSent);
    if (mounted) {
        ASSERT_EQ(::umount(logFolder.c_str()), 0);
        mounted = false;
    }
}

// Soundings still waiting in a gap when the program ends get one more try; what cannot be written is said,
// with the file and the system's reason, and not lost without a word.
TEST_F(NavigationSounder, RowsWaitingInAGapAtTheEndAreWrittenOrSaid)
{
    const std::filesystem::path logFolder = std::string(ExcludeTrailingPathDelimiter(DataPaths.LogFolder));
    for (const bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "folder back before the end" : "folder still missing at the end");
        std::filesystem::remove_all(logFolder);
        survey_test::WriteBytes(logFolder, "a file where the folder belongs");
        for (const char* depth : {"12.5", "13.5"})
            Line(NmeaSentenceOf(std::string("SDDPT,") + depth + ",0.5"));
        ASSERT_TRUE(FNav->pNotRecording->Visible);
        if (mended) {
            std::filesystem::remove(logFolder);
            std::filesystem::create_directories(logFolder);
        }
        const size_t requests = Answerer::Requests().size();
        bool canClose = false;
        FNav->FormCloseQuery(FNav, canClose);
        EXPECT_TRUE(canClose);
        std::vector<String> said;
        for (size_t i = requests; i < Answerer::Requests().size(); ++i)
            if (Answerer::Requests()[i].Kind == TDialogKind::Message)
                said.push_back(Answerer::Requests()[i].Text);
        if (mended) {
            EXPECT_EQ(said, std::vector<String>{});
            EXPECT_EQ(CoordinatesRows().size(), 3u);
        } else {
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.front(), "NOT RECORDED: the 2 soundings kept since 14:23:05 are lost as the program ends. "
                                    "The survey log " + std::string(DataPaths.CoordinatesPath) +
                                        " cannot be written: its folder cannot be made: Not a directory.");
        }
    }
}

// Both ports real: the sounder's lines reach the handler through its pseudo-terminal while realtime runs,
// a corrupted sentence among them gives no row, and the silence after them is reported once.
TEST_F(NavigationSounder, SounderLinesThroughAPseudoTerminal)
{
    TPtyPair gnss;
    gnss.MapPort(9);
    TPtyPair sounder;
    sounder.MapPort(10);
    FGPS->Port->Text = "COM9";
    FGPS->SPort->Text = "COM10";
    FNav->Realtime->Click();
    ASSERT_EQ(FNav->RealtimeRunning, 1);
    ASSERT_TRUE(FNav->ZSENSOR->Active);
    EXPECT_NE(Messages().find("ZSENSOR Open called on port: COM10"), std::string::npos);

    sounder.Send(NmeaSentenceOf("SDDPT,7.5,0.5") + "\r\n" + Corrupted(NmeaSentenceOf("SDDPT,1.0,0.5")) + "\r\n" +
                 NmeaSentenceOf("SDDPT,8.5,0.5") + "\r\n");
    WaitUntil([&] {
        FNav->ZSENSOR->PollTimer->OnTimer(FNav->ZSENSOR->PollTimer);
        return CoordinatesRows().size() >= 3;
    });
    const std::vector<std::string> rows = CoordinatesRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Fields(rows[1])[9], "7.5");
    EXPECT_EQ(Fields(rows[2])[9], "8.5");
    EXPECT_DOUBLE_EQ(TrueDepthHigh, 8.5 * 1520 / 1500 + 0.5);
    EXPECT_EQ(fRealtime->DepthFrameHi->Color, static_cast<TColor>(0x00FF00));
    EXPECT_TRUE(fCanvas->Visible);
    fRealtime->Show();
    survey_test::SaveWindowShot(fRealtime, "realtime-depths");

    // Silent for longer than five seconds: hidden waterfall, grey frames (the depths are old), one report.
    SounderLastLineTick = GetTickCount() - 5001;
    FNav->tEchogramTimer(FNav->tEchogram);
    FNav->tEchogramTimer(FNav->tEchogram);
    EXPECT_FALSE(fCanvas->Visible);
    EXPECT_FALSE(WaterfallShown);
    EXPECT_EQ(fRealtime->DepthFrameHi->Color, StaleDisplayColor);
    EXPECT_EQ(fRealtime->DepthFrameLo->Color, StaleDisplayColor);
    const std::string events = ReadBytes(std::string(DataPaths.LogFolder) + "2025-03-07 Events.log");
    size_t reports = 0;
    for (size_t at = events.find("Sensor TimeOut."); at != std::string::npos;
         at = events.find("Sensor TimeOut.", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);

    FNav->Realtime->Click();
    EXPECT_FALSE(FNav->ZSENSOR->Active);
    EXPECT_EQ(SounderStartTick, 0u);
}

}  // namespace
