#pragma once
// What the offsets window checks before realtime starts, and the report it appends to the day's
// "Offsets.log".
#include <optional>

#include "platform/vcl/Types.h"

// The texts of the offsets window's edits, as typed.
struct TOffsetsEntry {
    String OffsetA;    // transducer draft, m
    String OffsetB;    // transducer to GNSS antenna, m
    String OffsetC;    // antenna height above water, m
    String SV;         // sound velocity, m/s
    String TideHt;     // manual tide height, m
    String Location;
    String SurveyBoat;
    String Surveyor;
};

// The edits, in the order they are checked.
enum class TOffsetsField { OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor };

struct TOffsetsFailure {
    TOffsetsField Field; // the edit that takes the focus
    String Message;      // in the language asked for
};

// The first check that fails, or none: the five numbers (each whole text a number, so "1.5x" fails its own
// check), the three names not empty, |A + C - B| at most 0.025 m (else on OffsetA), SV within 1300 to
// 1700 m/s (else on SV).
std::optional<TOffsetsFailure> CheckOffsets(const TOffsetsEntry& entry, bool turkish);

// The report as appended to "Offsets.log", line breaks CR LF, UTF-8: a blank line, the title and one line
// per value with `time` first. With `profileUsed` the sound velocity line names the profile instead of SV.
String OffsetsReport(const TOffsetsEntry& entry, const String& time, bool turkish, bool profileUsed);

// The number in `text` (the whole text), or the conversion error's message in `message`.
bool ConvertOffset(const String& text, double& value, String& message);
