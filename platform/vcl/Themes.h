#pragma once
// Application styles by name, as the class library's style manager offers them. Each named style is a Qt
// palette on the Fusion style; "Windows" is the system look.
//     if (!TStyleManager::TrySetStyle(Ini->ReadString("APPLICATION", "ThemeStyle", "Light"))) ...
//     String name = TStyleManager::ActiveStyle->Name;
#include <vector>

#include "platform/vcl/Graphics.h"

class TCustomStyleServices {
public:
    String Name = "Windows";
    // The colour the style gives a system colour (clBtnFace is the panel colour); others are returned as given.
    TColor GetSystemColor(TColor color) const;
};

class TStyleManager {
public:
    // Applies the style to the whole application. An unknown name changes nothing and gives false; with
    // `showErrorDialog` the user is told so through a message box.
    static bool TrySetStyle(const String& name, bool showErrorDialog = false);
    // The system style first, then the others in a fixed order.
    static std::vector<String> StyleNames();
    static TCustomStyleServices* const ActiveStyle;
};

// Applies a style read from a settings file. A name the program does not know gives the system style and one
// message saying so; returns the name now active, for the caller to store in place of the unknown one so that
// the message is not repeated at every start.
String ApplyStoredStyle(const String& name);
