#pragma once
// The file an auto-save writes. Auto-saves are named by the minute ("2026-12-14 0931.xqm"), so two programs
// saving into one day folder in the same minute would replace each other's drawing.
#include <set>

#include "platform/vcl/Types.h"

// `path` itself when no file of that name exists or it is one this program wrote (`own`, the paths of its
// earlier auto-saves); else the first missing one of "<name> (2)<ext>", "<name> (3)<ext>", ...
String AutoSaveTarget(const String& path, const std::set<String>& own);
