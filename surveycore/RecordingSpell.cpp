#include "surveycore/RecordingSpell.h"

#include <algorithm>

#include "platform/vcl/SysUtils.h"

namespace {

// A full disk fails the next write of every log, each at its own line: the logs of a 1 Hz receiver and a
// sounder have all met it a second after the first.
// Half a millisecond short of it, so that a second on the clock is a second in days.
constexpr TDateTime SettleDays = (1000 - 0.5) / 86400000;

} // namespace

TRecordingSpell::TLog& TRecordingSpell::Find(const String& log)
{
    const auto found = std::find_if(FLogs.begin(), FLogs.end(), [&](const TLog& l) { return l.Name == log; });
    if (found != FLogs.end())
        return *found;
    FLogs.push_back({log, {}, false, {}, 0, false});
    return FLogs.back();
}

void TRecordingSpell::Stopped(const String& log, TDateTime when, const String& failure)
{
    if (FLogs.empty())
        FSince = when;
    TLog& stopped = Find(log);
    if (stopped.Since == 0)
        stopped.Since = when;
    stopped.Waiting = true;
    stopped.Failure = failure;
}

void TRecordingSpell::Resumed(const String& log, const String& kept)
{
    TLog& resumed = Find(log);
    resumed.Waiting = false;
    resumed.Kept.push_back(kept);
}

String TRecordingSpell::StartText() const
{
    String said = "NOT RECORDING since " + FormatDateTime("hh:nn:ss", FSince) + ":";
    for (const TLog& log : FLogs)
        if (log.Waiting || !log.Kept.empty())
            said += " " + log.Failure;
    return said + " Their soundings and lines are kept and written as soon as they can be written again.";
}

String TRecordingSpell::Take(TDateTime now, bool due)
{
    const bool waiting = std::any_of(FLogs.begin(), FLogs.end(), [](const TLog& l) { return l.Waiting; });
    if (!FSaid && waiting && (due || now - FSince >= SettleDays)) {
        FSaid = true;
        for (TLog& log : FLogs)
            log.Said = log.Waiting || !log.Kept.empty();
        return StartText();
    }
    if (FSaid)
        for (TLog& log : FLogs)
            if (log.Waiting && !log.Said) {
                log.Said = true;
                return "Also not recording since " + FormatDateTime("hh:nn:ss", log.Since) + ": " + log.Failure;
            }
    if (waiting || FLogs.empty())
        return {};
    // A spell that ended before it was said is said whole: its start, then its end.
    String said = FSaid ? String() : StartText() + " ";
    said += "Recording again:";
    for (const TLog& log : FLogs)
        for (const String& kept : log.Kept)
            said += " " + kept;
    FLogs.clear();
    FSaid = false;
    return said;
}
