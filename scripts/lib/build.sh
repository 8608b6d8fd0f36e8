# The build trees of the checkout, shared by the scripts (sourced, not run):
#   build-release  Release with Debian's hardening flags: scripts/run, the demo, the package and
#                  its checks in the test command, the benchmarks' figures
#   build-test     Debug with AddressSanitizer and UBSan, built by clang: the test programs, the
#                  benchmarks (compiled, so that they cannot rot) and the fuzzing harnesses
# Each configuration has one tree; a compiler cache (ccache) serves every checkout of the machine.

velmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# ccache keys on paths relative to the checkout, so a fresh clone elsewhere reuses what an earlier
# one compiled; the precompiled headers need the two "sloppiness" settings, and Debian's
# -ffile-prefix-map names the checkout's folder, which only affects debug paths.
export CCACHE_BASEDIR="$velmora_root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_IGNOREOPTIONS="-ffile-prefix-map=*"
export CCACHE_NOHASHDIR=1

velmora_release_dir="$velmora_root/build-release"
velmora_test_dir="$velmora_root/build-test"

# velmora_build DIR [TARGET...]: builds a configured tree on every core; quiet unless
# VELMORA_BUILD_VERBOSE=1, but a failure shows the compiler's messages.
velmora_build() {
    local build=$1
    shift
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    if [[ "${VELMORA_BUILD_VERBOSE:-0}" == 1 ]]; then
        cmake --build "$build" --parallel "$(nproc)" "${targets[@]}" >&2
        return
    fi
    local log
    log=$(mktemp)
    if ! cmake --build "$build" --parallel "$(nproc)" "${targets[@]}" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

# velmora_configure_release DIR [CMAKE OPTION...]: configures a Release tree with Debian's
# hardening flags and symbols bound at start, so that the relocations can be made read-only.
# CMake's Release level would add -O3 to dpkg's -O2, so only NDEBUG is kept from it; the package
# is stripped anyway, so no -g. Run from the checkout, which the flags map to ".".
velmora_configure_release() {
    local build=$1
    shift
    local flags=(DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow DEB_CXXFLAGS_MAINT_STRIP=-g)
    local cxxflags ldflags
    cxxflags="$(cd "$velmora_root" && env "${flags[@]}" dpkg-buildflags --get CPPFLAGS) $(cd "$velmora_root" && env "${flags[@]}" dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(cd "$velmora_root" && env "${flags[@]}" dpkg-buildflags --get LDFLAGS)
    cmake -S "$velmora_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_TESTS=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" \
        "-DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "$@" >/dev/null
}

# velmora_release_tree [TARGET...]: configures and builds build-release (all targets by default).
velmora_release_tree() {
    velmora_configure_release "$velmora_release_dir" -DVELMORA_BENCH=OFF
    velmora_build "$velmora_release_dir" "$@"
}

# velmora_bench_tree [TARGET...]: build-bench, the Release tree with the benchmarks, for their
# figures (not part of the test command).
velmora_bench_tree() {
    velmora_configure_release "$velmora_root/build-bench" -DVELMORA_BENCH=ON
    velmora_build "$velmora_root/build-bench" "$@"
}

# velmora_test_tree [TARGET...]: configures and builds build-test (all targets by default).
velmora_test_tree() {
    cmake -S "$velmora_root" -B "$velmora_test_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_SANITIZE=ON \
        -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_FUZZ=ON >/dev/null
    velmora_build "$velmora_test_dir" "$@"
}
