#pragma once
// Helpers of the geodetic engine's tests: reference tables under tests/data/geodesy/, numbers of engine texts,
// engine settings installed for one test, and the message of an expected exception.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/EngineSettings.h"
#include "geodesy/NumberText.h"
#include "platform/vcl/CLocaleScope.h"
#include "platform/vcl/SysUtils.h"

namespace geodesy_test {

// The rows of numbers of a table made by tests/data/<folder>/make_fixtures.sh ('#' lines are comments).
inline std::vector<std::vector<long double>> ReadTable(const std::string& name,
                                                       const std::string& folder = "geodesy")
{
    std::ifstream in(std::string(XQM_TEST_DATA) + "/" + folder + "/" + name);
    EXPECT_TRUE(in.good()) << "missing reference table " << name;
    std::vector<std::vector<long double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<long double> row;
        std::string field;
        // The tables are written with '.', whatever locale the test runs under.
        const TCLocaleScope pointDecimals;
        while (fields >> field)
            row.push_back(std::stold(field));
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

// Every number of an engine result text, in order.
inline std::vector<long double> Numbers(const String& text)
{
    std::vector<long double> values(32);
    values.resize(ReadNumbers(text, values, NumberWidth::Extended));
    return values;
}

// Installs engine settings for the life of a test and brings back `Zentova`'s defaults afterwards.
class ScopedEngineSettings {
public:
    explicit ScopedEngineSettings(EngineSettings settings) { InstallEngineSettings(std::move(settings)); }
    ~ScopedEngineSettings() { InstallEngineSettings(ZentovaEngineSettings()); }
    ScopedEngineSettings(const ScopedEngineSettings&) = delete;
    ScopedEngineSettings& operator=(const ScopedEngineSettings&) = delete;
};

// `Zentova`'s form with other decimals.
inline EngineSettings Precision(int uDist, int uDeg, int uMin = 6, int uSec = 4)
{
    EngineSettings s = ZentovaEngineSettings();
    s.UDist = [uDist] { return uDist; };
    s.UDeg = [uDeg] { return uDeg; };
    s.UMin = [uMin] { return uMin; };
    s.USec = [uSec] { return uSec; };
    return s;
}

// The message of the E that `action` raises; a test failure when it raises nothing. Other exceptions pass.
template <class E = Exception, class Action>
String RaisedMessage(Action action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message;
    }
    ADD_FAILURE() << "no exception";
    return String();
}

// WGS-84 as the engine's callers pass it: semi-major axis (m) and flattening.
inline constexpr long double Wgs84A = 6378137;
inline constexpr long double Wgs84F = 0.0033528106647474L;
// WGS-84 with zero parameters: the first or second half of a DatumPairText.
inline const String Wgs84Datum = "6378137 0.0033528106647474 0 0 0 0 0 0 0";

} // namespace geodesy_test
