#pragma once
// Coordinate text files of the main window's grids: the separators of their fields and the writer that saves a
// whole grid. The readers are in GridFileReaders.h.
//
// Fields are separated by blanks, TABs or commas in any mix; a comma is never a decimal separator. A saved grid
// file holds one line per grid row, the title row first, each cell's text (ShownAngles.h), the chosen separator
// between two fields, CR LF after every line.
#include "platform/vcl/Types.h"

class TStringGrid;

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

// Writes the grid as a text file with the separator of the code (an unknown code writes TABs), each cell as
// SavedCellText gives it (an angle toggle changes a cell's form, never its point). The file is
// written beside its final name and then takes that name, so a save that fails leaves an existing file as it
// was; EFCreateError "Cannot create file ..." then.
void SaveGridAsText(TStringGrid* grid, const String& fileName, int separatorCode);
