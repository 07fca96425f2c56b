#pragma once
// The data root: the folder under which the programs keep their day folders, logs and the serial port
// mapping ("c:\XQM\" of the Windows programs).
#include "platform/vcl/Types.h"

// $XQM_ROOT when it is set and not empty, else ~/XQM; always ends with '/'. Paths below it are composed
// with '/'. The folder itself is not created here. Without a home folder ($HOME naming no folder, or unset
// and the user's home missing) the programs say so on the error output and use XQM below a folder private to
// the user ($TMPDIR/XQM-<user id>, made with mode 0700; when that name is taken, the user's own
// "XQM-<user id>-..." beside it from an earlier start, else a new one), never a shared one. When no such folder can be made (the name
// taken by another user and the temporary folder closed), they say so, name XQM_ROOT, and the data root lies
// where nothing can be written, so that every write fails and is said.
String DataRoot();

// What the last DataRoot said of a missing home folder and the folder used instead; empty when it had a home
// (or XQM_ROOT). The programs say it where their other start-up failures are said.
String DataRootNotice();
