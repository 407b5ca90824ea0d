#!/usr/bin/env bash
# ideal at T = 1700 K and X = 0.3 with no print request: T.DAT goes to C:\QAVELOR\IDEAL\ of a
# drive folder inside the example folder. The example runs without a display, so the diagram
# window cannot open: the kit says so on standard error and the run ends there (exit code 0),
# leaving the result file GI.OUT, the first report IDEAL.o and the title record in PRE.SUM.
set -euo pipefail
drive="$QAVELOR_EXAMPLE_DIR/ideal-drive-c"
folder="$drive/QAVELOR/IDEAL"
mkdir -p "$folder"
printf '1700 0.3 0\r\n' >"$folder/T.DAT"
env -u DISPLAY QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/ideal/ideal"
echo "ideal: the nine results in $folder/GI.OUT"
tr -d '\r' <"$folder/GI.OUT"
echo "ideal: the first report in $folder/IDEAL.o (the bytes 0xF8 shown as the degree sign)"
tr -d '\r' <"$folder/IDEAL.o" | iconv -f CP437 -t UTF-8
echo "ideal: the graph title in $folder/PRE.SUM"
tr -d '\r' <"$folder/PRE.SUM"
echo "ideal: T.DAT, unchanged since the window did not open"
tr -d '\r' <"$folder/T.DAT"
