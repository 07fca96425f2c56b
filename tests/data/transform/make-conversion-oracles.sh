#!/usr/bin/env bash
# Makes conversion-oracles.txt: reference points of the four conversion tabs of Zentova, computed by
# GeographicLib (CartConvert) and PROJ (cct). Needs geographiclib-tools and proj-bin.
# Run from this folder: ./make-conversion-oracles.sh > conversion-oracles.txt
#
# Datum A is WGS 84. Datum B is a local datum on the International 1924 ellipsoid, with either seven parameters
# (those of BD72 to WGS 84, EPSG 15929) or three (translations only); its parameters take its ECEF coordinates
# to WGS 84 in the coordinate frame convention, applied exactly.
set -euo pipefail
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

seven="-1.2747 -0.3366 0.457 -1.8422 -106.8686 52.2978 -103.7239" # ppm rx ry rz (") dx dy dz (m)
three="0 0 0 0 -87 -98 -121"

# latitude longitude (degrees) ellipsoidal height (m)
points=(
  "46.4250708333 -30.7488544444 10.123"
  "-40.123456789 30.123456789 10.123"
  "50.8 4.35 120.5"
  "-33.9 151.2 45"
  "64.1 -21.9 0"
  "0.5 0.5 -25"
  "-75.25 -120.75 2500"
)
# TM points within 3 degrees of the central meridian 51
tm_points=(
  "30 52"
  "46.2022 52.9259"
  "-20 49.5"
  "10 53.9"
  "60 48.2"
  "0.1 51"
  "-45.5 53.95"
)
tm="+proj=tmerc +lon_0=51 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0"

helmert() { # the datum's parameters as cct arguments
  read -r s rx ry rz x y z <<<"$1"
  echo "+proj=helmert +convention=coordinate_frame +exact +s=$s +rx=$rx +ry=$ry +rz=$rz +x=$x +y=$y +z=$z"
}

echo "# Reference points of the conversion tabs, made by make-conversion-oracles.sh with"
echo "# $(cct --version 2>&1 | head -n 1) and GeographicLib $(CartConvert --version 2>&1 | awk '{print $NF}')"
echo "datum-seven $seven"
echo "datum-three $three"
echo "# ecef: lat lon h on datum B's ellipsoid, its X Y Z (CartConvert -e 6378388 1/297)"
for p in "${points[@]}"; do
  echo "ecef $p $(echo "$p" | CartConvert -e 6378388 1/297 -p 6)"
done
for name in seven three; do
  h=$(helmert "${!name}")
  echo "# shift-$name: lat lon h on B, lat lon h on WGS 84 (cct: cart intl, helmert, inverse cart WGS84)"
  for p in "${points[@]}"; do
    read -r lat lon height <<<"$p"
    read -r lon2 lat2 h2 _ < <(echo "$lon $lat $height 0" | cct -d 12 +proj=pipeline +step +proj=unitconvert \
      +xy_in=deg +xy_out=rad +step +proj=cart +ellps=intl +step $h +step +inv +proj=cart +ellps=WGS84 \
      +step +proj=unitconvert +xy_in=rad +xy_out=deg)
    echo "shift-$name $p $lat2 $lon2 $h2"
  done
  echo "# xyz-$name: X Y Z on B, X Y Z on WGS 84 (cct helmert)"
  for p in "${points[@]}"; do
    read -r x y z < <(echo "$p" | CartConvert -e 6378388 1/297 -p 6)
    read -r x2 y2 z2 _ < <(echo "$x $y $z 0" | cct -d 6 $h)
    echo "xyz-$name $x $y $z $x2 $y2 $z2"
  done
done
echo "# tm-same: lat lon on WGS 84, E N of the same point ($tm +ellps=WGS84)"
for p in "${tm_points[@]}"; do
  read -r lat lon <<<"$p"
  read -r e n _ < <(echo "$lon $lat 0 0" | cct -d 6 $tm +ellps=WGS84)
  echo "tm-same $lat $lon $e $n"
done
# Each direction takes the height as 0 on its own input datum, so the way back is not the exact inverse of
# the way there (millimetres): each has its own rows.
echo "# tm-seven: lat lon on B, E N on WGS 84 after the seven-parameter shift (height 0 on B)"
h=$(helmert "$seven")
for p in "${tm_points[@]}"; do
  read -r lat lon <<<"$p"
  read -r e n _ < <(echo "$lon $lat 0 0" | cct -d 6 +proj=pipeline +step +proj=unitconvert +xy_in=deg \
    +xy_out=rad +step +proj=cart +ellps=intl +step $h +step +inv +proj=cart +ellps=WGS84 +step $tm +ellps=WGS84)
  echo "tm-seven $lat $lon $e $n"
  echo "$e $n" >> "$tmp"
done
echo "# tm-seven-back: lat lon on B from E N on WGS 84 (height 0 on WGS 84), the E N of tm-seven"
while read -r e n; do
  read -r lon lat _ < <(echo "$e $n 0 0" | cct -d 12 +proj=pipeline +step +inv $tm +ellps=WGS84 \
    +step +proj=cart +ellps=WGS84 +step +inv $h +step +inv +proj=cart +ellps=intl \
    +step +proj=unitconvert +xy_in=rad +xy_out=deg)
  echo "tm-seven-back $lat $lon $e $n"
done < "$tmp"
