#pragma once
// The separators of the fields of Zentova's coordinate text files, as the grid loads, the grid saves and the
// batch conversion know them.
//
// Fields are separated by blanks, TABs or commas in any mix; a comma is never a decimal separator.
#include "platform/vcl/Types.h"

// Separator codes of a saved file, as the save dialog's filter index chooses them.
inline constexpr int TabSeparatorCode = 0;
inline constexpr int CommaSeparatorCode = 1;
inline constexpr int BlankSeparatorCode = 2;

// Replaces every ',' and TAB of a zero-terminated line by a blank, in place.
void NormalizeSeparators(char* line);
void NormalizeSeparators(String& line);

// The separator code of the save dialog's filter index (1 tab, 2 comma, 3 blank): 2 gives 1, 3 gives 2, any
// other index 0.
int SeparatorFromFilterIndex(int filterIndex);
