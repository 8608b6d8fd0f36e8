# The Windows build's pieces that live outside the checkout (sourced, not run): Qt 6 and the
# libraries Velmora links, cross-compiled once with MinGW-w64 from Debian's own source packages
# and kept in the cache folder, keyed on the exact Debian version of each source.
#
#   VELMORA_WINDOWS_CACHE   where they are kept (default: $XDG_CACHE_HOME/velmora/windows)
#   VELMORA_WINDOWS_QT      a prepared Qt for MinGW to use instead of building one

velmora_windows_cache="${VELMORA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora/windows}"
velmora_windows_toolchain="$velmora_root/cmake/mingw-w64.cmake"

# The host's Qt tools (moc, rcc, uic) build the Windows Qt, so both must be the same version.
velmora_windows_qt_version() {
    dpkg-query -W -f '${Version}' qt6-base-dev
}

# velmora_windows_sources: lets apt fetch Debian's source packages from the same mirror and
# suites the machine installs its packages from.
velmora_windows_sources() {
    if apt-get source --print-uris -qq qt6-base >/dev/null 2>&1; then
        return
    fi
    local list=/etc/apt/sources.list.d/velmora-deb-src.sources
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            >/etc/apt/sources.list.d/velmora-deb-src.list
    fi
    apt-get update -qq >/dev/null
}

# velmora_windows_fetch PACKAGE VERSION DIR: unpacks a Debian source package, patches applied.
velmora_windows_fetch() {
    local package=$1 version=$2 dir=$3
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$package=$version" >/dev/null 2>&1) || {
        echo "Не удалось получить исходный пакет $package $version" >&2
        return 1
    }
}

# velmora_windows_qt: prints the prefix of Qt for MinGW, building it first when it is missing.
# Qt is built as DLLs that go beside velmora.exe: anyone may put in a rebuilt Qt of their own,
# as the LGPL asks. Left out is what Velmora does not use (SQL, D-Bus, OpenGL, printing, XML,
# ICU); TLS comes from Windows' own Schannel. Debian's source has no tablet headers, hence
# -no-feature-tabletevent; without Direct2D the DirectWrite font database is not built, so the
# platform plugin's two uses of it are made to ask for both.
velmora_windows_qt() {
    if [[ -n "${VELMORA_WINDOWS_QT:-}" ]]; then
        echo "$VELMORA_WINDOWS_QT"
        return
    fi
    local version prefix work
    version=$(velmora_windows_qt_version)
    prefix="$velmora_windows_cache/qt-$version-mingw64"
    if [[ -f "$prefix/.complete" ]]; then
        echo "$prefix"
        return
    fi
    work="$velmora_windows_cache/build/qt-$version"
    echo "Qt $version для Windows собирается один раз (около 40 минут) в $prefix" >&2
    velmora_windows_sources
    velmora_windows_fetch qt6-base "$version" "$work" || return 1
    local src
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
    sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
        "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
    rm -rf "$prefix"
    mkdir -p "$work/build"
    (
        cd "$work/build" &&
            "$src/configure" -prefix "$prefix" -release -shared -qt-host-path /usr \
                -nomake examples -nomake tests -no-dbus -no-opengl -no-openssl -no-icu \
                -no-direct2d -no-feature-sql -no-feature-printsupport -no-feature-concurrent \
                -no-feature-xml -no-feature-tabletevent -no-feature-androiddeployqt \
                -no-feature-vulkan -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz \
                -qt-freetype -qt-doubleconversion -- -G Ninja \
                "-DCMAKE_TOOLCHAIN_FILE=$velmora_windows_toolchain" \
                -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
                -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo &&
            cmake --build . --parallel "$(nproc)" &&
            cmake --install .
    ) >"$work.log" 2>&1 || {
        tail -40 "$work.log" >&2
        echo "Сборка Qt для Windows не удалась; журнал: $work.log" >&2
        return 1
    }
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$prefix"
}

# velmora_windows_libs: prints the prefix of the libraries Velmora links on Windows besides Qt
# and zlib (libdeflate, minizip), built as static libraries from Debian's sources when missing.
velmora_windows_libs() {
    local deflate minizip prefix work
    deflate=$(dpkg-query -W -f '${Version}' libdeflate-dev)
    minizip=$(dpkg-query -W -f '${Version}' libminizip-dev)
    prefix="$velmora_windows_cache/libs-deflate-$deflate-minizip-$minizip"
    if [[ -f "$prefix/.complete" ]]; then
        echo "$prefix"
        return
    fi
    work="$velmora_windows_cache/build/libs"
    velmora_windows_sources
    rm -rf "$prefix"
    mkdir -p "$prefix/include/minizip" "$prefix/lib"
    (
        velmora_windows_fetch libdeflate "$deflate" "$work/deflate" || exit 1
        cd "$work/deflate"/libdeflate-*/ || exit 1
        make -s CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libdeflatestatic.lib ||
            exit 1
        cp libdeflatestatic.lib "$prefix/lib/libdeflate.a" && cp libdeflate.h "$prefix/include/" ||
            exit 1

        velmora_windows_fetch minizip "$minizip" "$work/minizip" || exit 1
        cd "$work/minizip"/minizip-*/ || exit 1
        local objects=()
        for c in ioapi zip unzip iowin32; do
            x86_64-w64-mingw32-gcc-posix -O2 -w -c "$c.c" -o "$work/$c.o" || exit 1
            objects+=("$work/$c.o")
        done
        x86_64-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" "${objects[@]}" &&
            cp ioapi.h zip.h unzip.h iowin32.h crypt.h "$prefix/include/minizip/" || exit 1
    ) >"$work.log" 2>&1 || {
        tail -30 "$work.log" >&2
        echo "Сборка библиотек для Windows не удалась; журнал: $work.log" >&2
        return 1
    }
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$prefix"
}

velmora_windows_dir="$velmora_root/build-windows"

# velmora_windows_tree [TARGET...]: configures and builds build-windows, Velmora for 64-bit
# Windows with its test program (Release, warnings as errors), all targets by default. Tests run
# under Wine through scripts/wine-run.
velmora_windows_tree() {
    local qt libs
    qt=$(velmora_windows_qt) || return 1
    libs=$(velmora_windows_libs) || return 1
    export VELMORA_WINDOWS_ROOTS="$qt;$libs"
    export VELMORA_WINDOWS_QT_PREFIX="$qt"
    cmake -S "$velmora_root" -B "$velmora_windows_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_TOOLCHAIN_FILE=$velmora_windows_toolchain" "-DCMAKE_PREFIX_PATH=$qt;$libs" \
        "-DQt6_DIR=$qt/lib/cmake/Qt6" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$velmora_root/scripts/wine-run" \
        -DZLIB_USE_STATIC_LIBS=ON -DVELMORA_WERROR=ON -DVELMORA_TESTS=ON >/dev/null || return 1
    velmora_build "$velmora_windows_dir" "$@"
}
