#include "platform/vcl/ScriptedClose.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/Menus.h"

namespace {

// The form's main menu: its menu bar, else one it shows otherwise (as the buttons of a tool bar).
TMainMenu* MainMenuOf(TCustomForm* form)
{
    if (form->Menu)
        return form->Menu;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMainMenu*>(form->Components(i)))
            return menu;
    return nullptr;
}

// The item at a path of captions below the form's main menu ("File|Exit"), or nullptr.
TMenuItem* MenuItemAt(TCustomForm* form, const String& path)
{
    TMainMenu* menu = MainMenuOf(form);
    TMenuItem* item = menu ? menu->Items : nullptr;
    size_t start = 0;
    while (item && start <= path.size()) {
        const size_t bar = path.find('|', start);
        const size_t end = bar == String::npos ? path.size() : bar;
        item = item->Find(path.substr(start, end - start));
        start = end + 1;
    }
    return item;
}

void CloseAsUser(TCustomForm* form, const String& how)
{
    // The test that set the variable sees that the close came from here, with the message loop running.
    std::fprintf(stderr, "XQM_CLOSE_AFTER_START: closing by %s\n", how.c_str());
    if (how == "window") {
        // What the window system sends for the close button.
        WidgetOf(form)->window()->close();
        return;
    }
    if (how.rfind("menu:", 0) == 0) {
        if (TMenuItem* item = MenuItemAt(form, how.substr(5))) {
            RunGuarded(item, [item] { item->Click(); });
            return;
        }
    }
    // The script asks for something this program does not have: say so and end with a failure.
    std::fprintf(stderr, "XQM_CLOSE_AFTER_START: no way to close by \"%s\"\n", how.c_str());
    std::_Exit(3);
}

} // namespace

void ScheduleScriptedClose(TCustomForm* mainForm)
{
    const char* how = std::getenv("XQM_CLOSE_AFTER_START");
    if (!how || !*how || !mainForm)
        return;
    // Late enough for the window to be shown and the first timers to have run.
    QTimer::singleShot(500, WidgetContext(mainForm), [mainForm, how = String(how)] { CloseAsUser(mainForm, how); });
}
