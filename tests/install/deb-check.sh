#!/usr/bin/env bash
# The Debian package as a user meets it, on a Debian machine, as root: packs the build
# directory given (cpack -G DEB), installs the package with apt, builds the consumer of
# tests/install/consumer against the installed package with pkg-config and with
# find_package(Wisp3), runs both under the installed wisp-view without LD_LIBRARY_PATH, and
# removes the package again (purge), also when a step fails.
set -euo pipefail
build=$(cd "${1:?usage: deb-check.sh BUILD_DIR}" && pwd)
consumer=$(cd "$(dirname "$0")/consumer" && pwd)
package=wisp3

if [ "$(id -u)" != 0 ]; then
    echo "deb-check: installs a package with apt, so it runs as root" >&2
    exit 1
fi
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; }

if installed; then
    echo "deb-check: $package is installed already; this check installs and purges it, so it" \
         "leaves that installation alone (apt purge $package to run it)" >&2
    exit 1
fi
work=$(mktemp -d)
namespace="deb-check-$$"
cleanup() {
    local status=$?
    # A consumer run alone removes the namespace's area and ports, had a run stopped half-way.
    if [ -x "$work/consumer/consumer" ] && installed; then
        WISP_NAMESPACE="$namespace" timeout 10 "$work/consumer/consumer" >/dev/null 2>&1 || true
    fi
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        apt-get purge -y "$package" >/dev/null 2>&1 || dpkg --purge "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM
unset LD_LIBRARY_PATH

rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(echo "$build"/${package}_*.deb)
echo "deb-check: $(basename "$deb"), $(stat -c %s "$deb") bytes"
apt install -y "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }

check() {  # check WHAT EXPECTED-TEXT FILE
    grep -q -- "$2" "$3" || { echo "deb-check: $1: no '$2' in:" >&2; cat "$3" >&2; exit 1; }
}
[ "$(command -v wisp-view)" = /usr/bin/wisp-view ]
wisp-view --version >"$work/version.txt"
check "wisp-view --version" "^wisp-view [0-9]" "$work/version.txt"
[ -f /usr/share/man/man1/wisp-view.1 ]
if command -v man >/dev/null; then man -w wisp-view >/dev/null; fi

# pkg-config: the libraries are in a directory the dynamic linker searches, so no run path.
# shellcheck disable=SC2046
g++ -std=c++17 "$consumer/main.cpp" $(pkg-config --cflags --libs wisp3) -o "$work/pc-consumer"
cmake -S "$consumer" -B "$work/consumer" -G Ninja >"$work/cmake.log" ||
    { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/consumer" >>"$work/cmake.log" || { cat "$work/cmake.log"; exit 1; }

for program in "$work/pc-consumer" "$work/consumer/consumer"; do
    wisp-view --namespace "$namespace" -- "$program" >"$work/out.txt" 2>"$work/err.txt"
    check "$program under wisp-view" "consumer ok, 1 field, enabled=1" "$work/out.txt"
    check "$program under wisp-view" "hello from an installed consumer" "$work/out.txt"
    check "wisp-view's summary" "1 traces received, 0 lost" "$work/err.txt"
done
# Alone, the consumer finds no viewer and removes the namespace.
WISP_NAMESPACE="$namespace" "$work/consumer/consumer" >"$work/out.txt"
check "the consumer alone" "enabled=0" "$work/out.txt"

apt-get purge -y "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
if installed || [ -e /usr/lib/libWisp3.so.3 ] || [ -e /usr/bin/wisp-view ]; then
    echo "deb-check: $package is still installed after the purge" >&2
    exit 1
fi
echo "deb-check: the package installed, served both consumers under its viewer, and was purged"
