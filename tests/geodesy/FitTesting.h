#pragma once
// Helpers of the fit tests: number texts with all the digits of a long double, and reference files whose
// lines start with a keyword ("control", "adjusted", "point", "parameters"; "#" starts a comment).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/Types.h"

// All the digits of a long double, so that synthetic points carry no rounding of their own into a fit.
inline String FullText(long double value)
{
    char text[64];
    const TCLocaleScope pointDecimals;
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// The fields after the keyword of every line of `file` (under the test data folder) that starts with it.
inline std::vector<std::vector<String>> ReferenceLines(const String& file, const String& keyword)
{
    std::ifstream in(String(XQM_TEST_DATA) + "/" + file);
    EXPECT_TRUE(in.good()) << "missing test data " << file;
    std::vector<std::vector<String>> lines;
    String line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        String first;
        if (!(fields >> first) || first != keyword)
            continue;
        std::vector<String> values;
        for (String field; fields >> field;)
            values.push_back(field);
        lines.push_back(values);
    }
    return lines;
}
