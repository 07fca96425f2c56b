#pragma once
// What the port combos of the settings windows (Brisko's monitor, Velmora's GNSS and sounder settings) mean to
// the serial component.
#include "platform/vcl/Types.h"

// The parity code of a Parity item: "None" 0, "Odd" 1, "Even" 2, "Mark" 3, "Space" 4; any other text (no
// selection) 0.
int ParityCode(const String& text);

// The number of a listed port name: "COM21" gives 21 (the list holds every port that resolves, so numbers
// above 20 stand); "com5" and "5" give 5; a name without a number gives 1.
int ListedPortNumber(const String& name);
