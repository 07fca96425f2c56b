#pragma once
// Files that hold a secret (a caster password kept in a settings or profile file).
#include "platform/vcl/Types.h"

// Makes the file readable and writable by its owner only (mode 0600), creating it empty when it is missing,
// before the secret is written. Writers that replace a file through WriteFileAtomically keep the mode. A
// symbolic link in its place is not followed (true, nothing changed): the replacement makes a file of mode
// 0600 in its place.
// A file its owner made read-only is left as it is: false (errno EACCES), as it is not to be written.
// False when the file can be neither created nor changed.
bool RestrictToOwner(const String& path);
