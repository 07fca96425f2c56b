#!/usr/bin/env bash
# Makes helmert-exact-cct.txt: six common points whose local ECEF coordinates (GRS80, from geographic
# positions) are carried into WGS-84 by PROJ's seven-parameter transformation with the exact rotation matrix
# (+exact) in the coordinate frame convention, the direction and convention of the engine's datum shift.
# Needs proj-bin (cct).
# Run from this folder: ./make-helmert-exact-cct.sh > helmert-exact-cct.txt
set -euo pipefail

# scale difference (ppm), rotations rx ry rz ("), translations dx dy dz (m): local -> WGS-84
ppm=-4.75 rx=-2.1 ry=1.35 rz=-3.4 dx=412.308 dy=-96.117 dz=35.742

# name, longitude, latitude (degrees), ellipsoidal height (m)
points=(
  "H1 27.2 39.5 120"
  "H2 29.8 40.9 80"
  "H3 33.1 38.2 950"
  "H4 36.4 41.1 40"
  "H5 40.2 37.8 1200"
  "H6 43.5 39.9 1700"
)

echo "# Seven-parameter reference, made by make-helmert-exact-cct.sh with $(cct --version 2>&1 | head -n 1)"
echo "# parameters: ppm rx ry rz dx dy dz, local ECEF to WGS-84 ECEF, coordinate frame rotations"
echo "parameters $ppm $rx $ry $rz $dx $dy $dz"
echo "# point: name WGS-84 X Y Z, local X Y Z (m)"
for p in "${points[@]}"; do
  read -r name lon lat h <<<"$p"
  read -r x y z _ < <(echo "$lon $lat $h 0" | cct -d 6 +proj=cart +ellps=GRS80)
  read -r X Y Z _ < <(echo "$x $y $z 0" | cct -d 6 +proj=helmert +convention=coordinate_frame +exact \
    +s="$ppm" +rx="$rx" +ry="$ry" +rz="$rz" +x="$dx" +y="$dy" +z="$dz")
  echo "point $name $X $Y $Z $x $y $z"
done
