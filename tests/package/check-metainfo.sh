#!/usr/bin/env bash
# appstreamcli finds no error, warning or remark in the AppStream metadata, except the one it
# makes of every summary that does not begin with a Latin capital: ours begins with a Cyrillic
# one ("Запуск ...").
#   check-metainfo.sh METAINFO
set -uo pipefail
out=$(appstreamcli validate --no-net "$1" 2>&1)
code=$?
issues=$(grep -E '^[EWI]: ' <<<"$out" | grep -v ': summary-first-word-not-capitalized$' || true)
if [[ $code -ne 0 || -n "$issues" ]]; then
    echo "$out"
    exit 1
fi
echo "$1: в порядке"
