#!/usr/bin/env bash
# Bash completion offers the commands, the action words and options of each command and the listed
# values of an option, all taken from the program's own table of options (velmora --complete).
#   check-completion.sh COMPLETION-SCRIPT VELMORA
set -uo pipefail
source "$1"
velmora=$2
status=0

# complete LINE: the words bash would offer after LINE (its last word being the one completed).
complete_line() {
    read -r -a COMP_WORDS <<<"$1"
    [[ "$1" == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$velmora
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _velmora
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local got
    got=$(complete_line "$1")
    if [[ "$got" != "$2" ]]; then
        echo "«$1»: ожидалось «$2», получено «$got»"
        status=1
    fi
}

# Offers at least these (commands added later join them).
expect_has() {
    local got word
    got=" $(complete_line "$1") "
    for word in $2; do
        [[ "$got" == *" $word "* ]] || { echo "«$1»: нет «$word» в «$got»"; status=1; }
    done
}

expect_has "velmora " "--help --version -Edit -NoEdit -NoLog list run check-updates"
expect "velmora ru" "run"
expect "velmora r" "report run"
expect "velmora -N" "-NoEdit -NoLog"
expect "velmora -NoLog " "-Edit -NoEdit -NoLog"
expect "velmora list " "--filter --generation --json"
expect "velmora list --filter " ""
expect "velmora list --generation " "81 82 83"
expect "velmora list --generation 8" "81 82 83"
expect "velmora list --json --g" "--generation"
expect "velmora run --" "--designer --dry-run --generation --id --json --keys --without-login"
expect "velmora run --id " ""
expect "velmora run --keys " ""
expect "velmora run --id 1 --d" "--designer --dry-run"
expect "velmora run --designer " "--designer --dry-run --generation --id --json --keys --without-login"
expect "velmora check-updates --" "--all --generation --id --json"
expect "velmora check-updates --all --generation " "81 82 83"
expect "velmora check-updates --id " ""
expect "velmora params " "set show"
expect "velmora params set --" "--config-password-stdin --generation --id --json --password-stdin"
expect "velmora schedule backup --weekly Mon 02:30 --g" "--generation"
expect "velmora backup --all --keep " ""
exit $status
