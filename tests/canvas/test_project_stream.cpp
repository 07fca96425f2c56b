// The "XQM1" + zlib frame of project files: what is written, and which damaged files are refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "canvas/ProjectStream.h"

namespace {
String Packed(const String& text)
{
    String bytes;
    EXPECT_TRUE(PackProjectText(text, bytes));
    return bytes;
}

// Several blocks of output, so that the loops run more than once.
String LongText()
{
    String text;
    for (int i = 0; i < 40000; ++i)
        text += "LINE " + std::to_string(i) + ".000000 " + std::to_string(i * 7 % 1013) + ".500000 0 0 1\n";
    return text;
}
} // namespace

TEST(ProjectStream, PackedTextStartsWithMagicAndZlibHeaderAndUnpacksWhole)
{
    for (const String& text : {String(), String("# a\nWORLD 0.000000 1.000000 0.000000 1.000000\n"), LongText()}) {
        const String bytes = Packed(text);
        ASSERT_GE(bytes.size(), 6u);
        EXPECT_EQ(bytes.substr(0, 6), String("XQM1\x78\x9C"));
        String back = "unchanged";
        ASSERT_TRUE(UnpackProjectText(bytes, back));
        EXPECT_EQ(back, text);
    }
}

TEST(ProjectStream, BytesWithoutMagicAreTheTextItself)
{
    for (const String& bytes : {String(), String("XQM"), String("XQ"), String("xqm1 LAYER A\n"),
                                String("LAYER Default\nLINE 0 0 1 1 0 0 1\n")}) {
        String text = "unchanged";
        ASSERT_TRUE(UnpackProjectText(bytes, text)) << bytes;
        EXPECT_EQ(text, bytes);
    }
}

TEST(ProjectStream, DamagedStreamsAreRefusedAndLeaveTheTextAlone)
{
    const String good = Packed(LongText());
    const size_t body = good.size();
    String flippedChecksum = good;
    flippedChecksum[body - 1] = static_cast<char>(flippedChecksum[body - 1] ^ 0x01);
    String flippedHeader = good;
    flippedHeader[5] = static_cast<char>(flippedHeader[5] ^ 0x40);
    String flippedData = good;
    flippedData[body / 2] = static_cast<char>(flippedData[body / 2] ^ 0xFF);
    const struct {
        const char* What;
        String Bytes;
    } cases[] = {
        {"magic only", "XQM1"},
        {"magic and half a header", "XQM1\x78"},
        {"cut in the middle", good.substr(0, body / 2)},
        {"checksum missing", good.substr(0, body - 4)},
        {"checksum cut short", good.substr(0, body - 1)},
        {"wrong checksum", flippedChecksum},
        {"bad header check", flippedHeader},
        {"corrupt data", flippedData},
        {"bytes after the end", good + "LINE 0 0 1 1 0 0 1\n"},
        {"plain text after the magic", "XQM1LAYER Default\n"},
    };
    for (const auto& c : cases) {
        String text = "unchanged";
        EXPECT_FALSE(UnpackProjectText(c.Bytes, text)) << c.What;
        EXPECT_EQ(text, "unchanged") << c.What;
    }
}

TEST(ProjectStream, InflatingBeyondTheLimitIsRefused)
{
    // A megabyte of zeros packs into about a kilobyte: the shape of a decompression bomb.
    const String bomb = Packed(String(1 << 20, '0'));
    String text, reason;
    EXPECT_FALSE(UnpackProjectText(bomb, text, (1 << 20) - 1, &reason));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(reason, "Its drawing is larger than 1048575 bytes of text.");
    ASSERT_TRUE(UnpackProjectText(bomb, text, 1 << 20));
    EXPECT_EQ(text.size(), size_t{1} << 20);
    reason.clear();
    EXPECT_FALSE(UnpackProjectText(String(100, 'x'), text, 99, &reason)) << "plain text is bounded the same way";
    EXPECT_EQ(reason, "Its drawing is larger than 99 bytes of text.");
}

// A text of more pieces than there are threads: the pieces, deflated apart and written in order, are one zlib
// stream that zlib itself inflates whole, and the save tells the part written after each piece, up to 1.
TEST(ProjectStream, PiecesDeflatedApartMakeOneStream)
{
    String text;
    for (int i = 0; text.size() < (size_t{17} << 19); ++i)
        text += "POINT " + std::to_string(500000 + i * 37 % 100003) + ".250000 " + std::to_string(i * 7) +
                ".000000 2 0 1 0.000000\n";
    String bytes;
    std::vector<double> told;
    ASSERT_TRUE(PackProjectText(text, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    }, [&told](double part) { told.push_back(part); }));
    ASSERT_EQ(bytes.substr(0, 6), String("XQM1\x78\x9C"));
    String inflated(text.size(), '\0');
    uLongf size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                         reinterpret_cast<const Bytef*>(bytes.data() + 4), static_cast<uLong>(bytes.size() - 4)),
              Z_OK);
    EXPECT_EQ(size, text.size());
    EXPECT_TRUE(inflated == text);
    ASSERT_EQ(told.size(), 9u) << "one part per piece of 1 MiB";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1.0);

    // A write that fails ends the save.
    int writes = 0;
    EXPECT_FALSE(PackProjectText(text, [&writes](std::string_view) { return ++writes < 3; }));
    EXPECT_EQ(writes, 3);
}

// A piece that cannot be made ends the packing with the maker's exception, whether pieces after it were made
// already or are still waited for, and nothing of it or after it is written.
TEST(ProjectStream, PieceThatCannotBeMadeEndsThePacking)
{
    constexpr size_t Count = 60;
    for (const size_t failing : {size_t{0}, size_t{1}, size_t{17}, Count - 1}) {
        size_t written = 0;
        const auto make = [failing](size_t index, String& room) -> std::string_view {
            if (index == failing)
                throw std::bad_alloc();
            room.assign(50000, static_cast<char>('a' + index % 26));
            return room;
        };
        EXPECT_THROW(PackProjectText(Count, make, [&written](std::string_view) {
            ++written;
            return true;
        }), std::bad_alloc) << "piece " << failing;
        EXPECT_EQ(written, failing + 1) << "the frame's header and the pieces before piece " << failing;
    }
}
