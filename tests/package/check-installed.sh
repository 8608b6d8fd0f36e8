#!/usr/bin/env bash
# Unpacks the package into a throw-away root (dpkg -x, no chroot) and checks what a user gets:
# the files in their places, a valid menu entry whose icon and program are installed, AppStream
# metadata, dependencies computed from the binary, and the installed program itself:
# "velmora --version", "velmora list --json" and, when a display is there, the window's class and
# the single-instance socket.
#   check-installed.sh FOLDER-WITH-package-path VERSION APP-ID
set -uo pipefail
deb=$(cat "$1/package-path") version=$2 id=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "ОШИБКА: $*"; status=1; }

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "dpkg-deb -x не распаковал $deb"; exit 1; }
velmora=$root/usr/bin/velmora

files=(usr/bin/velmora "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/man/man1/velmora.1.gz
    usr/share/bash-completion/completions/velmora usr/share/doc/velmora/copyright
    usr/share/doc/velmora/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
    files+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for f in "${files[@]}"; do
    [[ -f "$root/$f" ]] || fail "нет файла /$f"
done

# Each PNG is of the size its folder names (width and height from the PNG header).
for png in "$root"/usr/share/icons/hicolor/*x*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ "${w}x$h" == "$size" ]] || fail "$png: ${w}x$h вместо $size"
done

desktop=$root/usr/share/applications/$id.desktop
"$here/validate-desktop-entry.sh" "$desktop" >/dev/null || fail "$("$here/validate-desktop-entry.sh" "$desktop")"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Icon)" == "$id" ]] || fail "Icon=$(entry Icon), ожидалось $id"
[[ -x "$root/usr/bin/$(entry Exec | cut -d' ' -f1)" ]] || fail "Exec=$(entry Exec) не установлена"
"$here/check-metainfo.sh" "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "$("$here/check-metainfo.sh" "$root/usr/share/metainfo/$id.metainfo.xml")"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6widgets6 libsodium23; do
    grep -qE "(^|, )$lib( |,|\$)" <<<"$depends" || fail "Depends без $lib: $depends"
done

# The installed program in a sandbox of its own: nothing reaches the real home.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run VELMORA_PLATFORM_ROOT=$work/opt
mkdir -p "$HOME/.1C/1cestart" "$XDG_RUNTIME_DIR" "$VELMORA_PLATFORM_ROOT"
chmod 700 "$XDG_RUNTIME_DIR"
printf '\xEF\xBB\xBF[Бухгалтерия]\r\nConnect=File="%s/db";\r\nID=a0000000-0000-4000-8000-000000000001\r\nFolder=/\r\n' \
    "$work" >"$HOME/.1C/1cestart/ibases.v8i"

got=$("$velmora" --version) || fail "velmora --version: код $?"
[[ "$got" == "$version" ]] || fail "velmora --version: «$got», ожидалось «$version»"
json=$("$velmora" list --json --generation 83) || fail "velmora list --json: код $?"
grep -q '"caption": "Бухгалтерия"' <<<"$json" || fail "velmora list --json без базы из списка: $json"
grep -q '"generation": 83' <<<"$json" || fail "velmora list --json без поколения: $json"

if [[ -n "${DISPLAY:-}" ]] && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
    "$velmora" -NoLog >"$work/window.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [[ -n "$window" && -S "$XDG_RUNTIME_DIR/Proj" ]] && break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        fail "окно установленной программы не появилось: $(cat "$work/window.log")"
    else
        class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)".*/\1/p')
        [[ "$class" == "$(entry StartupWMClass)" ]] ||
            fail "класс окна «$class», а в пункте меню StartupWMClass=$(entry StartupWMClass)"
        [[ -S "$XDG_RUNTIME_DIR/Proj" ]] || fail "нет сокета единственного экземпляра $XDG_RUNTIME_DIR/Proj"
        timeout 30 "$velmora" >/dev/null 2>&1
        code=$?
        [[ $code -eq 0 ]] || fail "второй экземпляр завершился с кодом $code"
        kill -0 "$pid" 2>/dev/null || fail "первый экземпляр закрылся после запуска второго"
    fi
else
    echo "нет дисплея: класс окна и сокет не проверены"
fi

[[ $status -eq 0 ]] && echo "установленный пакет $deb в порядке"
exit $status
