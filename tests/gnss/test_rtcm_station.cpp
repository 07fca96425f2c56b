// Station messages 1005/1006: decoded fields of every capture against the test-data table (X, Y, Z as sent;
// latitude, longitude and height from cct -I +proj=cart +ellps=WGS84), the 38-bit coordinates, the radius
// test, the conversion, the change test and the log text.
#include <optional>

#include "gnss/RtcmStation.h"
#include "tests/gnss/RtcmTesting.h"

namespace rtcm_test {
namespace {

// Tolerances: the coordinates are sent in 0.0001 m; the table gives 8 decimals of degree and 3 of metre.
constexpr double EcefTolerance = 0.00005;
// DegreeTolerance matches the table's eighth decimal of a degree, which is about a millimetre of
// latitude; HeightTolerance matches the table's millimetre heights.
constexpr double DegreeTolerance = 1e-8;
constexpr double HeightTolerance = 0.001;

// TArpCase is one row for each capture; every station message in that capture must match the whole
// row, so a capture from two stations could not pass. AntennaHeight is 0 for 1005 rows because the
// decoder is expected to leave the field at 0 when no height is sent.
struct TArpCase {
    const char* File;
    int Number, StationId, Itrf;
    bool Gps, Glonass, Galileo;
    double X, Y, Z, Latitude, Longitude, Height, AntennaHeight;
};

const TArpCase ArpCases[] = {
    {"testglo.rtcm3", 1005, 0, 0, true, false, false, -3869297.5138, 3436571.3345, 3717369.3757, 35.87298885,
     138.38966547, 1003.860, 0},
    {"rtcm3.log", 1005, 2003, 0, true, false, false, 1114104.5999, -4850729.7108, 3975521.4643, 38.80475943,
     -77.06477360, 114.561, 0},
    {"rtcm3.bndm.log", 1006, 278, 0, true, true, false, -2384764.7077, -3921089.1738, 4415976.0690, 44.08939091,
     -121.30752190, 1070.737, 0.0},
    {"rtcm3-2.log", 1006, 0, 0, true, true, false, 4581694.6288, 556114.3725, 4389358.4678, 43.75470000, 6.92056194,
     1320.335, 0.0349},
    {"rtcm3-3.log", 1006, 700, 5, true, false, false, 1112189.9000, -4842955.0001, 3985352.2000, 38.91896230,
     -77.06622355, 48.830, 0.0},
    {"ublox-zed-f9t-rtcm3.log", 1005, 0, 0, true, true, true, -2386072.7310, -3922192.5049, 4414363.4131,
     44.06881084, -121.31431405, 1114.390, 0},
};

class CaptureArp : public testing::TestWithParam<TArpCase> {};

TEST_P(CaptureArp, EveryStationMessageGivesTheReferenceValues)
{
    const TArpCase& c = GetParam();
    const std::string bytes = Capture(c.File);
    int decoded = 0;
    // Frames that DecodeStationArp rejects, meaning any message other than 1005 or 1006, return
    // early and are not counted, so only station messages are checked.
    ForEachRtcm3Frame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), [&](const TRtcm3Frame& f) {
        const auto arp = DecodeStationArp(f);
        if (!arp)
            return;
        ++decoded;
        EXPECT_EQ(arp->MessageNumber, c.Number);
        EXPECT_EQ(arp->StationId, c.StationId);
        EXPECT_EQ(arp->ItrfYear, c.Itrf);
        EXPECT_EQ(arp->Gps, c.Gps);
        EXPECT_EQ(arp->Glonass, c.Glonass);
        EXPECT_EQ(arp->Galileo, c.Galileo);
        EXPECT_FALSE(arp->ReferenceStationIndicator);
        EXPECT_NEAR(arp->X, c.X, EcefTolerance);
        EXPECT_NEAR(arp->Y, c.Y, EcefTolerance);
        EXPECT_NEAR(arp->Z, c.Z, EcefTolerance);
        // The height flag follows the message number alone, because every 1006 frame in these
        // captures is full length.
        EXPECT_EQ(arp->HasAntennaHeight, c.Number == 1006);
        EXPECT_NEAR(arp->AntennaHeight, c.AntennaHeight, 0.00005);
        // An ASSERT inside the lambda returns only from the lambda. A frame with an implausible
        // radius skips its conversion checks, and the later frames are still checked.
        ASSERT_TRUE(PlausibleEcefRadius(arp->X, arp->Y, arp->Z));
        const TGeodeticPosition p = EcefToWgs84(arp->X, arp->Y, arp->Z);
        EXPECT_NEAR(p.Latitude, c.Latitude, DegreeTolerance);
        EXPECT_NEAR(p.Longitude, c.Longitude, DegreeTolerance);
        EXPECT_NEAR(p.Height, c.Height, HeightTolerance);
    });
    // Without this check, a capture holding no station message would pass without checking
    // anything.
    EXPECT_GT(decoded, 0);
}

