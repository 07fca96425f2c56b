#pragma once
// Checks that every window of a program can be worked with, read from the controls themselves: each check
// is a function from a shown form to what it finds wrong, and CheckEveryForm runs every check of the table
// over every form of a program. A new check is one more function and one more row of FormChecks.
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace form_checks {

// What a check found wrong with one form, one text each ("Label3 'Minutes': text 52 px, control 40 px").
using Findings = std::vector<std::string>;
using Check = Findings (*)(TCustomForm* form);

// No caption, title or text wider than the control that shows it, in the control's own font.
Findings TextsFit(TCustomForm* form);
// No two visible controls of one parent overlap, and a label keeps a few pixels from the controls beside it.
Findings SiblingsApart(TCustomForm* form);
// No visible control reaches past its parent's client area, where the parent would cut it.
Findings WithinParents(TCustomForm* form);
// The window lies on the screen's work area; a window that is not a centred dialog also covers none of the
// main window's menu, tool bars and status bar.
Findings OnScreenClearOfMainBars(TCustomForm* form);

// Every text, in the colour its control draws it, against the colour behind it: at least 4.5:1.
Findings TextsReadable(TCustomForm* form);

struct NamedCheck {
    const char* Name;
    Check Run;
};
inline const NamedCheck FormChecks[] = {
    {"texts fit their controls", TextsFit},
    {"sibling controls apart", SiblingsApart},
    {"controls within their parents", WithinParents},
    {"on screen and clear of the main window's bars", OnScreenClearOfMainBars},
    {"texts readable on their backgrounds", TextsReadable},
};

// Makes the offscreen desktop 1600 x 1000 pixels; call before anything starts Qt.
bool UseTestDesktop();

// The window a user gives a sizeable form on a small screen: 900 pixels wide, or maximised at scale 1.5 on
// a 1366 x 768 screen (910 x 512 logical pixels less the title bar).
constexpr int SmallWindowWidth = 900;
constexpr int SmallWindowHeight = 480;

// Shows each form as a user opens it (the ones already shown stay), runs every check on it and adds a test
// failure for each finding; saves each window's picture as <program>-<style>-<form name>.png in the shots
// folder of the build. A sizeable form larger than the small window is checked again in the small window
// (pictures <program>-<style>-<form name>-small.png), then given its size back. Centred dialogs are hidden
// again after their check, tool windows stay open.
void CheckEveryForm(const std::string& program, const std::vector<TCustomForm*>& forms);

// Switches to each style the style manager offers in turn, as a user picks them in the theme window, and
// checks that every text of every form reads; a form with an unreadable text leaves its picture,
// <program>-<style>-<form name>.png. The style active before comes back at the end.
void CheckTextsInEveryStyle(const std::string& program, const std::vector<TCustomForm*>& forms);

} // namespace form_checks
