// Speed of the TM tab's grid conversion: 100,000 rows of the geographic grid on a local datum (International
// 1924, seven parameters) converted into the projected grid on WGS-84 by the grid button, as the user clicks it
// (rows read, converted, written back to the grid), against PROJ's cs2cs on the same points in the same run.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_grid_conversion [rows]   (default 100000). Prints both times,
// their ratio and the largest difference between the two results (a check that both did the same conversion).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "geodesy/NumberText.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "transform/ZentovaStart.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uTMParameters.h"

namespace {

// The local datum to WGS-84 in the coordinate frame convention; cs2cs's towgs84 takes position-vector rotations,
// so the signs of rx, ry, rz flip there.
const char* const Cs2csArguments =
    "+proj=longlat +ellps=intl +towgs84=-106.8686,52.2978,-103.7239,0.3366,-0.457,1.8422,-1.2747 +to "
    "+proj=tmerc +lat_0=0 +lon_0=51 +k=0.9996 +x_0=500000 +y_0=0 +datum=WGS84";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetDatums()
{
    const std::array<const char*, 10> wgs{"WGS84", "0", "0", "0", "0", "0", "0", "0", "6378137", "298.257223563"};
    const std::array<const char*, 10> local{"LOCAL",     "-1.2747", "-0.3366",   "0.457",   "-1.8422",
                                            "-106.8686", "52.2978", "-103.7239", "6378388", "297"};
    for (const auto& [choice, texts] : {std::pair{DatumChoice::A, wgs}, std::pair{DatumChoice::B, local}}) {
        const auto edits = fd->DatumFileEdits(choice);
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits[i]->Text = texts[i];
    }
    fTMParameters->CM->Text = "51";
    fTMParameters->RL->Text = "0";
    fTMParameters->SF->Text = "0.9996";
    fTMParameters->FE->Text = "500000";
    fTMParameters->FN->Text = "0";
    GeoForm->Datum5->Click(); // LOCAL: A, then B
    GeoForm->Datum5->Click();
    GeoForm->Datum6->Click(); // WGS84
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("bench_grid_conversion_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    ::setenv("XQM_INI_DIR", scratch.c_str(), 1);
    Application->Initialize();
    Answerer::UseScript();
    CreateZentovaForms();
    GeoForm->Show();
    Application->ProcessMessages();
    SetDatums();

    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> latitude(-60, 60), longitude(48.5, 53.5);
    std::vector<double> lat(rows), lon(rows);
    TStringGrid* source = GeoForm->utmDMS;
    source->RowCount = rows + 1;
    for (int i = 0; i < rows; ++i) {
        lat[i] = latitude(random);
        lon[i] = longitude(random);
        source->Cells[0][i + 1] = std::to_string(i + 1);
        source->Cells[1][i + 1] = GeneralText(lat[i]);
        source->Cells[2][i + 1] = GeneralText(lon[i]);
        source->Cells[3][i + 1] = "0";
    }

    auto start = std::chrono::steady_clock::now();
    GeoForm->SpeedButton11->Click();
    const double gridSeconds = Seconds(start);
    std::printf("grid    SpeedButton11: %d rows in %.3f s (%.2f us/row)\n", rows, gridSeconds,
                1e6 * gridSeconds / rows);
    std::printf("status  %s\n", GeoForm->Status->Panels->Items[0]->Text.c_str());

    const std::filesystem::path in = scratch / "points.in", out = scratch / "points.out";
    {
        std::ofstream file(in);
        char line[96];
        for (int i = 0; i < rows; ++i) {
            std::snprintf(line, sizeof line, "%.15g %.15g 0\n", lon[i], lat[i]);
            file << line;
        }
    }
    const std::string command =
        "cs2cs -f %.6f " + std::string(Cs2csArguments) + " < " + in.string() + " > " + out.string() + " 2>&1";
    start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double projSeconds = Seconds(start);
    if (status != 0) {
        std::printf("cs2cs   not run (exit status %d): is proj-bin installed?\n", status);
    } else {
        std::printf("PROJ    cs2cs:         %d points in %.3f s (%.2f us/point, process, text in and out included)\n",
                    rows, projSeconds, 1e6 * projSeconds / rows);
        std::printf("ratio   grid / cs2cs = %.2f\n", gridSeconds / projSeconds);
        std::ifstream results(out);
        double largest = 0;
        int compared = 0;
        for (int i = 0; i < rows; ++i) {
            double e = 0, n = 0, h = 0;
            if (!(results >> e >> n >> h))
                break;
            std::array<long double, 2> ours{};
            if (ReadNumberFields(GeoForm->utmEN->Cells[1][i + 1] + " " + GeoForm->utmEN->Cells[2][i + 1], ours) != 2)
                continue;
            largest = std::max({largest, std::fabs(double(ours[0]) - e), std::fabs(double(ours[1]) - n)});
            ++compared;
        }
        std::printf("check   %d points compared, largest difference %.4f m\n", compared, largest);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
