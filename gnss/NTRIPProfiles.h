#pragma once
// The caster profiles of "profiles.txt": one profile per line, fields separated by TAB (name, server, port,
// user name, password, latitude, longitude). Lines without a TAB (comments, blank lines) are no profiles.
#include <vector>

#include "platform/vcl/StringList.h"
#include "platform/vcl/Types.h"

// False for a text that a profile field cannot hold: a TAB would split the field, a CR or LF the line.
bool FitsProfileField(const String& text);

// The fields of a profile line, split at every TAB.
std::vector<String> SplitProfileFields(const String& line);

// The names of the profiles in file order: of every line that contains a TAB, the text before the first TAB.
std::vector<String> ProfileNames(const TStringList& lines);

// The fields of the profile line that carries `name`; with several such lines the one at `occurrence` (from
// 0) among them, as the profile box lists them. False when there is no such line (the file changed since
// the box was filled).
bool FindProfile(const TStringList& lines, const String& name, int occurrence, std::vector<String>& fields);
