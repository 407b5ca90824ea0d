# A virtual X display for the graphics kit's window tests, sourced by scripts/run-tests.
# Xvfb picks a free display itself (-displayfd) and is stopped by its PID at the end; the
# tests find it in QAVELOR_TEST_DISPLAY (DISPLAY itself stays unset for the other tests).
# -noreset keeps the server up between clients, so a test never meets it while it resets.
xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
xvfb_pid=$!
cleanups+=("kill $xvfb_pid; wait $xvfb_pid; rm -rf $xvfb_dir")
for _ in $(seq 1 200); do
  [ -s "$xvfb_dir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -s "$xvfb_dir/display" ]; then
  export QAVELOR_TEST_DISPLAY=":$(head -1 "$xvfb_dir/display")"
  echo "Xvfb on display $QAVELOR_TEST_DISPLAY (pid $xvfb_pid)"
else
  echo "Xvfb did not start:" >&2
  cat "$xvfb_dir/log" >&2
  exit 1
fi
