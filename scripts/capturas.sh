#!/usr/bin/env bash
# Makes the pictures of docs/guia-del-operador.md again: the real program on a fresh demo database,
# under Xvfb, driven by keyboard with xdotool, one PNG per step in docs/capturas/. Run it whenever the
# screen changes (after building):
#   bash scripts/capturas.sh [CARPETA_DE_PROGRAMAS]        (build/bin by default)
# A new step is one more `paso` line at the end: the keys to press, then the picture's name.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/bin}")
OUT=docs/capturas
SCREEN=1280x1024x24
for tool in Xvfb xdotool scrot sqlite3; do
  command -v "$tool" >/dev/null || { echo "Falta $tool (bash scripts/setup.sh lo instala)" >&2; exit 1; }
done

WORK=$(mktemp -d)
XPID=
APID=
cleanup() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The program in a folder of its own, so that the build folder stays as it is; a home of its own, so
# that nothing of the user's shows.
mkdir -p "$WORK/programa" "$WORK/casa"
cp "$BIN/ZDLVcpte" "$BIN/zdlv-demo" "$WORK/programa/"
cp -r "$BIN/Styles" "$WORK/programa/"
"$WORK/programa/zdlv-demo" "$WORK/programa/DEMO.db" --documentos 400 --semilla 7 >/dev/null
export HOME=$WORK/casa LC_ALL=C.UTF-8
unset XDG_DATA_HOME XDG_CONFIG_HOME

for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUMBER=$n; break; }
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 "$SCREEN" -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The key of a pending document of this month, as its barcode reads (type and number).
clave() {
  sqlite3 "$WORK/programa/DEMO.db" "SELECT TC || IdComprobante FROM MV_CPTE WHERE FechaEntCpte IS NULL \
    AND Fecha >= date('now', 'start of month') ORDER BY Fecha, TC, IdComprobante LIMIT 1 OFFSET $1"
}
PARAMS='@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;'
"$WORK/programa/ZDLVcpte" "$PARAMS" >"$WORK/programa.log" 2>&1 &
APID=$!
# The main window, looked up each time: Qt may make its native window again while it starts.
principal() {
  xdotool search --onlyvisible --name '^Control Entregas de Comprobantes$' 2>/dev/null | tail -1
}
for _ in $(seq 100); do
  [ -n "$(principal)" ] && break
  sleep 0.2
done
[ -n "$(principal)" ] || { echo "La ventana no apareció" >&2; cat "$WORK/programa.log" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$(principal)"

mkdir -p "$OUT"
# captura NOMBRE: the part of the screen the program's windows cover (the main window and whatever
# dialog is open over it).
captura() {
  sleep 0.8
  local X Y WIDTH HEIGHT SCREEN w x0=100000 y0=100000 x1=0 y1=0 sw sh
  read -r sw sh < <(xdotool getdisplaygeometry)
  for w in $(xdotool search --onlyvisible --pid "$APID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt 1 ] && [ "$HEIGHT" -gt 1 ] || continue
    ((X < x0)) && x0=$X
    ((Y < y0)) && y0=$Y
    ((X + WIDTH > x1)) && x1=$((X + WIDTH))
    ((Y + HEIGHT > y1)) && y1=$((Y + HEIGHT))
  done
  ((x0 < 0)) && x0=0
  ((y0 < 0)) && y0=0
  ((x1 > sw)) && x1=$sw
  ((y1 > sh)) && y1=$sh
  scrot --overwrite --autoselect "$x0,$y0,$((x1 - x0)),$((y1 - y0))" "$OUT/$1.png"
  echo "$OUT/$1.png"
}
# Without a window manager a closed dialog leaves the keyboard to nobody: it goes back to the
# program's window on top, or to the main window.
enfoca() {
  local foco
  foco=$(xdotool getwindowfocus 2>/dev/null) || foco=
  if [ -n "$foco" ] && xdotool search --onlyvisible --pid "$APID" 2>/dev/null | grep -qx "$foco"; then
    return
  fi
  xdotool windowfocus --sync "$(principal)" 2>/dev/null || true
}
# pulsa TECLA...: xdotool key names, "texto:..." to type, "espera:S" to wait S seconds, "ventana" to
# give the keyboard to the main window.
pulsa() {
  for tecla in "$@"; do
    enfoca
    case $tecla in
      texto:*) xdotool type --delay 60 "${tecla#texto:}" ;;
      espera:*) sleep "${tecla#espera:}" ;;
      ventana) xdotool windowfocus --sync "$(principal)" ;;
      *) xdotool key --delay 120 "$tecla" ;;
    esac
    sleep 0.3
  done
}
# paso NOMBRE TECLA...: presses the keys in order, then takes the picture.
paso() {
  local nombre=$1
  shift
  pulsa "$@"
  captura "$nombre"
}
# paso_si NOMBRE TITULO TECLA...: like paso, but only when the keys open a window titled TITULO;
# otherwise the picture is left as it was (a command this build lacks) and the step says so.
paso_si() {
  local nombre=$1 titulo=$2
  shift 2
  pulsa "$@"
  for _ in $(seq 25); do
    if xdotool search --onlyvisible --name "^$titulo\$" >/dev/null 2>&1; then
      captura "$nombre"
      return
    fi
    sleep 0.2
  done
  echo "$OUT/$nombre.png: omitida, no se abrió \"$titulo\"" >&2
}

# The day of the operator, in the guide's order. From the scan box (F9), Tab reaches the tab bar,
# where the arrows change tab.
paso 01-pantalla
paso 02-selector-vendedores Tab Tab F5 espera:1 texto:a espera:1
paso 03-cargar Escape espera:1 ventana alt+c espera:2
paso 04-marcar-teclado F9 Tab Tab Down space Down space
paso 05-escanear F9 texto:"$(clave 5)" Return
paso_si 10-hoja-de-reparto 'Hoja de reparto' F11
paso 07-reporte Escape espera:1 ventana F6 espera:3
paso 08-entregados Escape espera:1 ventana F9 Tab Right alt+c espera:2
paso 09-configuracion F9 Tab Right espera:1
paso 06-planilla F9 Tab Left Left F7 espera:2

kill "$APID" 2>/dev/null || true
wait "$APID" 2>/dev/null || true
APID=
