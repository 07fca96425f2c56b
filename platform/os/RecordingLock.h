#pragma once
// The claim of one program to record under a data root: two programs recording into one day's files would mix
// two receivers' lines in one raw log and two vessels' rows in one coordinate file.
//
// The claim is a lock on the file RecordingLockName in the data root, holding the process id of its holder.
// The system lets the lock go when its process ends in any way, so a file left by a killed program is no
// claim: the next program takes it over and learns whose it was.
#include <sys/types.h>

#include "platform/vcl/Types.h"

inline const String RecordingLockName = ".recording.lock";

class TRecordingLock {
public:
    TRecordingLock() = default;
    ~TRecordingLock() { Release(); }
    TRecordingLock(const TRecordingLock&) = delete;
    TRecordingLock& operator=(const TRecordingLock&) = delete;

    // Claims the data root `root` (ending with '/'); true when this object holds the claim now (also when it
    // held it already). False when another holder has it (Holder() names its process id when the file says
    // one) or the lock file cannot be made (Error() says why).
    bool Claim(const String& root);
    // Gives the claim up; nothing when none is held.
    void Release();

    bool Held() const { return FHandle >= 0; }
    // The process that holds the root, after a refused Claim; 0 when unknown.
    pid_t Holder() const { return FHolder; }
    // The ended process whose claim the last successful Claim took over; 0 when the file named none.
    pid_t TakenOver() const { return FTakenOver; }
    // The system's reason when the lock file could not be made or locked, after a refused Claim; empty when
    // another holder has it.
    const String& Error() const { return FError; }

private:
    int FHandle = -1;
    pid_t FHolder = 0;
    pid_t FTakenOver = 0;
    String FError;
};
