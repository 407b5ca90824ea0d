#!/usr/bin/env bash
# vortan on the bundled C-H-O system (CH4, H2O, CO, CO2, H2, O2): the three input files go
# to C:\QAVELOR\VORTAN\ of a drive folder inside the example folder, then the report and
# the counts file are shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
drive="$QAVELOR_EXAMPLE_DIR/vortan-drive-c"
folder="$drive/QAVELOR/VORTAN"
mkdir -p "$folder"
cp "$root"/vortan/example/T1.DAT "$root"/vortan/example/T2.DAT "$root"/vortan/example/T3.DAT "$folder/"
QAVELOR_DRIVE_C="$drive" "$QAVELOR_BINARY_DIR/vortan/vortan"
echo "vortan: report in $folder/VORTAN.OUT"
tr -d '\r' <"$folder/VORTAN.OUT"
echo "vortan: species and reactions in $folder/T4.DAT"
tr -d '\r' <"$folder/T4.DAT"
