# Shared by the scripts: package installation and the incremental build.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

BUILD_PACKAGES=(cmake g++ ninja-build ccache clang-format pkg-config qt6-base-dev
    qt6-base-dev-tools zlib1g-dev qt6-qpa-plugins libgl-dev fontconfig fonts-dejavu-core
    qt6-tools-dev qt6-l10n-tools libglib2.0-dev)
TEST_PACKAGES=(xvfb xauth xdotool weston qt6-wayland ncdu gdu desktop-file-utils appstream util-linux
    dpkg-dev libfuse3-dev fuse3 parallel dbus-daemon)
# Benchmarks only (bench/compare.sh installs them).
BENCH_PACKAGES=(hyperfine gdu jq time bsdextrautils strace)

# ensure_packages PKG...: installs with apt-get only what is missing.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_tree DIR [CMAKE ARGS...]: configures DIR once; later runs keep its settings
# and apply any arguments given.
configure_tree() {
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    elif [ $# -gt 0 ]; then
        cmake "$dir" "$@" >/dev/null
    fi
}

# build_tree DIR [CMAKE ARGS...]: configures once, then builds everything incrementally.
build_tree() {
    configure_tree "$@"
    cmake --build "$1"
}
