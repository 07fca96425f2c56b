#pragma once
// The folder below which no file is written through a symbolic link: a folder of the data root replaced by a
// link to another user's folder would otherwise take the survey's files there. The root itself may be a link
// (the user's choice of where the data lives); a link at the written name itself is replaced or refused by
// each writer.
#include "platform/vcl/Types.h"

// Sets the root (ending with '/'); an empty one checks nothing.
void SetLinkFreeRoot(const String& root);

// Whether a folder of `path` between the root and the file's name is a symbolic link; false for a path that
// does not lie below the root.
bool PathHasLinkBelowRoot(const String& path);
