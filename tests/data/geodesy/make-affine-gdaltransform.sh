#!/usr/bin/env bash
# Makes affine-gdaltransform.txt: control points of a local grid (old) and UTM (new) that no affine map fits
# exactly (residuals up to a few metres), and the adjusted new coordinates of every control point by GDAL's
# first-order polynomial, which is the least-squares affine fit with equal weights.
# Needs gdal-bin (gdaltransform). Run from this folder: ./make-affine-gdaltransform.sh > affine-gdaltransform.txt
set -euo pipefail

# name, old x, old y, new X, new Y (m)
points=(
  "K1 1012.345 2034.567 512418.214 4432015.871"
  "K2 1987.210 2110.004 513392.061 4432117.523"
  "K3 2450.880 2960.315 513839.480 4432984.142"
  "K4 1530.002 3405.770 512909.904 4433409.662"
  "K5 820.450 2890.125 512210.309 4432878.090"
  "K6 2105.675 3820.440 513474.902 4433839.301"
  "K7 1660.120 2550.900 513050.770 4432551.018"
)

gcps=()
for p in "${points[@]}"; do
  read -r _ x y X Y <<<"$p"
  gcps+=(-gcp "$x" "$y" "$X" "$Y")
done

echo "# Affine fit reference, made by make-affine-gdaltransform.sh with $(gdalinfo --version)"
echo "# control: name old-x old-y new-X new-Y"
for p in "${points[@]}"; do echo "control $p"; done
echo "# adjusted: name new-X new-Y as gdaltransform -order 1 gives them"
for p in "${points[@]}"; do
  read -r name x y _ _ <<<"$p"
  read -r X Y _ < <(echo "$x $y" | gdaltransform -order 1 "${gcps[@]}")
  echo "adjusted $name $X $Y"
done
