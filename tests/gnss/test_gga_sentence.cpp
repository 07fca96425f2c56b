// The one reader of GGA sentences: every field of a full sentence, the fields receivers leave empty, and the
// coordinates and numbers it refuses, so the serial component, the survey and the merge agree on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gnss/sentences/GgaSentence.h"

TEST(GgaSentence, AFullSentenceGivesEveryField)
{
    const TGgaSentence gga =
        ReadGgaSentence("$GPGGA,123519.50,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.5,0031*4F");
    EXPECT_EQ(gga.FieldCount, 15u);
    EXPECT_EQ(gga.Time, 123519.50L);
    ASSERT_TRUE(gga.Latitude && gga.Longitude);
    EXPECT_NEAR(static_cast<double>(*gga.Latitude), 48 + 7.038 / 60, 1e-12);
    EXPECT_NEAR(static_cast<double>(*gga.Longitude), 11 + 31.0 / 60, 1e-12);
    EXPECT_EQ(gga.Quality.Value, 4);
    EXPECT_EQ(gga.Satellites.Value, 8);
    EXPECT_NEAR(static_cast<double>(gga.Hdop.Value.value_or(0)), 0.9, 1e-12);
    EXPECT_NEAR(static_cast<double>(gga.Altitude.Value.value_or(0)), 545.4, 1e-12);
    EXPECT_NEAR(static_cast<double>(gga.GeoidSeparation.Value.value_or(0)), 46.9, 1e-12);
    EXPECT_NEAR(static_cast<double>(gga.Age.Value.value_or(0)), 1.5, 1e-12);
    EXPECT_EQ(gga.Station, "0031");
}

// A receiver without a height or a differential station leaves those fields empty; the position and the fix
// still read, and an empty field is told from one that does not read.
TEST(GgaSentence, EmptyFieldsAreNotGivenAndTheFixStillReads)
{
    const TGgaSentence gga = ReadGgaSentence("$GNGGA,1,3345.500,S,07030.000,W,1,,,,M,,M,,");
    ASSERT_TRUE(gga.Latitude && gga.Longitude);
    EXPECT_NEAR(static_cast<double>(*gga.Latitude), -(33 + 45.5 / 60), 1e-12);
    EXPECT_NEAR(static_cast<double>(*gga.Longitude), -70.5, 1e-12);
    EXPECT_EQ(gga.Quality.Value, 1);
    EXPECT_FALSE(gga.Satellites.Given);
    EXPECT_FALSE(gga.Altitude.Given);
    EXPECT_FALSE(gga.GeoidSeparation.Given);
    EXPECT_TRUE(gga.Station.empty());

    const TGgaSentence garbled = ReadGgaSentence("$GPGGA,1,4807.038,N,01131.000,E,x,8,0.9,5.4.1,M");
    EXPECT_TRUE(garbled.Quality.Given);
    EXPECT_FALSE(garbled.Quality.Value);
    EXPECT_FALSE(garbled.Altitude.Value) << "a field with anything after its number is no number";

    const TGgaSentence noFix = ReadGgaSentence("$GPGGA,1,,,,,0,00,,,M,,M,,");
    EXPECT_EQ(noFix.Quality.Value, 0);
    EXPECT_FALSE(noFix.Latitude);
    EXPECT_FALSE(noFix.Longitude);

    const TGgaSentence shortOne = ReadGgaSentence("$GPGGA,1");
    EXPECT_EQ(shortOne.FieldCount, 2u);
    EXPECT_FALSE(shortOne.Latitude);
    EXPECT_FALSE(shortOne.Quality.Given);
}

