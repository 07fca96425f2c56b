// Numbers read from the start of a text: where a number ends, and its value as the full decimal reading gives
// it, bit for bit, on the short path of plain decimals and beyond it.
#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/vcl/LeadingNumber.h"

namespace {

TEST(LeadingNumber, EndsWhereTheNumberEnds)
{
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {{"36E", 2}, {"12m", 2}, {"1e", 1}, {"1e+", 1}, {"1e+5x", 4}, {"-.5", 3}, {"5.", 2}, {"+7 8", 2},
                 {"-", 0},   {".", 0},   {"-.e5", 0}, {"0x1A", 1}, {"nan", 0}, {"1,5", 1}, {"10.5.5", 4}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumberLength(c.text), c.length) << c.text;
}

// A whole field read to the value that std::from_chars gives it, in both widths; a field that is no number
// leaves the value as it was.
template <class T>
void ExpectFullReading(const std::string& text)
{
    T expected = 0;
    const std::size_t skip = !text.empty() && text[0] == '+' ? 1 : 0;
    const auto read = std::from_chars(text.data() + skip, text.data() + text.size(), expected);
    const bool number = read.ec == std::errc() && read.ptr == text.data() + text.size();
    T value = 7;
    ASSERT_EQ(ReadWholeNumber(text, value), number) << text;
    if (number)
        EXPECT_EQ(std::memcmp(&value, &expected, 10 < sizeof(T) ? 10 : sizeof(T)), 0) << text << " in "
                                                                                         << sizeof(T) << " bytes";
    else
        EXPECT_EQ(value, 7) << text;
}

TEST(LeadingNumber, ReadsAsTheFullDecimalReadingDoes)
{
    // Digits on both sides of the 19 a 64-bit whole number holds and the 2^53 a double holds, with the point
    // anywhere, signs, zeros in front, exponents.
    std::vector<std::string> texts = {"0",     "-0",  "+0.0", "0.1",  "-0.3", "9007199254740992", "9007199254740993",
                                      "9007199254740993.5", "18446744073709551615", "99999999999999999999",
                                      "1234567890123456789", "0.0000000000000000001", "00000000000000000000001",
                                      "1e5", "2.5E-3", "1e400", "-1e-400", "123456789012345678.9"};
    std::mt19937_64 random(53);
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
        const int digits = 1 + static_cast<int>(random() % 24);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 16 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        ExpectFullReading<double>(text);
        ExpectFullReading<long double>(text);
    }
}

} // namespace
