#pragma once
// The checksum of an NMEA sentence, shared by the serial component and the readers of logged sentences.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The exclusive-or of the characters: the checksum of what stands between a sentence's '$' and '*'.
inline unsigned NmeaChecksumOf(std::string_view body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

// The checksum of the body as a sentence carries it: two upper-case hexadecimal digits.
inline std::string NmeaChecksumText(std::string_view body)
{
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", NmeaChecksumOf(body));
    return hex;
}

// The sentence "$body*hh" as a receiver sends it.
inline std::string NmeaSentenceOf(std::string_view body)
{
    return "$" + std::string(body) + "*" + NmeaChecksumText(body);
}

// True when the text after '*' (at `star`) is not the exclusive-or of the characters between the leading '$'
// and '*' as two hexadecimal digits (either case). A line corrupted on the wire fails.
inline bool NmeaChecksumFails(std::string_view sentence, std::size_t star)
{
    const unsigned sum = NmeaChecksumOf(sentence.substr(1, star - 1));
    const std::string_view given = sentence.substr(star + 1);
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (given.size() != 2 || hex(given[0]) < 0 || hex(given[1]) < 0)
        return true;
    return static_cast<unsigned>(hex(given[0]) * 16 + hex(given[1])) != sum;
}

// True when a sentence starting with '$' carries a checksum after '*' that is not the one of its characters. A
// sentence without a checksum cannot be checked and is read as it is.
inline bool NmeaChecksumWrong(std::string_view sentence)
{
    const std::size_t star = sentence.find('*');
    return star != std::string_view::npos && !sentence.empty() && sentence[0] == '$' &&
           NmeaChecksumFails(sentence, star);
}
