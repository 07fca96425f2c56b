/*
 * Keeps the survey logs free of gaps when a write fails. Record queues each sounding's coordinates
 * and XYZ rows, writes every queued row in order, and reports as text when recording stops and
 * starts again. WriteCoordinates may move the coordinates log once to a "_1" name. Finish makes a
 * last try as the program ends. FWaiting, FInGap, FGapStart, FGapRows and FSwitched carry state
 * from one call to the next.
 */
#include "survey/SurveyRecorder.h"

#include <string>

#include "platform/vcl/SysUtils.h"
#include "survey/SounderLine.h"
#include "survey/SurveyLogFile.h"

void TSurveyRecorder::SetPaths(const String& coordinatesPath, const String& xyzPath)
{
    // After a switch to the fallback name, later paths no longer replace the coordinates log. The
    // XYZ path is always replaced.
    if (!FSwitched)
        FCoordinatesPath = coordinatesPath;
    FXyzPath = xyzPath;
}

bool TSurveyRecorder::WriteCoordinates(const String& row, TOutcome& outcome, String& failure)
{
    const TAppendResult result = AppendSurveyRow(FCoordinatesPath, CoordinatesHeader, row);
    if (result.Written)
        return true;
    failure = "The survey log " + FCoordinatesPath + " cannot be written: " + result.Reason + ".";
    const String folder = ExtractFileDir(FCoordinatesPath);
    // Only one switch per run, and only when the file did not open at all while its folder exists.
    // A missing folder, or a file that opened but failed to write, keeps the current name.
    if (FSwitched || result.Opened || !DirectoryExists(folder))
        return false;
    const String extension = ExtractFileExt(FCoordinatesPath);
    // For example, "Coordinates.csv" becomes "Coordinates_1.csv".
    const String fallback = FCoordinatesPath.substr(0, FCoordinatesPath.size() - extension.size()) + "_1" + extension;
    const TAppendResult other = AppendSurveyRow(fallback, CoordinatesHeader, row);
    if (!other.Written) {
        failure += " Nor can " + fallback + ": " + other.Reason + ".";
        return false;
    }
    outcome.Switched = "The survey log " + FCoordinatesPath + " cannot be written: " + result.Reason +
                       ". Its rows go to " + fallback + " from now on.";
    FCoordinatesPath = fallback;
    FSwitched = true;
    return true;
}

bool TSurveyRecorder::WriteWaiting(TOutcome& outcome, String& failure)
{
    while (!FWaiting.empty()) {
        TRow& row = FWaiting.front();
        // CoordinatesWritten keeps a row whose XYZ write failed from writing its coordinates a
        // second time on the next try.
        if (!row.CoordinatesWritten && !WriteCoordinates(row.Coordinates, outcome, failure))
            return false;
        row.CoordinatesWritten = true;
        if (!row.Xyz.empty()) {
            const TAppendResult result = AppendSurveyRow(FXyzPath, SimpleXyzHeader, row.Xyz);
            if (!result.Written) {
                failure = "The survey log " + FXyzPath + " cannot be written: " + result.Reason + ".";
                return false;
            }
        }
        // A row leaves the queue only when both of its rows are written, so the rows keep their
        // order across a failure.
        FWaiting.pop_front();
    }
    return true;
}

String TSurveyRecorder::Finish()
{
    TOutcome outcome;
    String failure;
    // Returns an empty text when nothing waits or when everything that waits gets written now.
    if (FWaiting.empty() || WriteWaiting(outcome, failure))
        return {};
    return "NOT RECORDED: the " + std::to_string(FWaiting.size()) + " soundings kept since " +
           FormatDateTime("hh:nn:ss", FGapStart) + " are lost as the program ends. " + failure;
}

TSurveyRecorder::TOutcome TSurveyRecorder::Record(TDateTime when, const String& coordinatesRow, const String& xyzRow)
{
    TOutcome outcome;
    if (!coordinatesRow.empty())
        FWaiting.push_back({coordinatesRow, xyzRow});
    String failure;
    // With nothing queued, an empty row still tries the coordinates log, so a file that cannot be
    // written starts a gap even without a sounding.
    const bool written = FWaiting.empty() ? WriteCoordinates({}, outcome, failure) : WriteWaiting(outcome, failure);
    if (!written) {
        if (!FInGap) {
            FInGap = true;
            FGapStart = when;
            FGapRows = 0;
            FFailure = failure;
            outcome.GapStarted = "NOT RECORDING since " + FormatDateTime("hh:nn:ss", when) + ": " + failure +
                                 " The soundings are kept and written as soon as it can be written again.";
        }
        // Counts each new sounding in the gap, including the one that started it. Three failing
        // rows followed by a good one report 3.
        if (!coordinatesRow.empty())
            ++FGapRows;
        return outcome;
    }
    if (FInGap) {
        FInGap = false;
        outcome.GapEnded = "Recording again: the survey logs are written; the " + std::to_string(FGapRows) +
                           " soundings kept since " + FormatDateTime("hh:nn:ss", FGapStart) + " are in them.";
        FFailure.clear();
    }
    return outcome;
}
