#include "daylogs/DataPaths.h"

#include "daylogs/DateStamp.h"
#include "platform/os/DataRoot.h"
#include "platform/vcl/LinkFreeRoot.h"
#include "platform/vcl/SysUtils.h"

TDataPaths DataPaths;

TDataPaths DataPathsFor(TDateTime when)
{
    TDataPaths paths;
    paths.DateText = DateStamp(when);
    paths.DayFolder = DataRoot() + paths.DateText + "/";
    paths.XqmFolder = paths.DayFolder + "XQM/";
    paths.LogFolder = paths.DayFolder + "LOG/";
    paths.XyzFolder = paths.DayFolder + "XYZ/";
    paths.SvpFolder = paths.DayFolder + "SVP/";
    paths.CoordinatesPath = paths.LogFolder + paths.DateText + " Coordinates.csv";
    return paths;
}

void InitDataPaths()
{
    DataPaths = DataPathsFor(Now());
    SetLinkFreeRoot(DataRoot());
}
