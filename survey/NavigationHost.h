#pragma once
// What Velmora's tool windows ask of the main window. The main window implements it; a tool window reaches it
// through NavigationHost() and so needs neither the main window's header nor its members.
#include "platform/vcl/Types.h"

class TQuarexCanvas;
class TWinControl;

class TNavigationHost {
public:
    // The keypad, or the keyboard, typing into `target`, the other board hidden; both hidden again when the window
    // they type into hides.
    virtual void ShowNumericKeypad(TWinControl* target) = 0;
    virtual void ShowSimpleKeyboard(TWinControl* target) = 0;
    virtual void HideKeyboards() = 0;
    // The offsets and SVP windows speak Turkish.
    virtual bool TurkishTexts() const = 0;
    // The project's save into the day's folder, as the main window's Save command does it.
    virtual void SaveProject() = 0;
    // Starts the realtime run unless it runs already.
    virtual void StartRealtime() = 0;
    // The map-only view: the bars, the border, the menu and the navigation settings hidden; and back.
    virtual void ShowMapOnly() = 0;
    virtual void ShowMapWithBars() = 0;
    // The sounder's port is open and the waterfall is fed.
    virtual bool EchogramRunning() const = 0;
    virtual void SetEchogramInterval(int milliseconds) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    // The GNSS raw log's file name; empty before its first apply.
    virtual String GnssLogFileName() const = 0;
    // Sent as it stands to the GNSS receiver's port; nothing while it has none.
    virtual void SendToGnss(const AnsiString& text) = 0;
    // The map canvas; null before its creation.
    virtual TQuarexCanvas* MapCanvas() const = 0;
    // The main window is on the screen and can say a failure in its message window.
    virtual bool CanReport() const = 0;
    virtual void ReportFailureOnce(const AnsiString& message) = 0;

protected:
    ~TNavigationHost() = default;
};

// The main window; null before its creation and after its end.
TNavigationHost* NavigationHost();