// A coordinate that is not ddmm.mmmm with its axis's hemisphere letter gives no position at all, never a wrong
// one.
TEST(GgaSentence, CoordinatesAndNumbersItRefuses)
{
    const struct {
        const char* What;
        const char* Sentence;
    } cases[] = {
        {"lower-case hemisphere", "$GPGGA,1,4807.038,s,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"letter of the other axis", "$GPGGA,1,4807.038,E,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"no hemisphere", "$GPGGA,1,4807.038,,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"negative value", "$GPGGA,1,-4807.038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"letter in the digits", "$GPGGA,1,48O7.038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"decimal comma splits the field", "$GPGGA,1,4807,038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"blank before the number", "$GPGGA,1, 4807.038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"no '.'", "$GPGGA,1,4807,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"one digit before the '.'", "$GPGGA,1,4.807038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"an exponent", "$GPGGA,1,4807.038e0,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"a number past any double", "$GPGGA,1,1e400,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"a sign", "$GPGGA,1,+4807.038,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"60 minutes", "$GPGGA,1,4760.000,N,01131.000,E,1,08,0.9,1,M,,M,,"},
        {"latitude 91", "$GPGGA,1,9100.000,S,01131.000,E,1,08,0.9,1,M,,M,,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TGgaSentence gga = ReadGgaSentence(c.Sentence);
        EXPECT_FALSE(gga.Latitude);
        EXPECT_TRUE(GgaWithoutFix(gga));
    }
    EXPECT_FALSE(ReadGgaSentence("$GPGGA,1,4807.038,N,18100.000,W,1,08,0.9,1,M,,M,,").Longitude) << "longitude 181";
    EXPECT_FALSE(ReadGgaSentence("$GPGGA,1,4807.038,N,01131.000,e,1,08,0.9,1,M,,M,,").Longitude);
    EXPECT_FALSE(ReadGgaSentence("$GPGGA,1,4807.038,N,01131.000,N,1,08,0.9,1,M,,M,,").Longitude);
}

// Every number field refuses what is no finite number written plainly, each on its own: the field is given and
// gives no value, never a huge or a hexadecimal one.
TEST(GgaSentence, NumberFieldsItRefuses)
{
    const struct {
        const char* Name;
        size_t Index;
        bool (*Refused)(const TGgaSentence&);
    } fields[] = {
        {"time", 1, [](const TGgaSentence& g) { return !g.Time; }},
        {"quality", 6, [](const TGgaSentence& g) { return g.Quality.Given && !g.Quality.Value; }},
        {"satellites", 7, [](const TGgaSentence& g) { return g.Satellites.Given && !g.Satellites.Value; }},
        {"HDOP", 8, [](const TGgaSentence& g) { return g.Hdop.Given && !g.Hdop.Value; }},
        {"altitude", 9, [](const TGgaSentence& g) { return g.Altitude.Given && !g.Altitude.Value; }},
        {"geoid separation", 11,
         [](const TGgaSentence& g) { return g.GeoidSeparation.Given && !g.GeoidSeparation.Value; }},
        {"age", 13, [](const TGgaSentence& g) { return g.Age.Given && !g.Age.Value; }},
    };
    const std::vector<std::string> sound = {"$GPGGA", "123519.50", "4807.038", "N", "01131.000", "E", "4", "08",
                                            "0.9", "545.4", "M", "46.9", "M", "1.5", "0031"};
    for (const auto& field : fields) {
        for (const char* text : {"1e400", "-1e400", "1e3080", "nan", "inf", "-inf", "0x10", "0x1p3", "12.5m", "5 ",
                                 " 5", "1.2.3", "abc"}) {
            SCOPED_TRACE(std::string(field.Name) + " \"" + text + "\"");
            std::vector<std::string> edited = sound;
            edited[field.Index] = text;
            std::string sentence;
            for (const std::string& part : edited)
                sentence += (sentence.empty() ? "" : ",") + part;
            const TGgaSentence gga = ReadGgaSentence(sentence);
            EXPECT_TRUE(field.Refused(gga));
            EXPECT_TRUE(gga.Latitude && gga.Longitude) << "the other fields still read";
        }
    }
}

// The bounds themselves read, and a coordinate without its leading zeros still has its degrees before its
// minutes.
TEST(GgaSentence, PolesAntimeridianAndUnpaddedDegrees)
{
    const TGgaSentence bounds = ReadGgaSentence("$GPGGA,1,9000.000,S,18000.000,W,1,08,0.9,1,M,,M,,");
    EXPECT_EQ(bounds.Latitude, -90.0L);
    EXPECT_EQ(bounds.Longitude, -180.0L);
    const TGgaSentence unpadded = ReadGgaSentence("$GPGGA,1,07.5,N,507.500,E,1,08,0.9,1,M,,M,,");
    ASSERT_TRUE(unpadded.Latitude && unpadded.Longitude);
    EXPECT_NEAR(static_cast<double>(*unpadded.Latitude), 7.5 / 60, 1e-15);
    EXPECT_NEAR(static_cast<double>(*unpadded.Longitude), 5.125, 1e-15);
}

// Whether a sentence gives a fix to take a position from: the quality decides when it is written, and the
// sentence must reach it.
TEST(GgaSentence, WithoutFix)
{
    const struct {
        const char* Sentence;
        bool WithoutFix;
    } cases[] = {
        {"$GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,1,4807.038,N,01131.000,E,4", false},
        {"$GPGGA,1,4807.038,N,01131.000,E,,,0.9,545.4,M,,M,,", false},
        {"$GPGGA,1,4807.038,N,01131.000,E", true},
        {"$GPGGA,1,4807.038,N,01131.000,E,0,05,,,M,,M,,", true},
        {"$GPGGA,1,4807.038,N,01131.000,E,-1,05,,,M,,M,,", true},
        {"$GPGGA,1,4807.038,N,01131.000,E,x,05,,,M,,M,,", true},
        {"$GPGGA,1,4807.038,N,,E,1,05,,,M,,M,,", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GgaWithoutFix(ReadGgaSentence(c.Sentence)), c.WithoutFix) << c.Sentence;
}
