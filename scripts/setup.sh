#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, then configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
          unixodbc unixodbc-dev odbcinst tdsodbc libsqlite3-dev libsqliteodbc
          libgtest-dev poppler-utils fonts-dejavu-core xvfb xauth
          dpkg-dev file xdotool scrot sqlite3 libzint-dev libxlsxwriter-dev zbar-tools unzip)

if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${PACKAGES[@]}"
else
  missing=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | grep -vc 'install ok installed' || true)
  if [ "$missing" != 0 ]; then
    echo "Faltan paquetes; ejecute como root: apt-get install ${PACKAGES[*]}" >&2
    exit 1
  fi
fi

# The ODBC tests name the drivers "SQLite3" and "FreeTDS": register them where the packages did not.
register_driver() {
  local name=$1 lib=$2
  odbcinst -q -d -n "$name" >/dev/null 2>&1 && return 0
  [ "$(id -u)" = 0 ] || return 0
  local tmp
  tmp=$(mktemp)
  printf '[%s]\nDescription=%s ODBC driver\nDriver=%s\nSetup=%s\n' "$name" "$name" "$lib" "$lib" > "$tmp"
  odbcinst -i -d -f "$tmp" >/dev/null
  rm -f "$tmp"
}
register_driver SQLite3 libsqlite3odbc.so
register_driver FreeTDS libtdsodbc.so

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
