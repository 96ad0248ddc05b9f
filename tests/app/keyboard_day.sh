#!/usr/bin/env bash
# The operator's day, by keyboard only, on the real program under its own Xvfb: a date range, a
# customer picked by typing in the picker (F5), the pending list loaded, two rows ticked with Space
# and one by scanning, "Cargar" answered No (the ticks stay), F3; then the delivered tab, one
# document un-ticked by scanning, F3 again. The database is checked after each save. Each step
# says what it does, so a failure names the step whose focus or result was wrong.
#
# keyboard_day.sh ZDLVCPTE ZDLV_DEMO STYLES_DIR
set -uo pipefail

PROGRAM=$1
DEMO=$2
STYLES=$3
STEP="start"
WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

SHOT=0
step() {
  # KEYBOARD_DAY_SHOTS=DIR keeps a screenshot of the screen as each step begins (scrot).
  if [ -n "${KEYBOARD_DAY_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    SHOT=$((SHOT + 1))
    scrot -o "$KEYBOARD_DAY_SHOTS/$(printf %02d $SHOT).png" 2>/dev/null
  fi
  STEP="$*"
  echo "-- $STEP"
}
fail() {
  local failed=$STEP
  step "failed" >/dev/null
  [ -n "${KEYBOARD_DAY_SHOTS:-}" ] && cp "$WORK"/DEMO.db* "$WORK/app.log" "$KEYBOARD_DAY_SHOTS/" 2>/dev/null
  echo "FAILED at step \"$failed\": $*" >&2
  [ -f "$WORK/app.log" ] && tail -20 "$WORK/app.log" >&2
  exit 1
}
# Read-only: a reading connection that closes never checkpoints or removes the program's WAL file.
sql() { sqlite3 -readonly -batch -noheader "$WORK/DEMO.db" "$1"; }
# Waits (bounded) until the statement gives the expected text.
wait_sql() {
  local query=$1 expected=$2 got=""
  for _ in $(seq 1 60); do
    got=$(sql "$query" 2>/dev/null) && [ "$got" = "$expected" ] && return 0
    sleep 0.25
  done
  fail "expected \"$expected\" from: $query; got \"$got\""
}
# The id of the visible window whose whole name is NAME, once it shows (bounded).
wait_window() {
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$wid" ] || fail "no window \"$1\" appeared"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  echo "$wid"
}
wait_gone() {
  for _ in $(seq 1 80); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.25
  done
  fail "window \"$1\" is still open"
}
keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
type_text() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}

for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

step "start Xvfb on a free display"
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 1 40); do [ -s "$WORK/display" ] && break; sleep 0.25; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

step "create the demo database beside a copy of the program"
cp "$PROGRAM" "$WORK/ZDLVcpte" || fail "cannot copy the program"
cp -r "$STYLES" "$WORK/Styles" 2>/dev/null
"$DEMO" "$WORK/DEMO.db" --documentos 400 --semilla 7 >"$WORK/demo.log" 2>&1 || fail "zdlv-demo failed"
DESDE=$(date -d '-45 days' +%d/%m/%Y)
HASTA=$(date -d '+1 day' +%d/%m/%Y)
DESDE_ISO=$(date -d '-45 days' +%Y-%m-%d)
HASTA_ISO=$(date -d '+2 days' +%Y-%m-%d)
# The customer with the lowest code: "Cliente desde" it leaves every customer listed.
CLIENTE=$(sql "SELECT Codigo FROM MA_CLIENTES ORDER BY Codigo LIMIT 1")
NOMBRE=$(sql "SELECT Razon_Social FROM MA_CLIENTES WHERE Codigo = '$CLIENTE'")
# The pending documents of that filter, in the list's order.
LISTED="FROM MV_CPTE WHERE FechaEntCpte IS NULL AND Fecha >= '$DESDE_ISO' AND Fecha < '$HASTA_ISO'
        AND Cuenta >= '$CLIENTE' ORDER BY IdVendedor, Fecha, TC, IdComprobante"
FIRST_TWO=$(sql "SELECT TC || IdComprobante $LISTED LIMIT 2" | sort | tr '\n' ' ')
SCANNED=$(sql "SELECT TC || IdComprobante $LISTED" | tail -1)
[ -n "$CLIENTE" ] && [ -n "$SCANNED" ] && [ "$(echo "$FIRST_TWO" | wc -w)" = 2 ] ||
  fail "the demo database has too few pending documents"
