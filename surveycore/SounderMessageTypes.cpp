/*
 * Holds the fixed table of sounder message types and finds entries by exact name. Each entry gives
 * the tags a line must contain, the scan format and its value count, which depths those values
 * fill, and what happens to the low-frequency frame. ReadSounderLine matches lines with Matches
 * and reads them with the format.
 */
#include "surveycore/SounderMessageTypes.h"

const TSounderMessageType SounderMessageTypes[SounderMessageTypeCount] = {
    {"Quarex SMT", {"SMT", nullptr}, "%*8s,%lf,%lf", 2, TSounderValues::HighBattery, TLowFrequencyFrame::Hide},
    {"NMEA DPT", {"DPT", nullptr}, "%*6s,%lf", 1, TSounderValues::High, TLowFrequencyFrame::Hide},
    {"NMEA DBT", {"DBT", nullptr}, "%*6s,%*lf,%*1s,%lf", 1, TSounderValues::HighInUnits, TLowFrequencyFrame::Hide},
    {"Quarex XDR HI", {"XDHI", nullptr}, "%*8s,%lf", 1, TSounderValues::High, TLowFrequencyFrame::Hide},
    {"Quarex XDR LO", {"XDHI", "XDLO"}, "%*8s,%*lf,%*8s,%lf", 1, TSounderValues::Low, TLowFrequencyFrame::Show},
    {"Quarex XDR H/L", {"XDHI", "XDLO"}, "%*8s,%lf,%*8s,%lf", 2, TSounderValues::HighLow,
     TLowFrequencyFrame::Show},
    {"ODC HI", {",B,", nullptr}, "%*42s,%lf", 1, TSounderValues::High, TLowFrequencyFrame::Hide},
    {"OTHER", {nullptr, nullptr}, "", 1, TSounderValues::High, TLowFrequencyFrame::Keep},
};

bool TSounderMessageType::Matches(const String& line) const
{
    // Every non-null tag must appear somewhere in the line; "OTHER" has none and so matches any
    // line, while the XDR LO and H/L types need both XDHI and XDLO.
    for (const char* tag : Tags)
        if (tag && line.find(tag) == String::npos)
            return false;
    return true;
}

const TSounderMessageType* FindSounderMessageType(const String& name)
{
    // The comparison is exact and case-sensitive, in table order; an unknown name gives null.
    for (const TSounderMessageType& type : SounderMessageTypes)
        if (name == type.Name)
            return &type;
    return nullptr;
}

bool SingleFrequency(const String& name)
{
    const TSounderMessageType* type = FindSounderMessageType(name);
    // An unknown name gives false; DBT counts as single frequency because it fills only the high
    // depth.
    return type && (type->Values == TSounderValues::High || type->Values == TSounderValues::HighInUnits ||
                    type->Values == TSounderValues::HighBattery);
}
