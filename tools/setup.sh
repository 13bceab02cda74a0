#!/usr/bin/env bash
# Installs the Debian packages Lamentine needs, builds it, and installs the
# plug-ins and tools for the current user:
#   ~/.vst3/Lamentine.vst3, ~/.lv2/Lamentine.lv2,
#   ~/.local/bin/lamentine-render and ~/.local/bin/Lamentine (standalone app).
#
# usage: tools/setup.sh [--with-test-tools]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

package_lists=("$root/tools/debian-packages.txt")
if [[ "${1:-}" == "--with-test-tools" ]]; then
    package_lists+=("$root/tools/debian-test-packages.txt")
fi

# --- Debian packages: only what is missing, so a second run is quick -------
mapfile -t wanted < <(grep -hv '^\s*#' "${package_lists[@]}" | awk 'NF')
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if (( ${#missing[@]} )); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    echo "== installing Debian packages: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- build --------------------------------------------------------------------
echo "== building in $build"
# Paths relative to the checkout, so another clone in another folder still
# finds its compilations in ccache.
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j"$(nproc)"

# --- install for this user ------------------------------------------------------
artefacts="$build/Lamentine_artefacts/Release"
install_bundle() {
    local source=$1 folder=$2
    mkdir -p "$folder"
    rm -rf "$folder/$(basename "$source")"
    cp -R "$source" "$folder/"
}
install_bundle "$artefacts/VST3/Lamentine.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Lamentine.lv2" "$HOME/.lv2"
mkdir -p "$HOME/.local/bin"
install -m 755 "$build/bin/lamentine-render" "$HOME/.local/bin/lamentine-render"
install -m 755 "$artefacts/Standalone/Lamentine" "$HOME/.local/bin/Lamentine"

echo "== installed: ~/.vst3/Lamentine.vst3  ~/.lv2/Lamentine.lv2  ~/.local/bin/lamentine-render  ~/.local/bin/Lamentine"