// Parameters are named capture0 to capture5 by index, because the file names contain '.' and '-',
// which googletest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Rtcm3Captures, CaptureArp, testing::ValuesIn(ArpCases),
                         [](const testing::TestParamInfo<TArpCase>& info) {
                             return "capture" + std::to_string(info.index);
                         });

// A result from FindRtcm3Frame that equals the input size is taken to mean no frame was found, so
// a frame that does not parse yields nullopt and is never decoded.
std::optional<TRtcmStationArp> DecodeFrame(const std::string& frame)
{
    TRtcm3Frame found;
    if (FindRtcm3Frame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), 0, found) == frame.size())
        return std::nullopt;
    return DecodeStationArp(found);
}

TEST(StationArp, ThirtyEightBitFieldsAndTheirSign)
{
    // X all ones (-0.0001 m), Y only the sign bit (-2^37 x 0.0001 m), Z the largest positive value.
    TBitWriter w;
    // The 12 + 6 + 4 zero bits fill the station id, the ITRF year and the four indicator bits. The
    // 2-bit gaps between the coordinates are written as zero.
    w.Put(1005, 12);
    w.Put(0, 12 + 6 + 4);
    w.Put((uint64_t(1) << 38) - 1, 38);
    w.Put(0, 2);
    w.Put(uint64_t(1) << 37, 38);
    w.Put(0, 2);
    w.Put((uint64_t(1) << 37) - 1, 38);
    const auto arp = DecodeFrame(Frame(w.Bytes()));
    ASSERT_TRUE(arp);
    EXPECT_DOUBLE_EQ(arp->X, -0.0001);
    // The sign bit alone is -2^37 = -137438953472 units, and times 0.0001 that is -13743895.3472
    // m. Z, at 2^37 - 1 units, gives +13743895.3471 m.
    EXPECT_DOUBLE_EQ(arp->Y, -13743895.3472);
    EXPECT_DOUBLE_EQ(arp->Z, 13743895.3471);
    // The radius is about 19.4 million m, far beyond the 7,000,000 m bound.
    EXPECT_FALSE(PlausibleEcefRadius(arp->X, arp->Y, arp->Z));
}

TEST(StationArp, IndicatorsAndLengths)
{
    TArpFields f = ExampleStation();
    f.Number = 1006;
    // These are field maxima: 63 is the largest 6-bit ITRF year, and 6.5535 m is 65535 units of
    // 0.0001 m.
    f.Itrf = 63;
    f.Gps = false;
    f.Galileo = f.ReferenceStation = true;
    f.AntennaHeight = 6.5535;
    std::string payload = ArpPayload(f);
    auto arp = DecodeFrame(Frame(payload));
    ASSERT_TRUE(arp);
    EXPECT_EQ(arp->ItrfYear, 63);
    EXPECT_FALSE(arp->Gps);
    EXPECT_TRUE(arp->Galileo);
    EXPECT_TRUE(arp->ReferenceStationIndicator);
    EXPECT_DOUBLE_EQ(arp->AntennaHeight, 6.5535);

    // A 1006 cut after Z is still a station message, without antenna height; one byte less is none.
    arp = DecodeFrame(Frame(payload.substr(0, RtcmStationArpBytes)));
    ASSERT_TRUE(arp);
    EXPECT_FALSE(arp->HasAntennaHeight);
    EXPECT_FALSE(DecodeFrame(Frame(payload.substr(0, RtcmStationArpBytes - 1))));
    // Message 1007 is not decoded as a station message, whatever its length.
    EXPECT_FALSE(DecodeFrame(MessageFrame(1007, 30)));
}

