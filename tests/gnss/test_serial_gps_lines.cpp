// Cutting the received bytes into lines: line ends, trimming, reads that split or join sentences, NUL bytes,
// and the bound on a partial line that never ends.
#include "tests/gnss/SerialGPSFixture.h"

namespace {

struct TLineCase {
    const char* What;
    std::vector<std::string> Reads;
    std::vector<std::string> Lines;
};

TEST_F(SerialGPSTest, CutsReadsIntoTrimmedLines)
{
    const TLineCase cases[] = {
        {"CR LF", {"$GPZDA,1\r\n"}, {"$GPZDA,1"}},
        {"LF alone", {"$GPZDA,1\n"}, {"$GPZDA,1"}},
        {"blanks and tabs around", {"  \t$GPZDA,1 \t\r\n"}, {"$GPZDA,1"}},
        {"a line of blanks is dropped", {"   \r\n", "\r\n"}, {}},
        {"two sentences in one read, in order", {"$GPZDA,1\r\n$GPZDA,2\r\n"}, {"$GPZDA,1", "$GPZDA,2"}},
        {"a sentence split over two reads is one line",
         {"$GPGGA,123519,4807.0", "38,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"},
         {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"}},
        {"CR alone ends a line", {"$SDDPT,1.2\r$SDDPT,1.3\r"}, {"$SDDPT,1.2", "$SDDPT,1.3"}},
        {"CR and LF of one line end in different reads", {"$GPZDA,1\r", "\n$GPZDA,2\r", "\n"}, {"$GPZDA,1", "$GPZDA,2"}},
        {"CR within a line read with LF", {"A\rB\n"}, {"A", "B"}},
        {"a NUL drops the rest of its read", {std::string("ABC\0DEF\n", 8), "GHI\n"}, {"ABCGHI"}},
        {"bytes above 127 are not trimmed", {"Tiefe 12\xC2\xB0\r\n"}, {"Tiefe 12\xC2\xB0"}},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.What);
        Events.clear();
        auto gps = MakeGps();
        gps->Open();
        ASSERT_TRUE(gps->Active);
        for (const std::string& read : c.Reads)
            Feed(*gps, read);
        EXPECT_EQ(Lines(), c.Lines);
    }
}

// A partial line is cut to its newest 2048 bytes by the read that takes it to 4097 or more, not before.
TEST_F(SerialGPSTest, PartialLineIsBounded)
{
    const struct {
        size_t Length;
        size_t Kept;
    } cases[] = {{4096, 4096}, {4097, 2048}, {5000, 2048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        Events.clear();
        auto gps = MakeGps();
        gps->Open();
        std::string bytes;
        for (size_t i = 0; i < c.Length; ++i)
            bytes += static_cast<char>('a' + i * 7 % 26);
        for (size_t at = 0; at < bytes.size(); at += 3000)
            Feed(*gps, bytes.substr(at, 3000));
        Feed(*gps, "\n");
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0], bytes.substr(bytes.size() - c.Kept));
    }
}

// Each poll empties the queue: what a slow timer finds waiting (many reads' worth) arrives at once.
TEST_F(SerialGPSTest, OnePollTakesEverythingQueued)
{
    auto gps = MakeGps();
    gps->Open();
    std::string bytes;
    std::vector<std::string> sent;
    for (int i = 0; sent.size() < 110; ++i) {
        sent.push_back("$GPZDA," + std::to_string(i) + ",07,09,2018,00,00*63");
        bytes += sent.back() + "\r\n";
    }
    ASSERT_GT(bytes.size(), 3 * 1023u);
    Feed(*gps, bytes);
    EXPECT_EQ(Lines(), sent);
    EXPECT_EQ(Queued(*gps), 0);
}

}  // namespace
