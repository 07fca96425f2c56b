#pragma once
// Velmora's windows for a benchmark that works the main window: data root and INI folder in a scratch folder
// of the process, the windows made as the program makes them, the main window shown. The object's end frees
// the windows and removes the folder.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "daylogs/DataPaths.h"
#include "platform/vcl/Answerer.h"
#include "platform/vcl/Application.h"
#include "survey/VelmoraForms.h"
#include "survey/unavigation.h"

namespace bench {

class TVelmoraMainWindow {
public:
    explicit TVelmoraMainWindow(const std::string& name)
        : Folder(std::filesystem::temp_directory_path() / ("xqm-bench-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(Folder / "ini");
        ::setenv("XQM_ROOT", (Folder / "root").c_str(), 1);
        ::setenv("XQM_INI_DIR", (Folder / "ini").c_str(), 1);
        Answerer::UseScript();
        InitDataPaths();
        CreateVelmoraForms();
        FNav->Show();
    }
    ~TVelmoraMainWindow()
    {
        while (Application->ComponentCount() > 0)
            delete Application->Components(Application->ComponentCount() - 1);
        std::filesystem::remove_all(Folder);
    }
    TVelmoraMainWindow(const TVelmoraMainWindow&) = delete;
    TVelmoraMainWindow& operator=(const TVelmoraMainWindow&) = delete;

    const std::filesystem::path Folder;
};

} // namespace bench
