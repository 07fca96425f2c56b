#pragma once
// The echo-sounder message types of the settings window: what a sounder line must contain, the scan format
// that reads its depths and which depths those values are. The settings window offers them and writes their
// formats; the main window parses each sounder line by them.
#include "platform/vcl/Types.h"

// Which depths the values of one line fill, in reading order.
enum class TSounderValues {
    High,          // the high-frequency depth
    HighInUnits,   // the high-frequency depth; a line the format cannot read gives it in metres, else feet,
                   // else fathoms from its unit fields (a DBT sounder set to feet leaves the metres empty)
    HighBattery,   // the high-frequency depth, then the battery voltage
    Low,           // the low-frequency depth
    HighLow,       // the high-frequency depth, then the low-frequency depth
};

// What choosing the type does to the realtime window's low-frequency depth frame.
enum class TLowFrequencyFrame { Hide, Show, Keep };

struct TSounderMessageType {
    const char* Name;           // the item text, compared exactly (letter case counts)
    const char* Tags[2];        // texts the line must contain (null: none)
    const char* DefaultFormat;  // "" for the operator's own format
    int ValueCount;             // values the format must convert for the line to count
    TSounderValues Values;
    TLowFrequencyFrame Frame;

    // True when the line contains every tag (case-sensitive).
    bool Matches(const String& line) const;
};

constexpr int SounderMessageTypeCount = 8;
// In the order of the settings window's list: "Quarex SMT" ... "OTHER".
extern const TSounderMessageType SounderMessageTypes[SounderMessageTypeCount];

// The type whose name is exactly `name`; null when there is none.
const TSounderMessageType* FindSounderMessageType(const String& name);

// True when the type of that name reads no low-frequency depth (a sounder of one frequency).
bool SingleFrequency(const String& name);
