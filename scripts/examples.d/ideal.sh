#!/usr/bin/env bash
# ideal at T = 1700 K and X = 0.3 with no print request: T.DAT goes to C:\QAVELOR\IDEAL\ of a
# drive folder inside the example folder. With a display (DISPLAY set) the diagram window
# opens and the run goes on once you close it: T.DAT is rewritten and IDEAL.out written.
# Without one the window cannot open: the kit says so on standard error and the run ends
# there (exit code 0), leaving the result file GI.OUT, the first report IDEAL.o and the
# title record in PRE.SUM.
set -euo pipefail
drive="$QAVELOR_EXAMPLE_DIR/ideal-drive-c"
folder="$drive/QAVELOR/IDEAL"
mkdir -p "$folder"
printf '1700 0.3 0\r\n' >"$folder/T.DAT"
if [ -n "${DISPLAY:-}" ]; then
  echo "ideal: close the diagram window to let the run finish"
  QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/ideal/ideal"
else
  env -u DISPLAY QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/ideal/ideal"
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
