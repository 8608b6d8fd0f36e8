#!/usr/bin/env bash
# The manual page renders without warnings and describes everything "velmora --help" lists: the
# window's switches, --help, --version, and every command with each of its options in a section
# of its own (.SS "velmora COMMAND ...").
#   check-manual.sh MANUAL-SOURCE VELMORA
set -euo pipefail
manual=$1 velmora=$2
status=0

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null || true)
if [[ -n "$warnings" ]]; then
    echo "man --warnings: $warnings"
    status=1
fi

# The page's text with roff's escaped minus signs made plain.
text=$(sed 's/\\-/-/g' "$manual")
help=$("$velmora" --help)

for word in $(grep -oE '(^| |\[)-{1,2}[A-Za-z][A-Za-z-]*' <<<"$help" | tr -d ' [' | sort -u); do
    grep -qE -- "(^|[^A-Za-z-])$word([^A-Za-z-]|\$)" <<<"$text" ||
        { echo "нет в руководстве: $word"; status=1; }
done
while read -r _ command usage; do
    section=$(awk -v head=".SS \"velmora $command " '
        index($0, head) == 1 { inside = 1; print; next }
        /^\.S[SH] / { inside = 0 }
        inside' <<<"$text")
    if [[ -z "$section" ]]; then
        echo "нет раздела команды: velmora $command"
        status=1
        continue
    fi
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
        grep -qE -- "^\.[BI]+ $option( |\$)" <<<"$section" ||
            { echo "velmora $command: нет описания параметра $option"; status=1; }
    done
done < <(grep -E '^  velmora [a-z]' <<<"$help")
exit $status
