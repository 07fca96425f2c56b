#pragma once
// A WGS-84 position projected into the run's grid: the datum pair of the run's cache, then the projection the
// caller names at each use (the settings window's choice boxes now). The map tick and every survey row project
// through here, so a row's Easting and Northing are those of its own latitude and longitude.
#include "surveycore/MapTickCache.h"

enum class TGridProjection { TransverseMercator, Lambert1SP, Lambert2SP };

struct TGridPosition {
    double Easting = 0;
    double Northing = 0;
    double Convergence = 0; // degrees; grid heading = true heading + convergence
};

// Projects latitude and longitude (degrees) at the altitude (m) with the cache's datum and the projection.
// False, `grid` untouched, when the engine refuses the position or the cone's parameters.
bool ProjectToGrid(const TMapTickCache& cache, TGridProjection projection, double latitude, double longitude,
                   double altitude, TGridPosition& grid);

// The central meridian (degrees) of the projection, from the cache.
double GridCentralMeridian(const TMapTickCache& cache, TGridProjection projection);
