#pragma once
// Display names of RTCM 3 message numbers for the parsing report.
#include "platform/vcl/Types.h"

// The name of a message number ("GPS L1/L2 Extended Observations" for 1004, "Galileo MSM4" for 1094, "GPS MSM7
// (Full GPS)" for 1077); "Unknown" for a number not in the table of 72 numbers.
String RTCMMessageName(int MessageNumber);
