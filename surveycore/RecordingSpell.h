#pragma once
// A full disk stops every log of the run at once (the survey logs and each port's raw log): the spell is said
// once at its start, naming each log that waits with the system's reason, and once at its end, with what each
// log kept meanwhile, rather than a pair of messages per file, each popping the message window.
#include <vector>

#include "platform/vcl/Types.h"

class TRecordingSpell {
public:
    // The log `log` stopped writing at `when`; `failure` names its file and the system's reason.
    void Stopped(const String& log, TDateTime when, const String& failure);
    // The log `log` wrote all that waited; `kept` says which file holds how many kept entries since when.
    void Resumed(const String& log, const String& kept);

    // What to say at `now`: the spell's start once it is a second old (at once when `due`: the run stops),
    // naming every log waiting by then; its end once no log waits (with its start, when that was not said
    // yet). Empty when nothing is to be said. A log that starts waiting after the start was said is said when
    // it starts, once in the spell ("Also not recording since ..."), one log at each call, and counted in the
    // end.
    String Take(TDateTime now, bool due = false);

private:
    struct TLog {
        String Name;
        String Failure;
        bool Waiting = false;
        std::vector<String> Kept;
        TDateTime Since = 0;  // when it first stopped in the spell
        bool Said = false;    // its stop was said
    };
    TLog& Find(const String& log);
    // "NOT RECORDING since ..." with the failure of each log of the spell.
    String StartText() const;

    std::vector<TLog> FLogs;  // in the order they stopped
    TDateTime FSince = 0;
    bool FSaid = false;
};
