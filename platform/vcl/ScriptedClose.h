#pragma once
// A close by script, as a user would close the program: for the test that starts each program headless and
// requires a clean exit. Set XQM_CLOSE_AFTER_START before the program starts:
//   "window"             the main window's close button, shortly after the message loop runs;
//   "menu:File|Exit"     the main menu's item of that path (captions without '&'), clicked the same way.
// It says on stderr how it closes. Unset (a normal run), nothing happens.
class TCustomForm;

void ScheduleScriptedClose(TCustomForm* mainForm);
