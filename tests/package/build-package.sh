#!/usr/bin/env bash
# Builds the package with scripts/package into FOLDER and keeps its path in FOLDER/package-path
# for the checks that follow.
#   build-package.sh SOURCE FOLDER
set -euo pipefail
mkdir -p "$2"
rm -f "$2/package-path"
deb=$(VELMORA_PACKAGE_DIR="$2" "$1/scripts/package" | tail -n 1)
[[ -f "$deb" ]] || { echo "scripts/package printed no package: «$deb»"; exit 1; }
echo "$deb" >"$2/package-path"
echo "$deb"
