#pragma once
// The depth history of the acoustic waterfall and its picture: the latest sounder depths, oldest first, drawn
// as water columns down to the seabed with the profile, a depth grid and the newest depth's value.
#include "platform/vcl/Graphics.h"

// The most samples the waterfall keeps.
constexpr int EchogramCapacity = 200;

struct TEchogramHistory {
    double Depth[EchogramCapacity] = {};  // metres; 0 or less is "no depth"
    double Row[EchogramCapacity] = {};    // the pixel row of each depth in the last draw
};

// The program's history: zero at start, never cleared.
extern TEchogramHistory EchogramHistory;

// Appends `newDepth` as the newest of `count` samples (held within 1 .. EchogramCapacity) and draws the whole
// picture on a `width` x `height` surface. The depth range spans the positive samples with a margin once there
// are at least four of them with different depths, else it is defaultTop .. defaultBottom.
void DrawEchogramOn(TCanvas& canvas, int width, int height, TEchogramHistory& history, double newDepth,
                    double defaultTop, double defaultBottom, int count);
