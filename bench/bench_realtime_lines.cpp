// The realtime loop of Velmora without a display: GNSS and sounder line pairs through the main window's
// handlers, with a map tick between each GNSS line and its sounder line, as in a survey where the sounder
// answers after each position. The vessel sails a straight line at about 2 m per pair in UTM zone 35 with the
// designed track distance of 20 m, so the track grows by one segment every tenth tick. The tick includes the
// map's repaint that clearing the vessel layer asks for at once (the canvas has no window on screen here, so
// that repaint draws into the back image). Prints the mean time per GNSS line, per map tick and per sounder
// line (its two CSV rows), and the slowest tick.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_realtime_lines [pairs]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "daylogs/DataPaths.h"
#include "gnss/sentences/GgaSentence.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/SysUtils.h"
#include "survey/Bathymetry.h"
#include "survey/UGPS.h"
#include "survey/VelmoraForms.h"
#include "survey/unavigation.h"
#include "survey/unavset.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

std::string Gga(double latitude, double longitude)
{
    char body[160];
    const int latDegrees = static_cast<int>(latitude);
    const int lonDegrees = static_cast<int>(longitude);
    std::snprintf(body, sizeof body, "GPGGA,120000.00,%02d%011.8f,N,%03d%011.8f,E,4,12,0.8,12.3,M,35.1,M,,",
                  latDegrees, (latitude - latDegrees) * 60, lonDegrees, (longitude - lonDegrees) * 60);
    return NmeaSentenceOf(body);
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("xqm-bench-realtime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "ini");
    ::setenv("XQM_ROOT", (scratch / "root").c_str(), 1);
    ::setenv("XQM_INI_DIR", (scratch / "ini").c_str(), 1);

    InitDataPaths();
    Application->Initialize();
    CreateVelmoraForms();
    FNav->Show();
    Offsets->OffsetA->Text = "0.5";
    Offsets->SV->Text = "1500";
    Offsets->OffsetC->Text = "2.0";
    Offsets->TideHt->Text = "0";
    Offsets->Hide();
    const std::pair<TLabeledEdit*, const char*> datum[] = {
        {FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"}, {FGPS->edPPM, "0"}, {FGPS->edRX, "0"},
        {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},  {FGPS->edSX, "0"},  {FGPS->edSY, "0"},
        {FGPS->edSZ, "0"},        {FGPS->edCM, "27"}, {FGPS->edRL, "0"}, {FGPS->edSF, "0.9996"},
        {FGPS->edFE, "500000"},   {FGPS->edFN, "0"}};
    for (const auto& [edit, text] : datum)
        edit->Text = text;
    FGPS->SensorEnabled->Checked = true;
    FGPS->cSBESMessage->Text = "NMEA DPT";
    FGPS->cSBESMessageChange(FGPS);
    Navset->TrackDistance->Text = "20";
    Navset->cLineOrDot->Checked = true;
    if (!FNav->RebuildMapCache()) {
        std::fprintf(stderr, "the datum could not be read\n");
        return 1;
    }
    FNav->RealtimeRunning = 1;
    GnssStartTick = 1;

    std::vector<std::string> gnss(static_cast<size_t>(pairs));
    std::vector<double> latitudes(gnss.size());
    std::vector<std::string> depths(gnss.size());
    for (size_t i = 0; i < gnss.size(); ++i) {
        latitudes[i] = 41.0 + static_cast<double>(i) * 2 / 111000.0;
        gnss[i] = Gga(latitudes[i], 29.0);
        depths[i] = NmeaSentenceOf("INDPT," + std::to_string(5 + (i % 200) * 0.1).substr(0, 5) + ",0.0");
    }

    double gnssTime = 0, tickTime = 0, sounderTime = 0, slowestTick = 0;
    for (size_t i = 0; i < gnss.size(); ++i) {
        auto start = Clock::now();
        FNav->ZGPS1NewCommand(FNav->ZGPS1, gnss[i]);
        // The component's own parse raises the position event for each new position, then hands on the sentence.
        FNav->ZGPS1Position3DChange(FNav->ZGPS1, latitudes[i], 29.0, 12.3);
        FNav->ZGPS1Gga(FNav->ZGPS1, ReadGgaSentence(gnss[i]));
        gnssTime += Since(start);

        start = Clock::now();
        FNav->tMapTimer(FNav->tMap);
        const double tick = Since(start);
        tickTime += tick;
        slowestTick = std::max(slowestTick, tick);

        start = Clock::now();
        FNav->ZSENSORNewCommand(FNav->ZSENSOR, depths[i]);
        sounderTime += Since(start);
    }
    std::printf("%d GNSS and sounder line pairs, a map tick between each\n", pairs);
    std::printf("GNSS line (handler and position):  %8.2f us\n", gnssTime / pairs);
    std::printf("map tick:                          %8.2f us (slowest %.0f us)\n", tickTime / pairs, slowestTick);
    std::printf("sounder line (both CSV rows):      %8.2f us\n", sounderTime / pairs);
    std::printf("shapes on the map at the end:      %zu\n", FNav->fcad->Shapes.size());
    std::ifstream rows(std::string(DataPaths.CoordinatesPath));
    std::printf("rows in Coordinates.csv:           %zd\n",
                std::count(std::istreambuf_iterator<char>(rows), std::istreambuf_iterator<char>(), '\n') - 1);

    while (Application->ComponentCount() > 0)
        delete Application->Components(Application->ComponentCount() - 1);
    std::filesystem::remove_all(scratch);
    return 0;
}
