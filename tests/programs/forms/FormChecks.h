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
// No two visible controls of one parent overlap.
Findings SiblingsApart(TCustomForm* form);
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
    {"on screen and clear of the main window's bars", OnScreenClearOfMainBars},
    {"texts readable on their backgrounds", TextsReadable},
};

// Makes the offscreen desktop 1600 x 1000 pixels; call before anything starts Qt.
bool UseTestDesktop();

// Shows each form as a user opens it (the ones already shown stay), runs every check on it and adds a test
// failure for each finding; saves each window's picture as <program>-<style>-<form name>.png in the shots
// folder of the build. Centred dialogs are hidden again after their check, tool windows stay open.
void CheckEveryForm(const std::string& program, const std::vector<TCustomForm*>& forms);

// Switches to each style the style manager offers in turn, as a user picks them in the theme window, and
// checks that every text of every form reads; a form with an unreadable text leaves its picture,
// <program>-<style>-<form name>.png. The style active before comes back at the end.
void CheckTextsInEveryStyle(const std::string& program, const std::vector<TCustomForm*>& forms);

} // namespace form_checks
