#pragma once
// The day-folder paths of Velmora: where the run keeps its logs, project auto-saves, XYZ and sound-velocity
// files. They carry the date of the program's start for the whole run, so a run that passes midnight keeps
// writing into the start-up day's folders.
#include "platform/vcl/Types.h"

struct TDataPaths {
    String DayFolder;        // DataRoot() + date + "/": parent of the sub-folders, the JPG and MP4 folders
    String XqmFolder;        // DayFolder + "XQM/": project auto-saves
    String LogFolder;        // DayFolder + "LOG/": events, geodesy, survey CSV and raw NMEA logs
    String XyzFolder;        // DayFolder + "XYZ/": the simple XYZ CSV log
    String SvpFolder;        // DayFolder + "SVP/": sound-velocity memo files
    String DateText;         // the date (YYYY-MM-DD), for the names of the survey CSV logs
    String CoordinatesPath;  // LogFolder + date + " Coordinates.csv"
};

// The paths of the day of `when` under the data root (DataRoot(), read at this call). Folder values end
// with '/'. Nothing is created here.
TDataPaths DataPathsFor(TDateTime when);

// The paths of this run, set once by InitDataPaths.
extern TDataPaths DataPaths;

// Sets DataPaths from one reading of the clock (Now) and the data root, below which no file is then written
// through a link (SetLinkFreeRoot). The program runs it once, before it
// creates any form, and never again: every window sees the same start-up day.
void InitDataPaths();
