#pragma once
// The folders of today's survey day.

// Creates today's day folders under the data root: the day folder and its "XQM", "LOG" and "SVP" folders,
// each when missing (the XYZ, JPG and MP4 folders are made by their writers). The date is today's
// (DateStamp now), not the start-up date of DataPaths. A folder that still does not exist afterwards is
// reported once, naming it: "Cannot create log folder <folder>. Check if you are authorized create folder
// at this address."; nothing is retried. True when all three exist.
bool EnsureDayFolders();

// Removes the temporary files of saves whose process has ended (a save killed half-way) from the data root,
// its day folders and their folders: a save is retried into today's folder, so those of an earlier day
// would otherwise stay for good. Run once at start-up.
void RemoveTemporariesOfEndedSaves();