STAMPED_BEFORE=$(sql "SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NOT NULL")

step "start the program"
(cd "$WORK" && exec ./ZDLVcpte "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;") \
  >"$WORK/app.log" 2>&1 &
APP_PID=$!
MAIN=$(wait_window "Control Entregas de Comprobantes")
sleep 1

step "type the date range (the focus starts in \"Fecha\")"
type_text "$DESDE"
keys Tab
type_text "$HASTA"
keys Tab

step "F5 in \"Cliente\" opens the picker with the focus in its search box; typing picks the customer"
keys F5
PICKER=$(timeout 20 xdotool search --sync --onlyvisible --name "^Consulta" | head -1)
[ -n "$PICKER" ] || fail "the picker did not open"
xdotool windowfocus --sync "$PICKER" 2>/dev/null
sleep 0.5
type_text "$NOMBRE"
sleep 0.5
keys Return
for _ in $(seq 1 40); do
  [ -z "$(xdotool search --onlyvisible --name "^Consulta" 2>/dev/null)" ] && break
  sleep 0.25
done
[ -z "$(xdotool search --onlyvisible --name "^Consulta" 2>/dev/null)" ] || fail "the picker did not close on Enter"
xdotool windowfocus --sync "$MAIN" 2>/dev/null

step "Alt+C loads the pending documents"
keys alt+c
sleep 2

step "Shift+Tab from the fields wraps to the pending list; Space ticks the first row, Down and Space the second"
# The pick moved on to the customer's "Hasta": back through "Cliente", "Hasta" and "Fecha", then
# around to the list.
keys shift+Tab shift+Tab shift+Tab shift+Tab
keys space Down space

step "F9 and the scan of a third document tick it"
keys F9
type_text "$SCANNED"
keys Return

step "Alt+C with three unsaved ticks asks; the default answer No keeps them"
keys alt+c
QUESTION=$(wait_window "Atención")
keys Return
wait_gone "Atención"

step "F3 saves the three ticks; the report of the delivered documents is closed with Esc"
xdotool windowfocus --sync "$MAIN" 2>/dev/null
keys F3
wait_sql "SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NOT NULL" "$((STAMPED_BEFORE + 3))"
for doc in $FIRST_TWO $SCANNED; do
  wait_sql "SELECT COUNT(*) FROM MV_CPTE WHERE TC || IdComprobante = '$doc' AND FechaEntCpte IS NOT NULL" 1
done
PREVIEW=$(timeout 30 xdotool search --sync --onlyvisible --name "Control de Comprobantes Entregados" | head -1)
if [ -n "$PREVIEW" ]; then
  xdotool windowfocus --sync "$PREVIEW" 2>/dev/null
  keys Escape
fi
sleep 1
xdotool windowfocus --sync "$MAIN" 2>/dev/null

step "Shift+Enter moves to the delivered tab; Alt+C loads it"
keys shift+Return
keys alt+c
sleep 2

step "the scan of one delivered document asks; Sí un-ticks it"
keys F9
type_text "$SCANNED"
keys Return
wait_window "Atención" >/dev/null
keys shift+Tab space
wait_gone "Atención"

step "F3 saves: the scanned document loses its stamp, the other two keep theirs"
xdotool windowfocus --sync "$MAIN" 2>/dev/null
keys F3
wait_sql "SELECT COUNT(*) FROM MV_CPTE WHERE TC || IdComprobante = '$SCANNED' AND FechaEntCpte IS NOT NULL" 0
for doc in $FIRST_TWO; do
  wait_sql "SELECT COUNT(*) FROM MV_CPTE WHERE TC || IdComprobante = '$doc' AND FechaEntCpte IS NOT NULL" 1
done
wait_sql "SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NOT NULL" "$((STAMPED_BEFORE + 2))"

step "F12 closes the program, which keeps the customer the picker filled in"
keys F12
for _ in $(seq 1 60); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.25; done
kill -0 "$APP_PID" 2>/dev/null && fail "the program is still running"
APP_PID=""
SAVED=$(sql "SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE DATAFIELD = 'Cliente_DESDE' AND trim(VALOR) = trim('$CLIENTE')")
[ "${SAVED:-0}" -ge 1 ] || fail "the customer field did not hold $CLIENTE"
echo "OK"
