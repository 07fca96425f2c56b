#!/bin/sh
# Reference values of the geodetic engine's tests, made with PROJ (cct) and GeographicLib (CartConvert,
# GeodSolve) as installed by scripts/install-deps.sh (Debian packages proj-bin, geographiclib-tools).
# Run from anywhere: sh tests/data/geodesy/make_fixtures.sh. Every output file starts with a comment naming the
# command that made it; lines starting with '#' are comments for the tests too.
set -eu
cd "$(dirname "$0")"

# Geographic -> ECEF on WGS-84. Columns: latitude longitude height X Y Z.
{
    echo "# CartConvert -p 9 (GeographicLib, WGS-84): latitude longitude height X Y Z"
    for point in "0 0 0" "48.1173 11.516666666666667 545.4" "-33.8688 151.2093 58" "89.9 -45 1000" \
                 "-89.5 179.9 -30" "61.5 -150.25 2500" "12.345678 -0.5 -100" "45 120 0" "-0.00001 -179.99999 10"; do
        echo "$point $(echo "$point" | CartConvert -p 9)"
    done
} > ecef_cartconvert.txt

# Helmert, coordinate frame, exact. Columns: X Y Z ppm rx ry rz dx dy dz X' Y' Z' (forward, datum -> WGS-84).
HELMERT_SETS="
1.2 -0.5 0.2 0.9 -87 -98 -121
-0.540645 -0.48488 -0.02436 -0.41321 -81.0703 -89.3603 -115.7526
-20.489 -0.15 -0.247 -0.842 446.448 -125.157 542.06
0 0 0 1 0 0 0
10 30 -20 45 100 -200 300
-1.2747 -0.3366 0.457 -1.8422 -106.8686 52.2978 -103.7239"
HELMERT_POINTS="
6378137 0 0
3565285 855949 5201383
4180483.885884786 851795.523647769 4725999.76871695
-2694044.4111565 -4266368.805493 3888310.3292
0 0 6356752.314245
1000 -2000 3000"
{
    echo "# cct -d 9 +proj=helmert +convention=coordinate_frame +exact +s=ppm +rx +ry +rz +x +y +z (PROJ):"
    echo "# X Y Z ppm rx ry rz dx dy dz X' Y' Z'"
    echo "$HELMERT_SETS" | while read -r s rx ry rz x y z; do
        [ -n "$s" ] || continue
        echo "$HELMERT_POINTS" | while read -r px py pz; do
            [ -n "$px" ] || continue
            out=$(echo "$px $py $pz 0" | cct -d 9 +proj=helmert +convention=coordinate_frame +exact \
                  +s="$s" +rx="$rx" +ry="$ry" +rz="$rz" +x="$x" +y="$y" +z="$z" | awk '{print $1, $2, $3}')
            echo "$px $py $pz $s $rx $ry $rz $x $y $z $out"
        done
    done
} > helmert_cct.txt

# Transverse Mercator on WGS-84 (PROJ's default tmerc: the exact Poder/Engsager algorithm). Columns:
# CM lat0 k0 FE FN latitude longitude easting northing. Points up to 3 degrees from the central meridian and
# up to 90 degrees of latitude from the reference latitude, on grids with the equator as reference latitude and
# on grids with reference latitudes 49 and -33 (whose northings carry the meridian arc of the reference
# latitude), and points across the antimeridian from their central meridian.
{
    echo "# cct -d 9 +proj=tmerc +lat_0=lat0 +lon_0=CM +k=k0 +x_0=FE +y_0=FN +ellps=WGS84 (PROJ):"
    echo "# CM lat0 k0 FE FN latitude longitude easting northing"
    for zone in "51 0 0.9996 500000 0" "-3 0 1 400000 -100000" "147 0 0.9996 500000 10000000" \
                "-2 49 0.9996012717 400000 -100000" "151 -33 1 300000 5000000"; do
        set -- $zone
        for lat in -80 -60 -45 -33 -30 -10 0 10 30 45 49 60 80; do
            awk -v a="$lat" -v b="$2" 'BEGIN { exit !(a - b <= 90 && b - a <= 90) }' || continue
            for dlon in -3 -2 -1 -0.5 0 0.5 1 2 3; do
                lon=$(awk -v c="$1" -v d="$dlon" 'BEGIN { print c + d }')
                out=$(echo "$lon $lat 0 0" | cct -d 9 +proj=tmerc +lat_0="$2" +lon_0="$1" +k="$3" +x_0="$4" \
                      +y_0="$5" +ellps=WGS84 | awk '{print $1, $2}')
                echo "$1 $2 $3 $4 $5 $lat $lon $out"
            done
        done
    done
    for point in "179 -179.5 -16" "179 -178.2 52" "-179 179.5 -40" "-178 179.5 65"; do
        set -- $point
        out=$(echo "$2 $3 0 0" | cct -d 9 +proj=tmerc +lat_0=0 +lon_0="$1" +k=0.9996 +x_0=500000 +y_0=0 \
              +ellps=WGS84 | awk '{print $1, $2}')
        echo "$1 0 0.9996 500000 0 $3 $2 $out"
    done
} > tmerc_proj.txt

# Geodesic distances. Columns: a f latitude1 longitude1 latitude2 longitude2 distance.
{
    echo "# GeodSolve -i -p 9 -e a f (GeographicLib): a f lat1 lon1 lat2 lon2 s12"
    for ellipsoid in "6378137 0.0033528106647474" "6378160 0.0033528918692372" "6378388 0.0033670033670034"; do
        set -- $ellipsoid
        while read -r lat1 lon1 lat2 lon2; do
            [ -n "$lat1" ] || continue
            s12=$(echo "$lat1 $lon1 $lat2 $lon2" | GeodSolve -i -p 9 -e "$1" "$2" | awk '{print $3}')
            echo "$1 $2 $lat1 $lon1 $lat2 $lon2 $s12"
        done <<POINTS
-37.951033416666667 144.424867888888889 -37.652821138888889 143.926495527777778
0 0 0 1
10 20 10.001 20.002
52.5 13.4 40.7 -74
-33.9 18.4 35.7 139.7
60 -150 -60 30.5
89 0 -89 0.5
0 0 0.5 179
POINTS
    done
} > vincenty_geodsolve.txt
