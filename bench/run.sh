#!/usr/bin/env bash
# Times the console converter against dd on the same database: a BASE.DAT of 43082 lines
# of realistic content becomes BASE.DIR through pembrix-console and, side by side in the
# same run, through `dd conv=block cbs=128`; each runs several times, alternately, and the
# medians, their ratio and the peak memory of the converters are printed. Run by hand:
#   bench/run.sh [BUILD-DIR] [RUNS]        (default build/normal, 9 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/normal}" && pwd)
runs=${2:-9}
console="$build/pembrix/pembrix-console"
window="$build/pembrix/pembrix"
[ -x "$console" ] || { echo "no $console: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/pembrix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
data="$work/drive_c/QAVELOR/BASEDAT"
mkdir -p "$data" "$work/window"
"$root/pembrix/make-base-dat.sh" 43082 > "$data/BASE.DAT"
cp "$data/BASE.DAT" "$work/window/BASE.DAT"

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
peak_kb() { rm -f "$1"; ( cd "$2" && /usr/bin/time -f %M "${@:3}" 2>&1 >/dev/null | tail -n 1 ); }
console_kb=$(peak_kb "$data/BASE.DIR" "$work" "$console")
window_kb=$(peak_kb "$work/window/BASE.DIR" "$work/window" "$window")

echo "BASE.DAT: 43082 lines, $(stat -c %s "$data/BASE.DAT") bytes; BASE.DIR: $(stat -c %s "$data/BASE.DIR") bytes"
echo "runs: $runs each, alternately"
echo "median pembrix-console:           $converter_ms ms"
echo "median dd conv=block cbs=128:     $dd_ms ms"
echo "ratio pembrix-console / dd:       $(awk -v a="$converter_ms" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')"
echo "peak memory pembrix-console:      $console_kb kB (43082 records)"
echo "peak memory pembrix:              $window_kb kB (24454 records)"
