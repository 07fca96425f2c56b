#pragma once
// The one rule for a position written as degrees and minutes with a hemisphere letter, as a receiver's GGA
// (ddmm.mmmm) and a sounder's depth record (dd.mm.mmmm) write it: the letter is N or S on a latitude, E or W on
// a longitude, upper case; south and west are negative. Any other letter, negative degrees or minutes, minutes
// of 60 or more and a latitude beyond 90 degrees (a longitude beyond 180) give no angle: never a position on the
// wrong side or off the globe.
#include <optional>

enum class THemisphereAxis { Latitude, Longitude };

// Signed decimal degrees of `degrees` whole degrees and `minutes` on the hemisphere `letter`.
std::optional<long double> HemisphereDegrees(long double degrees, long double minutes, char letter,
                                             THemisphereAxis axis);

// The same for a ddmm.mmmm (dddmm.mmmm) value: the whole minutes are its last two digits before the point.
std::optional<long double> HemisphereDdmm(long double ddmm, char letter, THemisphereAxis axis);