TEST(StationArp, RadiusBoundsAreStrict)
{
    // Both bounds are excluded: a radius of exactly 6,000,000 m or 7,000,000 m is rejected, and
    // 0.0001 m inside either bound is accepted.
    EXPECT_FALSE(PlausibleEcefRadius(6000000, 0, 0));
    EXPECT_FALSE(PlausibleEcefRadius(0, -7000000, 0));
    EXPECT_TRUE(PlausibleEcefRadius(0, 0, 6000000.0001));
    EXPECT_TRUE(PlausibleEcefRadius(6999999.9999, 0, 0));
}

TEST(EcefToWgs84, AxisEquatorAndHemispheres)
{
    // On the polar axis the height is |Z| - b (b = 6356752.314245 m); p / cos(phi) - N would give about -N.
    auto p = EcefToWgs84(0, 0, 6356852.314245);
    EXPECT_NEAR(p.Latitude, 90, 1e-12);
    EXPECT_NEAR(p.Height, 100, 1e-6);
    p = EcefToWgs84(0, 0, -6356752.314245);
    EXPECT_NEAR(p.Latitude, -90, 1e-12);
    EXPECT_NEAR(p.Height, 0, 1e-6);
    // A negative X on the equator lies at longitude 180. The height is 10 because a = 6378137 m.
    p = EcefToWgs84(-6378137 - 10, 0, 0);
    EXPECT_NEAR(p.Latitude, 0, 1e-12);
    EXPECT_NEAR(p.Longitude, 180, 1e-12);
    EXPECT_NEAR(p.Height, 10, 1e-6);
}

// Differs compares a new id and position with the remembered ones. Going by these cases, a shift
// of 0.00002 degrees in latitude or longitude counts as a change, 0.000005 does not, and height is
// ignored.
TEST(BaseStation, ChangeTest)
{
    TRtcmBaseStation base;
    const TGeodeticPosition start{41.0, 29.0, 45.0};
    EXPECT_TRUE(base.Differs(0, start));  // the remembered station starts at 0, 0
    base.Remember(2401, start);
    EXPECT_DOUBLE_EQ(base.LastBaseHeight, 45.0);
    struct TCase {
        int Id;
        // The offsets are added to start and compared with the position remembered for 2401.
        double DLat, DLon, DHeight;
        bool Changed;
    } cases[] = {
        {2401, 0, 0, 0, false},       {2402, 0, 0, 0, true},         {2401, 0.00002, 0, 0, true},
        {2401, 0, -0.00002, 0, true}, {2401, 0.000005, 0, 0, false}, {2401, 0, 0.000005, 0, false},
        {2401, 0, 0, 500, false},
    };
    // The stream text names the failing row, since the loop has no SCOPED_TRACE.
    for (const TCase& c : cases)
        EXPECT_EQ(base.Differs(c.Id, {start.Latitude + c.DLat, start.Longitude + c.DLon, start.Height + c.DHeight}),
                  c.Changed)
            << c.Id << " " << c.DLat << " " << c.DLon << " " << c.DHeight;
}

TEST(BaseStation, LogText)
{
    EXPECT_EQ(BaseStationText(2401, {41.01234567, 28.98765432, 45.68}),
              "Base #2401: 41.01234567, 28.98765432, 45.68m");
    // Degrees are printed with 8 decimals and the height with 2: -70.123456789 shows as
    // -70.12345679, and -33.5 is padded to -33.50000000.
    EXPECT_EQ(BaseStationText(0, {-33.5, -70.123456789, 1003.855}), "Base #0: -33.50000000, -70.12345679, 1003.86m");
}

}  // namespace

}  // namespace rtcm_test
