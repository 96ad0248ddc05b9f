#!/usr/bin/env bash
# Installs, builds, creates the demo database when it is missing and starts the program on it.
# Without a display the program runs under Xvfb and saves a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BIN=build/bin
[ -f "$BIN/DEMO.db" ] || "$BIN/zdlv-demo" "$BIN/DEMO.db"
PARAMS='@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;'
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BIN/ZDLVcpte" "$PARAMS"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/ZDLVcpte" "$PARAMS" --captura captura.png
  echo "Sin pantalla: captura guardada en $(pwd)/captura.png"
fi
