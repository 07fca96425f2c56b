#pragma once
// Saves a window's image as PNG into $XQM_SHOT_DIR when that is set, so a developer can look at the window
// as the tests leave it. Without the variable nothing is written.
#include <cstdlib>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace survey_test {

inline void SaveWindowShot(TForm* form, const char* name)
{
    const char* folder = std::getenv("XQM_SHOT_DIR");
    if (!folder || !*folder)
        return;
    std::unique_ptr<TBitmap> image(form->GetFormImage());
    image->SaveToFile(String(folder) + "/" + name + ".png");
}

}  // namespace survey_test
