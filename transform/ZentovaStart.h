#pragma once
// The start of Zentova: its style and its windows, as the program entry makes them.

// Applies the style named by key "StyleName" of section "Theme" in the settings file; an empty name keeps
// the current style, an unknown one is reported by the style manager and keeps it too.
void ApplyThemeFromSettings();

// Creates the windows that live for the whole run, in this order, each global set before the next window's
// creation runs: GeoForm, fd, FormUnits, fc, formAbout, fSV, fTMParameters, fProgressBar. The datum window
// takes over the main window's datum selectors as it is created.
void CreateZentovaForms();
