// Painting the DXF preview of the "KMZ DXF Tools" tab with 1,000,000 vertices in its lists (polylines of 100
// vertices, a point among every 100): the grid and the entities drawn on a 1200 x 800 image, as each paint of
// the paint box does, at the fitted view, zoomed in and zoomed out.
//
// Run: build/bench/bench_cad_preview [vertices]    (QT_QPA_PLATFORM=offscreen without a display)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "transformcore/DxfPreview.h"
#include "transform/SVP.h"
#include "transform/UnitOutput.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"
#include "transform/uTMParameters.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Application->Initialize();
    Answerer::UseScript();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("xqm-bench-cad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("XQM_INI_DIR", folder.c_str(), 1);
    CreateZentovaForms();

    auto start = std::chrono::steady_clock::now();
    {
        TCadListWriter writer(GeoForm->CadXList, GeoForm->CadYList, GeoForm->CadKindList, GeoForm->CadIdList,
                              GeoForm->CadMinX, GeoForm->CadMaxX, GeoForm->CadMinY, GeoForm->CadMaxY);
        for (int i = 0; i < count; ++i) {
            const int entity = i / 100;
            const double x = 500000 + (entity % 100) * 50.0 + (i % 100) * 0.5;
            const double y = 4500000 + (entity / 100) * 50.0 + ((i % 100) % 7) * 3.0;
            writer.Append(x, y, i % 100 == 50 ? ckPoint : ckLine, entity);
        }
    }
    std::printf("%d vertices listed in %.3f s\n", count, SecondsSince(start));

    std::unique_ptr<TBitmap> image(new TBitmap);
    image->SetSize(1200, 800);
    for (const double zoom : {1.0, 10.0, 0.1}) {
        GeoForm->CadZoom = zoom;
        start = std::chrono::steady_clock::now();
        {
            TCanvasLock lock(image->Canvas);
            image->Canvas->Brush->Color = clWhite;
            image->Canvas->FillRect(TRect(0, 0, 1200, 800));
            GeoForm->DrawCadGrid(image->Canvas, 1200, 800);
            GeoForm->DrawCadEntities(image->Canvas, 1200, 800);
        }
        std::printf("paint at zoom %-5g %7.3f s\n", zoom, SecondsSince(start));
    }

    delete fProgressBar;
    delete fTMParameters;
    delete fSV;
    delete formAbout;
    delete fc;
    delete FormUnits;
    delete fd;
    delete GeoForm;
    std::filesystem::remove_all(folder);
    return 0;
}
