#!/usr/bin/env bash
# The test sessions stop what they started and nothing else: an Xvfb that
# never tells its display is stopped (by the shell's session and by the
# Python tests' own desktops), and a recorded process id that no longer
# belongs to one of the session's children is left alone.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/vistrel-session-guards-XXXXXX)
others=()
cleanup() {
  [ ${#others[@]} -eq 0 ] || kill "${others[@]}" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# An Xvfb that starts and then says nothing, first on the PATH; it notes
# its process id, so that the test can look for it afterwards.
mkdir "$scratch/bin"
cat >"$scratch/bin/Xvfb" <<EOF
#!/bin/sh
echo \$\$ >>"$scratch/silent-xvfb.pids"
exec sleep 600
EOF
chmod +x "$scratch/bin/Xvfb"
silent_left() {
  local pid
  for pid in $(cat "$scratch/silent-xvfb.pids" 2>/dev/null); do
    kill -0 "$pid" 2>/dev/null && echo "$pid"
  done
  rm -f "$scratch/silent-xvfb.pids"
}

export VISTREL_BUILD=$scratch
source "$project/scripts/wine-session.sh"
if PATH="$scratch/bin:$PATH" start_xvfb 640x480x24 2>"$scratch/xvfb.err"; then
  fail "start_xvfb went on without a display"
fi
[ -z "$(silent_left)" ] || fail "the session left a silent Xvfb running"
[ ${#session_pids[@]} -eq 0 ] || fail "the session still records ${session_pids[*]}"

PATH="$scratch/bin:$PATH" /usr/bin/python3 - "$project/tests/wine" <<'EOF' 2>"$scratch/python.err" &&
import sys
sys.path.insert(0, sys.argv[1])
import winetest
winetest.start_xvfb("640x480x24")
EOF
  fail "the tests' start_xvfb went on without a display"
[ -z "$(silent_left)" ] || fail "a test's desktop left a silent Xvfb running"

# A recorded process that is not this shell's child, as when a recorded id
# has gone to another program: here one started by a subshell that has
# since ended. Beside it, a child of the session's own, which goes.
sleep 600 &
mine=$!
track_pid "$mine"
(sleep 600 & echo $! >"$scratch/other.pid")
other=$(cat "$scratch/other.pid")
others+=("$other")
track_pid "$other"
stop_session
kill -0 "$mine" 2>/dev/null && fail "stop_session left its own child running"
kill -0 "$other" 2>/dev/null || fail "stop_session ended a process that was not its child"
[ ${#session_pids[@]} -eq 0 ] || fail "stop_session kept ${session_pids[*]}"

[ "$failures" = 0 ] || exit 1
echo "session guards: ok"
