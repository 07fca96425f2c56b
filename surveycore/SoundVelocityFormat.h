#pragma once
// Works out how to read a raw sound velocity profiler file that has a header line: the header, its field
// delimiter, the sound velocity and depth (or pressure) columns, and the scan format for the samples step.
#include "platform/vcl/Types.h"

class TStrings;

struct TSoundVelocityFormat {
    int HeaderLine = -1;   // 0-based line of the header; -1 when none was found
    char Delimiter = ',';
    int SvColumn = -1;     // 0-based fields of the header; -1 when none names it
    int DepthColumn = -1;
    String ScanFormat;     // reads the two columns in file order, every other field skipped
    bool SvFirst = false;  // the sound velocity column comes before the depth column

    bool Found() const { return HeaderLine >= 0 && SvColumn >= 0 && DepthColumn >= 0; }
};

// The header is the first line whose upper-cased text contains "SV" or "VELOCITY" and also "PRESSURE" or
// "DEPTH". Its delimiter is the first of ',', tab and ';' it holds (',' when none). Its fields (cut at the
// delimiter, trimmed, upper-cased; a trailing delimiter adds no field) are tested in order and the last
// field naming each column wins. ScanFormat is set only when Found().
TSoundVelocityFormat DetectSoundVelocityFormat(const TStrings& lines);

// Whether a detection that Found() can read samples: the two columns are different fields, its scan format
// passes the shared check, and at least one line below the header gives two numbers with it. A header
// without numbers under its columns would otherwise be reported as a success that reads nothing.
bool ReadsSamples(const TSoundVelocityFormat& format, const TStrings& lines);

// The report of a detection that Found(), one item a line, in English or Turkish.
String SoundVelocityFormatSummary(const TSoundVelocityFormat& format, bool turkish);
