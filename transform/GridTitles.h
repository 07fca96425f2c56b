#pragma once
// The fixed title texts of the main window's grids, exactly as the window writes them with SetGridHeader
// (typos and double blanks included). A grid shows the blank-separated words of its text as column titles.
#include "platform/vcl/Types.h"

// Titles of the conversion grids when they are built.
inline const String GeographicTitlesWithId = "ID Latitude  Longitude Height"; // ecefDMSgrd
inline const String GeographicTitles = "No Latitude  Longitude Height";       // the other geographic grids
inline const String ProjectedTitles = "No Easting Northing Elevation";
inline const String AffineInputTitles = "No Eeasting Northing Elevation";     // affInput
inline const String EcefTitles = "No X Y Z";

// Titles written after the user moved a column (EcefTitles for the ECEF grids).
inline const String MovedGeographicTitles = "No N/S(+/-) E/W(+/-) H";      // ecefDMSgrd, utmDMS
inline const String MovedDatumGrid1Titles = "No N/S(+/-)  E/W(+/-) H";     // datumTrGrid1
inline const String MovedDatumGrid2Titles = "NO N/S(+/-) E/W(+/-) H";      // datumTrGrid2
inline const String MovedProjectedTitles = "No Easting Northing";          // utmEN
inline const String MovedPlaneTitles = "No X(E) Y(N)";                     // the grids of the 2-D fit tabs

// Titles of the control-point grids: the 2-D fits' and the Helmert estimation's.
inline const String ControlPointTitles = "No X(E)old Y(N)old  X(E)new Y(N)new";
inline const String HelmertControlTitles = "No Xwgs Ywgs Zwgs Xloc Yloc Zloc";
