#pragma once
// The fields of an NMEA sentence, shared by the serial component and the readers of logged sentences.
#include <string_view>
#include <vector>

// The comma-separated fields of a sentence up to its '*' (the checksum is not a field); field 0 is the head
// ("$GPGGA"). n commas give n + 1 fields, empty ones included; the views point into `sentence`.
inline std::vector<std::string_view> NmeaFields(std::string_view sentence)
{
    sentence = sentence.substr(0, sentence.find('*'));
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = sentence.find(',', start);
        fields.push_back(sentence.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}
