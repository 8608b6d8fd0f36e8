#!/usr/bin/env bash
# Passes when desktop-file-validate finds neither errors nor warnings in the entry (hints allowed).
set -euo pipefail
out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
problems=$(grep -v ': hint: ' <<<"$out" || true)
[[ -z "$problems" ]] || { echo "$problems"; exit 1; }
echo "$1: в порядке"
