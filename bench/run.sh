#!/usr/bin/env bash
# Times the console converter against dd on the same database: a BASE.DAT of 43082 lines
# of realistic content becomes BASE.DIR through pembrix-console and, side by side in the
# same run, through `dd conv=block cbs=128`; each runs several times, alternately, and the
# medians, their ratio and the peak memory of pembrix-console are printed, for the full run
# and for a BASE.DAT of 1000 lines (that run ends with the end-of-file report). By hand:
#   bench/run.sh [BUILD-DIR] [RUNS]        (default build/normal, 9 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/normal}" && pwd)
runs=${2:-9}
console="$build/pembrix/pembrix-console"
[ -x "$console" ] || { echo "no $console: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/pembrix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
data="$work/drive_c/QAVELOR/BASEDAT"
short="$work/short/QAVELOR/BASEDAT"
mkdir -p "$data" "$short"
"$root/pembrix/make-base-dat.sh" 43082 > "$data/BASE.DAT"
head -n 1000 "$data/BASE.DAT" > "$short/BASE.DAT"

# Seconds of one run of a command on a new BASE.DIR (the output removed before each run).
seconds() {
  local out=$1; shift
  rm -f "$out"
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(( end - start ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'; }

export QAVELOR_DRIVE_C="$work/drive_c"
converter_times=() dd_times=()
for ((k = 0; k < runs; k++)); do
  converter_times+=("$(seconds "$data/BASE.DIR" "$console")")
  dd_times+=("$(seconds "$work/dd.out" dd if="$data/BASE.DAT" of="$work/dd.out" conv=block cbs=128 status=none)")
done

converter_ms=$(printf '%s\n' "${converter_times[@]}" | median)
dd_ms=$(printf '%s\n' "${dd_times[@]}" | median)
# Peak resident memory in kB of pembrix-console with drive C at $1.
peak_kb() {
  rm -f "$1/QAVELOR/BASEDAT/BASE.DIR"
  { QAVELOR_DRIVE_C=$1 /usr/bin/time -f %M "$console" 2>&1 >/dev/null || true; } | tail -n 1
}
full_kb=$(peak_kb "$work/drive_c")
short_kb=$(peak_kb "$work/short")

echo "BASE.DAT: 43082 lines, $(stat -c %s "$data/BASE.DAT") bytes; BASE.DIR: $(stat -c %s "$data/BASE.DIR") bytes"
echo "runs: $runs each, alternately"
echo "median pembrix-console:           $converter_ms ms"
echo "median dd conv=block cbs=128:     $dd_ms ms"
echo "ratio pembrix-console / dd:       $(awk -v a="$converter_ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')"
echo "peak memory pembrix-console:      $full_kb kB (43082 records)"
echo "                                  $short_kb kB (1000 records, then the end-of-file report)"
