#!/usr/bin/env bash
# lintian finds no error and no warning in the package. Warnings kept on purpose are overridden
# in the package itself (packaging/lintian-overrides), each with its reason.
#   check-lintian.sh FOLDER-WITH-package-path
set -euo pipefail
deb=$(cat "$1/package-path")
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"
echo "lintian: $deb в порядке"
