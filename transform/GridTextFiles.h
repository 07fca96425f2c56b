#pragma once
// Coordinate text files of the main window's grids: the writer that saves a whole grid, with the separators of
// their fields (FieldSeparators.h). The readers are in GridFileReaders.h.
//
// A saved grid file holds one line per grid row, the title row first, each cell's text (ShownAngles.h), the
// chosen separator between two fields, CR LF after every line.
#include "platform/vcl/Types.h"
#include "transformcore/FieldSeparators.h"

class TStringGrid;

// Writes the grid as a text file with the separator of the code (an unknown code writes TABs), each cell as
// SavedCellText gives it (an angle toggle changes a cell's form, never its point). The file is
// written beside its final name and then takes that name, so a save that fails leaves an existing file as it
// was; EFCreateError "Cannot create file ..." then.
void SaveGridAsText(TStringGrid* grid, const String& fileName, int separatorCode);
