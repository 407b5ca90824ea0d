#!/usr/bin/env bash
# The database converter on example data. A BASE.DAT of 43082 database lines is converted
# by pembrix (24454 records, in its current folder) and by pembrix-console (43082 records,
# under C:\QAVELOR\BASEDAT\, here a folder of the example); then a BASE.DAT of only 10
# lines shows the failure report at the end of the input. Needs QAVELOR_BINARY_DIR (the
# build) and QAVELOR_EXAMPLE_DIR (a fresh folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
programs="$QAVELOR_BINARY_DIR/pembrix"
work="$QAVELOR_EXAMPLE_DIR/pembrix"
window="$work/current-folder"
drive="$work/drive_c"
short="$work/ten-lines"
mkdir -p "$window" "$drive/QAVELOR/BASEDAT" "$short"

"$root/pembrix/make-base-dat.sh" 43082 > "$window/BASE.DAT"
cp "$window/BASE.DAT" "$drive/QAVELOR/BASEDAT/BASE.DAT"
head -n 10 "$window/BASE.DAT" > "$short/BASE.DAT"

# Record n of a BASE.DIR, between bars so that its trailing blanks show.
record() { printf '    record %5d |%s|\n' "$2" "$(dd if="$1" bs=128 skip=$(($2 - 1)) count=1 status=none)"; }

show() {
  local dir=$1 last=$2
  echo "  $dir: $(stat -c %s "$dir") bytes"
  record "$dir" 1
  record "$dir" 7
  record "$dir" "$last"
}

echo "== pembrix, in $window"
status=0; (cd "$window" && "$programs/pembrix") || status=$?
echo "  exit code $status"
show "$window/BASE.DIR" 24454

echo "== pembrix-console, QAVELOR_DRIVE_C=$drive"
status=0; (cd "$work" && QAVELOR_DRIVE_C="$drive" "$programs/pembrix-console") || status=$?
echo "  exit code $status"
show "$drive/QAVELOR/BASEDAT/BASE.DIR" 43082

echo "== pembrix on a BASE.DAT of 10 lines, in $short (report on standard error)"
status=0; (cd "$short" && env -u DISPLAY "$programs/pembrix" 2>&1) || status=$?
echo "  exit code $status"
show "$short/BASE.DIR" 10
