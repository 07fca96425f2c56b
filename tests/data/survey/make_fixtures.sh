#!/bin/sh
# Reference values of the survey projection tests, made with PROJ (cct, proj -V) and GeographicLib
# (TransverseMercatorProj) as installed by scripts/install-deps.sh (Debian packages proj-bin, geographiclib-tools).
# Run from anywhere: sh tests/data/survey/make_fixtures.sh. Every output file starts with comments naming the
# commands that made it; lines starting with '#' are comments for the tests too.
set -eu
cd "$(dirname "$0")"

# The meridian convergence (degrees) that proj -V reports for one point "lon lat" (8 decimals).
convergence() {
    point=$1
    shift
    echo "$point" | proj -V "$@" | sed -n 's/^Convergence.*\[ *\([^ ]*\) *\]$/\1/p'
}
# The parallel scale k that proj -V reports for one point "lon lat" (8 decimals).
parallel_scale() {
    point=$1
    shift
    echo "$point" | proj -V "$@" | sed -n 's/^Parallel scale (k) : *\([^ ]*\) .*/\1/p'
}

# Lambert conformal conic. A set is "variant a rf lat0 lon0 lat1 lat2 k0 FE FN": variant 1 is the one-parallel
# cone touching at lat0 with scale k0 (PROJ: lat_1 = lat_0, k_0), variant 2 the two-parallel cone (k0 unused).
# Points lie around the origin in a box of +-18 degrees of latitude and -25..+30 degrees of longitude.
LCC_SETS="
1 6378137 298.257223563 45 0 45 45 1 0 0
1 6378388 297 49.5 5.4 49.5 49.5 0.99950908 1500000 5400000
1 6378137 298.257223563 -30 25 -30 -30 0.9999 500000 1000000
1 6378137 298.257223563 60 200 60 60 1 0 0
2 6378137 298.257223563 45 0 40 50 1 0 0
2 6378137 298.257222101 46.5 3 49 44 1 700000 6600000
2 6378137 298.257222101 0 134 -18 -36 1 0 0
2 6378206.4 294.9786982 31.1666666667 -100 27.4166666667 34.9166666667 1 1000000 1000000
2 6378137 298.257223563 40 10 45 45 1 100000 200000
2 6378137 298.257223563 25 -80 30 30 1 500000 0
2 6378388 297 -55 -65 -62 -62 1 200000 3000000
2 6378137 298.257223563 68 20 72 72 1 0 0
2 6378137 298.257223563 0 0 -80 89 1 0 0"
{
    echo "# cct -d 9 +proj=lcc +a +rf +lat_0 +lon_0 +lat_1 [+lat_2] [+k_0] +x_0 +y_0, and the convergence of"
    echo "# proj -V with the same parameters (PROJ):"
    echo "# variant a rf lat0 lon0 lat1 lat2 k0 FE FN latitude longitude easting northing convergence"
    echo "$LCC_SETS" | while read -r variant a rf lat0 lon0 lat1 lat2 k0 fe fn; do
        [ -n "$variant" ] || continue
        if [ "$variant" = 1 ]; then
            set -- +proj=lcc +a="$a" +rf="$rf" +lat_0="$lat0" +lon_0="$lon0" +lat_1="$lat0" +k_0="$k0" \
                +x_0="$fe" +y_0="$fn"
        else
            set -- +proj=lcc +a="$a" +rf="$rf" +lat_0="$lat0" +lon_0="$lon0" +lat_1="$lat1" +lat_2="$lat2" \
                +x_0="$fe" +y_0="$fn"
        fi
        for dlat in -18 -7 0 4.5 18; do
            for dlon in -25 -3 0 2.25 30; do
                lat=$(awk -v c="$lat0" -v d="$dlat" 'BEGIN { v = c + d; if (v > 89) v = 89; print v }')
                lon=$(awk -v c="$lon0" -v d="$dlon" 'BEGIN { v = c + d; if (v > 180) v -= 360; print v }')
                out=$(echo "$lon $lat 0 0" | cct -d 9 "$@" | awk '{print $1, $2}')
                echo "$variant $a $rf $lat0 $lon0 $lat1 $lat2 $k0 $fe $fn $lat $lon $out" \
                     "$(convergence "$lon $lat" "$@")"
            done
        done
    done
} > lcc_proj.txt

# Transverse Mercator point scale factor and meridian convergence, exact projection. A zone is "a rf CM k0".
# Points up to 3 degrees from the central meridian at latitudes -80..80, and points across the antimeridian
# from their central meridian. GeographicLib and PROJ both give the convergence as the bearing of grid north
# from true north (positive east of the central meridian in the northern hemisphere).
TM_ZONES="
6378137 298.257223563 51 0.9996
6378388 297 -3 1
6378137 298.257223563 147 0.9996"
{
    echo "# TransverseMercatorProj -e a 1/rf -l CM -k k0 -p 12 (GeographicLib) for gamma_g and k_g;"
    echo "# proj -V +proj=tmerc +a +rf +lon_0=CM +k=k0 (PROJ) for gamma_p and k_p (8 decimals):"
    echo "# a rf CM k0 latitude longitude gamma_g k_g gamma_p k_p"
    emit() { # a rf CM k0 lat lon
        out=$(echo "$5 $6" | TransverseMercatorProj -e "$1" "1/$2" -l "$3" -k "$4" -p 12 | awk '{print $3, $4}')
        set -- "$@" +proj=tmerc +a="$1" +rf="$2" +lon_0="$3" +k="$4"
        echo "$1 $2 $3 $4 $5 $6 $out $(convergence "$6 $5" "$7" "$8" "$9" "${10}" "${11}")" \
             "$(parallel_scale "$6 $5" "$7" "$8" "$9" "${10}" "${11}")"
    }
    echo "$TM_ZONES" | while read -r a rf cm k0; do
        [ -n "$a" ] || continue
        for lat in -80 -60 -45 -30 -10 0 10 30 45 60 80; do
            for dlon in -3 -2 -1 -0.5 0 0.5 1 2 3; do
                emit "$a" "$rf" "$cm" "$k0" "$lat" "$(awk -v c="$cm" -v d="$dlon" 'BEGIN { print c + d }')"
            done
        done
    done
    emit 6378137 298.257223563 179 0.9996 -16 -179.5
    emit 6378137 298.257223563 179 0.9996 52 -178.2
    emit 6378137 298.257223563 -179 0.9996 -40 179.5
    emit 6378137 298.257223563 -178 0.9996 65 179.5
} > tmerc_factors.txt
