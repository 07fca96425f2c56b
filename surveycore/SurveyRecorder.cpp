#include "surveycore/SurveyRecorder.h"

#include <string>

#include "platform/vcl/SysUtils.h"
#include "surveycore/SounderLine.h"
#include "surveycore/SurveyLogFile.h"

void TSurveyRecorder::SetPaths(const String& coordinatesPath, const String& xyzPath)
{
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
    if (FSwitched || result.Opened || !DirectoryExists(folder))
        return false;
    const String extension = ExtractFileExt(FCoordinatesPath);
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

bool TSurveyRecorder::WriteRow(TRow& row, TOutcome& outcome, String& failure)
{
    if (!row.CoordinatesWritten && !WriteCoordinates(row.Coordinates, outcome, failure))
        return false;
    row.CoordinatesWritten = true;
    if (row.Xyz.empty())
        return true;
    const TAppendResult result = AppendSurveyRow(FXyzPath, SimpleXyzHeader, row.Xyz);
    if (!result.Written)
        failure = "The survey log " + FXyzPath + " cannot be written: " + result.Reason + ".";
    return result.Written;
}

String TSurveyRecorder::Finish()
{
    TOutcome outcome;
    TWaitingEntries<TRow>::TChange change;
    const auto write = [&](TRow& row, String& failure) { return WriteRow(row, outcome, failure); };
    if (FWaiting.Empty() || FWaiting.WriteOldestFirst(Now(), write, change))
        return {};
    return "NOT RECORDED: the " + std::to_string(FWaiting.Size()) + " soundings kept since " +
           FormatDateTime("hh:nn:ss", FWaiting.GapStart()) + " are lost as the program ends. " + FWaiting.Failure();
}

TSurveyRecorder::TOutcome TSurveyRecorder::Record(TDateTime when, const String& coordinatesRow, const String& xyzRow)
{
    using TChange = TWaitingEntries<TRow>::TChange;
    TOutcome outcome;
    if (!coordinatesRow.empty())
        FWaiting.Push({coordinatesRow, xyzRow});
    TChange change = TChange::None;
    if (FWaiting.Empty()) {
        String failure;
        change = FWaiting.Note(when, WriteCoordinates({}, outcome, failure), failure);
    } else {
        FWaiting.WriteOldestFirst(
            when, [&](TRow& row, String& failure) { return WriteRow(row, outcome, failure); }, change);
    }
    if (change == TChange::GapStarted)
        outcome.GapStarted = FWaiting.Failure();
    else if (change == TChange::GapEnded)
        outcome.GapEnded = "The survey logs are written; the " + std::to_string(FWaiting.GapEntries()) +
                           " soundings kept since " + FormatDateTime("hh:nn:ss", FWaiting.GapStart()) +
                           " are in them.";
    return outcome;
}
