#!/usr/bin/env bash
# ideal at T = 1700 K and X = 0.3 with no print request: T.DAT goes to C:\QAVELOR\IDEAL\ of a
# drive folder inside the example folder. With a display (DISPLAY set) the diagram window
# opens and the run goes on once you close it. Without one, ideal runs on a private virtual
# display (Xvfb): once the diagram is drawn, kit_save_window saves the window as
# ideal-diagram.png in the example folder and asks it to close, as a user would. Either way
# the run then rewrites T.DAT and writes IDEAL.out. Every wait is bounded; Xvfb and ideal
# are stopped by their PIDs.
set -euo pipefail
drive="$QAVELOR_EXAMPLE_DIR/ideal-drive-c"
folder="$drive/QAVELOR/IDEAL"
picture="$QAVELOR_EXAMPLE_DIR/ideal-diagram.png"
caption_start="GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION"
curve_colour="131,0,0"  # the dark red of the curve, drawn last: the diagram is complete
window_seconds=30       # for the window to show the diagram
end_seconds=10          # for ideal to finish once its window is closed
mkdir -p "$folder"
printf '1700 0.3 0\r\n' >"$folder/T.DAT"

xvfb_pid= ideal_pid= xvfb_dir=
stop_virtual_display() {
  if [ -n "$ideal_pid" ] && kill -0 "$ideal_pid" 2>/dev/null; then
    kill "$ideal_pid"
    wait "$ideal_pid" || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" || true
  fi
  [ -z "$xvfb_dir" ] || rm -rf "$xvfb_dir"
  xvfb_pid= ideal_pid= xvfb_dir=
}
trap stop_virtual_display EXIT

# Starts Xvfb on a free display (-displayfd) and names it in $virtual_display.
start_virtual_display() {
  xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$xvfb_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! [ -s "$xvfb_dir/display" ]; then
    echo "ideal: the virtual display (Xvfb) did not start:" >&2
    cat "$xvfb_dir/log" >&2
    exit 1
  fi
  virtual_display=":$(head -1 "$xvfb_dir/display")"
}

# ideal on the virtual display, its diagram saved and its window closed by kit_save_window.
run_on_virtual_display() {
  start_virtual_display
  echo "ideal: no display; the diagram window opens on a virtual display ($virtual_display)"
  DISPLAY="$virtual_display" QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/ideal/ideal" &
  ideal_pid=$!
  if ! DISPLAY="$virtual_display" "$QAVELOR_BINARY_DIR/kit/tools/kit_save_window" \
      "$caption_start" "$curve_colour" "$picture" "$window_seconds"; then
    echo "ideal: the diagram window did not show the diagram; ideal is stopped" >&2
    exit 1
  fi
  for _ in $(seq 1 $((end_seconds * 20))); do
    kill -0 "$ideal_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$ideal_pid" 2>/dev/null; then
    echo "ideal: still running $end_seconds s after its window was closed; it is stopped" >&2
    exit 1
  fi
  local status=0
  wait "$ideal_pid" || status=$?
  ideal_pid=
  stop_virtual_display
  if ((status != 0)); then
    echo "ideal: ended with exit code $status" >&2
    exit 1
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  echo "ideal: close the diagram window to let the run finish"
  QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/ideal/ideal"
else
  run_on_virtual_display
fi
echo "ideal: the nine results in $folder/GI.OUT"
tr -d '\r' <"$folder/GI.OUT"
echo "ideal: the first report in $folder/IDEAL.o (the bytes 0xF8 shown as the degree sign)"
tr -d '\r' <"$folder/IDEAL.o" | iconv -f CP437 -t UTF-8
echo "ideal: the graph title in $folder/PRE.SUM"
tr -d '\r' <"$folder/PRE.SUM"
if [ -s "$folder/IDEAL.out" ]; then
  echo "ideal: the second report in $folder/IDEAL.out (0xFE shown as a filled square)"
  tr -d '\r' <"$folder/IDEAL.out" | iconv -f CP437 -t UTF-8
  echo "ideal: T.DAT, rewritten with the print request cleared"
else
  echo "ideal: T.DAT, unchanged since the window did not open"
fi
tr -d '\r' <"$folder/T.DAT"
if [ -s "$picture" ]; then
  echo "ideal: the diagram as its window showed it, saved in $picture"
fi
