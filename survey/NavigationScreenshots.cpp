// The main window's screenshot timer: a PNG of every monitor into the start-up day's PNG folder.
#include <cerrno>
#include <memory>
#include <vector>

#include "daylogs/DataPaths.h"
#include "platform/os/ScreenCapture.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "survey/unavigation.h"

namespace {

// "Primary" for a lone monitor; else by where the others lie: the horizontal rule first, then the vertical,
// else "Monitor" and the 1-based index.
String MonitorName(const std::vector<TRect>& monitors, size_t index)
{
    if (monitors.size() == 1)
        return "Primary";
    const TRect& self = monitors[index];
    int left = 0, right = 0, above = 0, below = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        if (i == index)
            continue;
        left += monitors[i].Left < self.Left;
        right += monitors[i].Left > self.Left;
        above += monitors[i].Top < self.Top;
        below += monitors[i].Top > self.Top;
    }
    if (left == 0 && right > 0)
        return "Left";
    if (right == 0 && left > 0)
        return "Right";
    if (left > 0 && right > 0)
        return "Middle";
    if (above == 0 && below > 0)
        return "Top";
    if (below == 0 && above > 0)
        return "Bottom";
    return "Monitor" + IntToStr(static_cast<int>(index) + 1);
}

} // namespace

void TFNav::tScreenshotTimer(TObject*)
{
    const String folder = DataPaths.DayFolder + "PNG/";
    String failure;
    // The failure without the time of the tick: a lasting one reads the same at every tick.
    String lasting;
    errno = 0;
    if (!ForceDirectories(folder)) {
        failure = "Screenshots not saved: the folder " + folder + " could not be made: " +
                  SysErrorMessage(errno != 0 ? errno : EIO) + ".";
    } else {
        const TDateTime now = Now();
        const String stamp = "JXQ " + FormatDateTime("yyyy-mm-dd", now) + " " + FormatDateTime("hhnnss", now) + " ";
        const std::vector<TRect> monitors = ScreenMonitorRects();
        for (size_t i = 0; i < monitors.size() && failure.empty(); ++i) {
            const String name = MonitorName(monitors, i);
            TBitmap picture;
            TPngImage png;
            png.CompressionLevel = 9;
            if (!CaptureScreenRect(monitors[i], picture)) {
                failure = "Screenshot of the " + name + " monitor not taken: the screen could not be read.";
            } else {
                png.Assign(&picture);
                const String file = folder + stamp + name + ".png";
                errno = 0;
                if (!png.SaveToFile(file)) {
                    const String reason = errno != 0 ? SysErrorMessage(errno) : String("the picture could not be made");
                    failure = "Screenshot of the " + name + " monitor not saved: " + file + ": " + reason + ".";
                    lasting = "Screenshot of the " + name + " monitor not saved in " + folder + ": " + reason;
                }
            }
        }
    }
    if (lasting.empty())
        lasting = failure;
    // A lasting failure is said once; a tick that works makes the next failure worth saying again.
    if (!lasting.empty() && lasting != ReportedScreenshotFailure)
        PostPortMessage(failure, true);
    ReportedScreenshotFailure = lasting;
}
