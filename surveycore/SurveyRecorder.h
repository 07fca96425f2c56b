#pragma once
// The two survey logs of the program's run as one recorder ("Coordinates.csv" and "Simple XYZ.csv"): no
// sounding is lost while the program runs. Rows that cannot be written wait, in order, and are written as soon
// as writing works again; the two logs never hold the same sounding out of order.
//
// A day's file that does not open while its folder is there (held by another program, no permission) gives way
// once to the same name with "_1" before the extension, for the rest of the program's run. A folder that cannot
// be made or a write that fails (a full disk) is a gap: nothing else is tried, the rows wait.
#include "daylogs/WaitingEntries.h"
#include "platform/vcl/Types.h"

class TSurveyRecorder {
public:
    void SetPaths(const String& coordinatesPath, const String& xyzPath);

    // What one Record said: each text is empty when there is nothing to say.
    struct TOutcome {
        String Switched;   // the day's file gave way to its "_1" name (both named)
        String GapStarted; // writing stopped: the file and the system's reason
        String GapEnded;   // writing works again: the logs and how many waiting rows were written
    };

    // Queues the row pair (the simple row may be empty: a row without a grid position) and writes every waiting
    // row it can, oldest first. An empty `coordinatesRow` queues nothing and makes sure of the day's header.
    TOutcome Record(TDateTime when, const String& coordinatesRow, const String& xyzRow);

    // At the end of the run: writes the rows still waiting when it can. Empty when no row is left waiting, else
    // what is lost: how many soundings since when, the file and the system's reason.
    String Finish();

    // False during a gap: rows are waiting or the last try failed.
    bool Recording() const { return FWaiting.Writing(); }
    size_t Waiting() const { return FWaiting.Size(); }
    // The failure that began the current gap.
    const String& Failure() const { return FWaiting.Failure(); }
    // Where "Coordinates.csv" rows go now.
    const String& CoordinatesPath() const { return FCoordinatesPath; }

private:
    struct TRow {
        String Coordinates;
        String Xyz;
        bool CoordinatesWritten = false;
    };
    // Writes to the coordinates file, giving way to its fallback once; false with `failure` set.
    bool WriteCoordinates(const String& row, TOutcome& outcome, String& failure);
    // Writes the row to both files, the coordinates first and once; false with `failure` set.
    bool WriteRow(TRow& row, TOutcome& outcome, String& failure);

    String FCoordinatesPath;
    String FXyzPath;
    bool FSwitched = false;
    TWaitingEntries<TRow> FWaiting;
};
