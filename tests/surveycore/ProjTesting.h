#pragma once
// PROJ's command-line tools as oracles for the grid the survey program computes.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CNumbers.h"
#include "tests/support/RunCommand.h"

namespace survey_test {

struct TGridPoint {
    double E = 0;
    double N = 0;
};

// Geographic points (longitude, latitude, degrees) of the source converted by cs2cs to the target (PROJ
// definitions).
inline std::vector<TGridPoint> Cs2cs(const std::string& source, const std::string& target,
                                     const std::vector<std::pair<double, double>>& points)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("xqm-cs2cs-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(input);
        out.precision(12);
        for (const auto& [lon, lat] : points)
            out << lon << ' ' << lat << '\n';
    }
    const auto [output, status] =
        RunCommand("cs2cs -f %.6f " + source + " +to " + target + " < " + input.string());
    std::filesystem::remove(input);
    EXPECT_EQ(status, 0);
    std::vector<TGridPoint> grid;
    std::istringstream lines(output);
    TGridPoint p;
    std::string height;
    while (lines >> p.E >> p.N >> height)
        grid.push_back(p);
    EXPECT_EQ(grid.size(), points.size()) << output;
    return grid;
}

// Geographic points (longitude, latitude on WGS-84, degrees) projected by cs2cs with the PROJ definition.
inline std::vector<TGridPoint> Cs2cs(const std::string& projection,
                                     const std::vector<std::pair<double, double>>& points)
{
    return Cs2cs("+proj=longlat +ellps=WGS84", projection, points);
}

// The meridian convergence that `proj -V` reports at the point, in degrees (PROJ's sign).
inline double ProjConvergence(const std::string& projection, double lon, double lat)
{
    std::ostringstream command;
    command.precision(12);
    command << "echo " << lon << ' ' << lat << " | proj -V " << projection;
    const std::string output = RunCommand(command.str()).first;
    const size_t at = output.find("Convergence");
    const size_t open = output.find('[', at);
    return at == std::string::npos || open == std::string::npos ? NAN : CNumber(output.substr(open + 1));
}

}  // namespace survey_test
