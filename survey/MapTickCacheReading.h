#pragma once
// The run's map tick cache read from the settings window's datum and projection edits and the vessel geometry
// window's symbol edits.
#include "surveycore/MapTickCache.h"

class TFGPS;
class TFShape;

// Fills `cache` from the windows' edits. A text that is not a number leaves `cache` unfilled as it was and
// names the edit in `failure`; nothing throws. A Lambert edit that is no number while Transverse Mercator is
// chosen fills the cache with the edit named in LambertFailure. Without a vessel geometry window the symbol is
// the arrow alone.
bool ReadMapTickCache(const TFGPS& settings, const TFShape* shape, TMapTickCache& cache, String& failure);
